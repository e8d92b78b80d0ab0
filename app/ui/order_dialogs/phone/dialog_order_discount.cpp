#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

namespace phone {

// Top to bottom: the mode, the value, the presets above the keypad in a scrolling area of fixed
// height, the name; apply sits in the row of actions.
DialogOrderDiscount::DialogOrderDiscount(const QString& title, QWidget* parent)
    : DialogOrderDiscountBase(title, true, parent)
{
    const Parts& p = parts();
    auto* inner = new QWidget;
    inner->setLayout(ui::vbox({p.presets, ui::divider(Qt::Horizontal), p.keypad}, {.spacing = 10}));
    auto* scroll = ui::scrollArea(
        inner, {.objectName = QStringLiteral("discountScroll"), .vertical = Qt::ScrollBarAlwaysOn, .touch = false});
    scroll->setFixedHeight(320);
    p.content->setLayout(ui::vbox({p.modeRow, p.value, scroll, p.name}, {.spacing = 10}));
}

} // namespace phone
