#pragma once
// What the cash register's dialogs share: their frame's size as a share of the screen, the one region
// of their content they swap, and their flat coloured buttons.

#include "core/colors.h"
#include "ui/common/super_dialog.h"

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace cash_dialogs {

QPushButton* flatButton(const QString& text, const QString& objectName, Argb background,
                        Argb color = app_colors::white);

// A frame of that share of the screen's width and height.
SuperDialogOptions share(double widthShare, double heightShare);

// A content box whose one region the dialog swaps (see bodyOf).
QWidget* swappableBody();
QBoxLayout* bodyOf(QWidget* dialog);

} // namespace cash_dialogs
