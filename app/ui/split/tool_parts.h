#pragma once
// Small parts the calculation tools' views share: the back row of a payment step and its notice of an
// amount that followed the order, the red warning band, the checkbox their painted lists draw, and
// those lists' rows and set-up.

#include "domain/split/tool_payment.h"
#include "ui/split/free_amount.h"

#include <QAbstractListModel>
#include <QString>

#include <functional>

class QLabel;
class QListView;
class QPainter;
class QStackedWidget;
class QRect;
class QWidget;

namespace split_ui {

// "payment.back_input" with a back arrow; a tap anywhere on it runs `onBack`.
QWidget* backInputRow(std::function<void()> onBack, QWidget* owner);

// A tool's payment step, named `objectName`: the back row (running `onBack`) above the step's notice
// (stepNotice) and a FreeAmount made with `options`. It takes the place of `previous` in `steps`, which
// is deleted; gives the new step.
QWidget* replacePaymentStep(QStackedWidget* steps, QWidget* previous, const QString& objectName,
                            std::function<void()> onBack, FreeAmountOptions options);

// The band of a payment step that tells the cashier what became of the tool's amount once the order
// moved under it ("toolNotice"; hidden while it says nothing).
QLabel* stepNotice();
// The tool's amount followed the order (`notice`: what the cashier is told, empty when the amount
// stayed): the FreeAmount of `step` takes it; the notice shows when the panel did.
void followInStep(QWidget* step, const ToolPayment& handed, const QString& notice);

// A tool's figures follow the order read: `follow` runs after each write of the order or payments
// boxes (a fetch of the order writes all of them, then announces each), for as long as `owner` lives,
// but not while `paying()` says the tool's panel records a payment (that payment's completion follows
// the order). A read made while it records is looked at again on the next turn: a charge the gate
// stopped has ended by then, its panel idle on the order read.
void followOrderReads(QObject* owner, std::function<bool()> paying, std::function<void()> follow);

// White text on a red band; hidden while its text is empty.
QLabel* warningBand(const QString& objectName);
void setWarning(QLabel* band, const QString& text);

// A square checkbox, ticked or not, centred in `area`.
void paintCheckbox(QPainter& painter, const QRect& area, bool ticked);

// The rows of a painted list of amounts as the view sees them: the tool's model holds them; this
// tells the view how many there are, gives each one's amount as text, and passes on the changes the
// owner reports.
class AmountRows final : public QAbstractListModel
{
public:
    AmountRows(std::function<int()> count, std::function<qint64(int)> amountAt, QObject* parent);

    // One row changed, every row changed, or the rows were read again.
    void rowChanged(int row);
    void allChanged();
    void reset();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::function<int()> m_count;
    std::function<qint64(int)> m_amountAt;
};

// A painted list of rows of one height: no frame, no selection, no side bar, scrolled by pixel and
// by touch, laid out again when it is resized.
void setUpPaintedList(QListView* list);

} // namespace split_ui
