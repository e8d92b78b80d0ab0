#pragma once
// The discount dialog: composes one discount (a percentage or an amount, with an optional name) and
// hands it to the opener, who adds "discount_line" or "discount_group_uuid" for a line and posts it
// (saveOrderDiscount):
//
//     const std::optional<QJsonObject> discount =
//         co_await OrderDiscountDialogController::render(i18n("discount.global"));
//     if (discount)
//         fireAndForget(saveOrderDiscount(*discount), "order discount");

#include "ui/common/super_dialog.h"
#include "ui/order_dialogs/dialog_order_discount_state.h"

#include <QCoroTask>

#include <optional>

class NumericKeyboard;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DialogOrderDiscountBase : public SuperDialog
{
    Q_OBJECT
public:
    DialogOrderDiscountState* state() const { return m_state; }

Q_SIGNALS:
    // The dialog's answer: the discount, emitted once as the dialog closes.
    void answered(const QJsonObject& discount);

protected:
    // `applyInActions`: the apply button sits in the frame's row of actions (phone) or is left to the
    // twin to place in the content (large).
    DialogOrderDiscountBase(const QString& title, bool applyInActions, QWidget* parent);

    struct Parts
    {
        QWidget* content = nullptr; // the twin sets its layout
        QWidget* modeRow = nullptr;
        QLabel* value = nullptr;
        QWidget* presets = nullptr;
        NumericKeyboard* keypad = nullptr;
        QLineEdit* name = nullptr;
        QPushButton* apply = nullptr;
    };
    const Parts& parts() const { return m_parts; }

private:
    struct Frame
    {
        QWidget* content;
        QPushButton* apply;
    };
    static Frame makeFrame();
    DialogOrderDiscountBase(Frame frame, const QString& title, bool applyInActions, QWidget* parent);
    void refresh();
    void onApply();

    DialogOrderDiscountState* m_state;
    Parts m_parts;
    QCheckBox* m_switch = nullptr;
    QLabel* m_percentLabel = nullptr;
    QLabel* m_amountLabel = nullptr;
    QList<std::pair<QPushButton*, int>> m_presetButtons;
};

namespace phone {
class DialogOrderDiscount final : public DialogOrderDiscountBase
{
    Q_OBJECT
public:
    explicit DialogOrderDiscount(const QString& title, QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class DialogOrderDiscount final : public DialogOrderDiscountBase
{
    Q_OBJECT
public:
    explicit DialogOrderDiscount(const QString& title, QWidget* parent = nullptr);
};
} // namespace large

class OrderDiscountDialogController
{
public:
    // Opens the layout's dialog with `title` (the opener's: "discount.global" or "discount.on_line")
    // and completes once it has closed: with the discount map the user applied, or nothing when it
    // was closed otherwise or the model has no layout (nothing opens).
    static QCoro::Task<std::optional<QJsonObject>> render(const QString& title);
};
