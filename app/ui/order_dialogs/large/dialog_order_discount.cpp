#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/super_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace large {

// The mode; the value above the keypad on the left, the presets on the right; the name and the apply
// button, a fifth of the screen wide, in the content.
DialogOrderDiscount::DialogOrderDiscount(const QString& title, QWidget* parent)
    : DialogOrderDiscountBase(title, false, parent)
{
    const Parts& p = parts();
    auto* scroll = ui::scrollArea(p.presets, {.objectName = QStringLiteral("discountScroll"), .touch = false});
    p.apply->setMinimumHeight(48);
    p.apply->setFixedWidth(std::max(160, SuperDialog::screenSize().width() / 5));
    p.content->setLayout(ui::vbox({p.modeRow,
                                   ui::hbox({ui::Item(ui::vbox({p.value, p.keypad}, {.spacing = 10}), 1),
                                             ui::divider(Qt::Vertical), ui::Item(scroll, 1)},
                                            {.spacing = 16}),
                                   p.name, ui::Item(p.apply, 0, Qt::AlignHCenter)},
                                  {.spacing = 12}));
}

} // namespace large
