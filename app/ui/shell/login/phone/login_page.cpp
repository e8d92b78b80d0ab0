#include "ui/shell/login/phone/login_page.h"

#include "ui/common/layout.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/shell/login/account_grid.h"

#include <QLabel>

namespace phone {

LoginPage::LoginPage(QWidget* parent) : LoginPageBase(1, 40, parent)
{
    // Tiles take one share of the height, the code and keypad two.
    setLayout(ui::vbox({
        {grid(), 1},
        ui::hbox({ui::space(80), divider(Qt::Horizontal, this), ui::space(80)}),
        {ui::vbox({codeLabel(), keyboard(), ui::stretch()}), 2},
    }));
}

} // namespace phone
