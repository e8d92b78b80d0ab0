#include "ui/shell/login/large/login_page.h"

#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/shell/login/account_grid.h"

#include <QLabel>

namespace large {

LoginPage::LoginPage(QWidget* parent) : LoginPageBase(2, 60, parent)
{
    auto* right = ui::vbox({
        ui::vbox({codeLabel()}, {.margins = {50, 50, 50, 50}}),
        ui::vbox({keyboard()}, {.margins = {50, 50, 50, 50}}),
        ui::stretch(),
    });
    setLayout(ui::hbox({
        {grid(), 1},
        ui::vbox({ui::space(40), {ui::divider(Qt::Vertical, this), 1}, ui::space(80)}),
        {right, 1},
    }));
}

} // namespace large
