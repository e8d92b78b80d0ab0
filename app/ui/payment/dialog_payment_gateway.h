#pragma once
// The two dialogs of a card-terminal payment: the warning shown when a terminal result is still stored
// while a new card payment starts (update the payment from it, or drop it), and the small waiting
// dialog that covers the screen while a terminal works.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QSize>

#include <chrono>
#include <optional>

// The status the warning shows for a stored result: the one its update records (terminalStatus in
// domain/payment/payment_entry.h: "1" captured or charged, "2" "3" "4" failed, anything else pending).
QString estimatedTerminalStatus(const QJsonObject& result);

class DialogPaymentGatewayWarningBase : public SuperDialog
{
    Q_OBJECT
public:
    DialogPaymentGatewayWarningBase(bool large, QJsonObject result, QJsonObject data, QWidget* parent = nullptr);

private:
    void update();
    void cancel();

    QJsonObject m_result;
    QJsonObject m_data;
    bool m_busy = false;
};

namespace phone {
class DialogPaymentGatewayWarning : public DialogPaymentGatewayWarningBase
{
    Q_OBJECT
public:
    DialogPaymentGatewayWarning(QJsonObject result, QJsonObject data, QWidget* parent = nullptr)
        : DialogPaymentGatewayWarningBase(false, std::move(result), std::move(data), parent)
    {}
};
} // namespace phone

namespace large {
class DialogPaymentGatewayWarning : public DialogPaymentGatewayWarningBase
{
    Q_OBJECT
public:
    DialogPaymentGatewayWarning(QJsonObject result, QJsonObject data, QWidget* parent = nullptr)
        : DialogPaymentGatewayWarningBase(true, std::move(result), std::move(data), parent)
    {}
};
} // namespace large

class DialogPaymentGatewayWarningController
{
public:
    // Opens the layout's warning over the stored result; completes when it closes (at once on a model
    // without a layout).
    static QCoro::Task<void> render();
};

// The waiting text of a payment under way on a terminal and, when `answerWait` is set, how long the
// terminal may take to answer; its parts are made with `parent`.
QWidget* gatewayWaitingContent(std::optional<std::chrono::milliseconds> answerWait, QWidget* parent = nullptr);
// The size of a dialog holding that content: room for the wait's limit when it is said.
QSize gatewayWaitingSize(bool saysItsWait);

class DialogPaymentGatewayWaiting : public SuperDialog
{
    Q_OBJECT
public:
    // `dismissible`: the user may close it (a cashback payment's waiting dialog) with its close key.
    // `answerWait`: how long the terminal may take to answer, said under the waiting text when set.
    explicit DialogPaymentGatewayWaiting(QWidget* parent = nullptr, bool dismissible = false,
                                         std::optional<std::chrono::milliseconds> answerWait = std::nullopt);
};

// Shown after an on-demand terminal login that brought no token: the terminal is disconnected.
class DialogTerminalDisconnected : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogTerminalDisconnected(QWidget* parent = nullptr);
};

// A terminal wait passed its time limit: keep waiting (accepted) or finish later (rejected). Half the
// screen on a large-layout device, almost all of it on a phone.
class DialogTerminalTimeLimit : public SuperDialog
{
    Q_OBJECT
public:
    enum class Wait { Login, Result };
    DialogTerminalTimeLimit(Wait wait, bool large, QWidget* parent = nullptr);
    // Opens it over the window for this device's layout; true to keep waiting.
    static QCoro::Task<bool> ask(Wait wait);
};
