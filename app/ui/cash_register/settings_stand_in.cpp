#include "ui/cash_register/settings_stand_in.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/routing/routes.h"
#include "ui/cash_register/cash_pages.h"
#include "ui/cash_register/payment_location_actions_page.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/nav/large/dashboard_app_nav.h"
#include "ui/nav/phone/dashboard_app_nav.h"
#include "ui/shell/pages.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Tab
{
    QString key;
    QString objectName;
    std::function<QWidget*()> build;
    bool largeOnly;
};

QWidget* buildStandIn()
{
    const bool large = currentLayout() == Layout::Large;
    QWidget* bar = large ? static_cast<QWidget*>(new large::DashboardAppNav) : new phone::DashboardAppNav;
    auto* page = new QWidget;
    page->setObjectName(u"settingsStandIn"_s);
    auto* title = ui::label(i18n(u"settings.plural"_s), ui::TextRole::Title,
                            {.objectName = u"settingsTitle"_s, .pixelSize = 24, .weight = QFont::Bold});
    auto* back = new QPushButton(i18n(u"general.back"_s));
    back->setObjectName(u"settingsBack"_s);
    back->setAutoDefault(false);
    ui::setButtonColors(back, tw_colors::grey700, 0xFFFFFFFF);
    back->hide();
    auto* body = ui::vbox({});
    const std::vector<Tab> tabs{
        {u"settings.title.payment_storage_actions"_s, u"settingsTab_payment_storage_actions"_s,
         [] { return new SettingsPaymentLocationActionsPage; }, true},
        {u"settings.title.payment_storage_x_ticket"_s, u"settingsTab_payment_storage_x_ticket"_s, buildXTicketPage,
         false},
        {u"settings.title.payment_storage_close_day"_s, u"settingsTab_payment_storage_close_day"_s,
         [] { return new SettingsPaymentLocationCloseDayPage; }, true},
    };
    QPointer<QPushButton> backButton(back);
    auto showMenu = std::make_shared<std::function<void()>>();
    *showMenu = [body, tabs, backButton, large, title] {
        auto* menu = new QWidget;
        std::vector<ui::Item> items;
        for (const Tab& tab : tabs) {
            if (tab.largeOnly && !large)
                continue;
            auto* button = new QPushButton(i18n(tab.key));
            button->setObjectName(tab.objectName);
            button->setMinimumHeight(64);
            button->setAutoDefault(false);
            ui::setButtonColors(button, tw_colors::grey800, 0xFFFFFFFF, {.fontWeight = 600});
            QObject::connect(button, &QPushButton::clicked, menu, [body, tab, backButton, title] {
                ui::replaceIn(body, tab.build(), 1);
                title->setText(i18n(tab.key));
                if (backButton)
                    backButton->show();
            });
            items.push_back(button);
        }
        items.push_back(ui::stretch());
        menu->setLayout(ui::vbox(items, {.margins = {24, 12, 24, 12}, .spacing = 12}));
        ui::replaceIn(body, menu, 1);
        title->setText(i18n(u"settings.plural"_s));
        if (backButton)
            backButton->hide();
    };
    QObject::connect(back, &QPushButton::clicked, page, [showMenu] { (*showMenu)(); });
    (*showMenu)();
    page->setLayout(ui::vbox({bar, ui::hbox({title, ui::stretch(), back}, {.margins = {16, 8, 16, 0}}), {body, 1}}));
    return page;
}

} // namespace

void registerCashRegisterSettingsStandIn() { registerPage(routes::settings, buildStandIn); }
