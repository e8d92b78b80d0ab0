#pragma once
// Small parts the calculation tools' views share: the back row of a payment step, the red warning
// band, and the checkbox their painted lists draw.

#include <QString>

#include <functional>

class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace split_ui {

// "payment.back_input" with a back arrow; a tap anywhere on it runs `onBack`.
QWidget* backInputRow(std::function<void()> onBack, QWidget* owner);

// White text on a red band; hidden while its text is empty.
QLabel* warningBand(const QString& objectName);
void setWarning(QLabel* band, const QString& text);

// A square checkbox, ticked or not, centred in `area`.
void paintCheckbox(QPainter& painter, const QRect& area, bool ticked);

} // namespace split_ui
