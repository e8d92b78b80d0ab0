#include "ui/cash_register/cash_dialog_parts.h"

#include "ui/common/layout.h"
#include "ui/common/look.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace cash_dialogs {

QPushButton* flatButton(const QString& text, const QString& objectName, Argb background, Argb color)
{
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setMinimumHeight(48);
    b->setAutoDefault(false);
    ui::setButtonColors(b, background, color, {.fontWeight = 600});
    return b;
}

SuperDialogOptions share(double widthShare, double heightShare)
{
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = widthShare, .minus = 48, .atLeast = 320},
                              .height = {.share = heightShare, .minus = 140, .atLeast = 240}};
    return options;
}

// A content box whose one region the dialog swaps (see bodyOf).
QWidget* swappableBody()
{
    auto* holder = new QWidget;
    holder->setObjectName(u"cashDialogBody"_s);
    holder->setLayout(ui::vbox({}));
    return holder;
}

QBoxLayout* bodyOf(QWidget* dialog)
{
    auto* holder = dialog->findChild<QWidget*>(u"cashDialogBody"_s);
    return holder ? qobject_cast<QBoxLayout*>(holder->layout()) : nullptr;
}

} // namespace cash_dialogs
