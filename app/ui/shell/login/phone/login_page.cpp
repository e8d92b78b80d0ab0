#include "ui/shell/login/phone/login_page.h"

#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/shell/login/account_grid.h"

#include <QLabel>

namespace phone {

LoginPage::LoginPage(QWidget* parent) : LoginPageBase(1, 40, parent)
{
    // Tiles take about a third of the height, cut at whole rows (resizeEvent); the code and the keypad
    // the rest.
    setLayout(ui::vbox({
        grid(),
        ui::space(10),
        ui::hbox({ui::space(80), ui::divider(Qt::Horizontal, this), ui::space(80)}),
        {ui::vbox({codeLabel(), keyboard(), ui::stretch()}), 1},
    }));
}

void LoginPage::resizeEvent(QResizeEvent* event)
{
    LoginPageBase::resizeEvent(event);
    grid()->setFixedHeight(grid()->wholeRowsHeight(width(), height() / 3));
}

} // namespace phone
