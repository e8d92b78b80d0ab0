#include "ui/shell/login/login_page_controller.h"

#include "core/device.h"
#include "ui/shell/login/large/login_page.h"
#include "ui/shell/login/phone/login_page.h"

#include <QLabel>

QWidget* LoginPageController::render()
{
    switch (currentLayout()) {
    case Layout::Large:
        return new large::LoginPage;
    case Layout::Phone:
        return new phone::LoginPage;
    case Layout::None:
        break;
    }
    auto* empty = new QLabel;
    empty->setObjectName(QStringLiteral("noLoginLayout"));
    return empty;
}

QWidget* buildLoginPage() { return LoginPageController::render(); }
