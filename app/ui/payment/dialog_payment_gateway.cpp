#include "ui/payment/dialog_payment_gateway.h"

#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/payment_status.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The cashier decides from this line whether to charge again: it must read what the update will
// record, never a guess of its own.
QString estimatedTerminalStatus(const QJsonObject& result) { return terminalStatus(result); }

namespace {

QWidget* warningBody(bool large, const QJsonObject& result, const QJsonObject& data)
{
    const std::optional<qint64> amount = centsFromJson(data.value(u"amount"_s));
    auto row = [](const QString& label, const QString& value, const QString& name) {
        return ui::label(label + u" : "_s + value, ui::TextRole::Body, {.objectName = name});
    };
    auto* box = new QWidget;
    box->setObjectName(u"gatewayWarningBox"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(box, {.background = tw_colors::grey700, .radius = 6});
    const int pad = large ? 20 : 10;
    box->setLayout(ui::vbox({row(i18n(u"payment.amount"_s), formatCents(amount.value_or(0)), u"warningAmount"_s),
                             row(i18n(large ? u"order.single"_s : u"order.short"_s),
                                 jsonToText(getIn(data, u"order.reference")), u"warningOrder"_s),
                             row(i18n(u"customer.single"_s),
                                 jsonToText(getIn(data, large ? u"order.customer.user.name.full"
                                                              : u"order.customer.user.name.family_name")),
                                 u"warningCustomer"_s),
                             row(i18n(u"payment.estimated_status"_s),
                                 getPaymentStatusTranslated(estimatedTerminalStatus(result)), u"warningStatus"_s)},
                            {.margins = {pad, pad, pad, pad}, .spacing = 6}));
    auto* body = new QWidget;
    body->setLayout(ui::vbox(
        {ui::label(i18n(u"general.warning"_s), ui::TextRole::Title, {.alignment = Qt::AlignCenter}),
         ui::label(i18n(u"payment.payment_in_progress_warning"_s), ui::TextRole::Body, {.alignment = Qt::AlignCenter}),
         box},
        {.margins = {large ? 24 : 0, 0, large ? 24 : 0, 0}, .spacing = 12}));
    return body;
}

QPushButton* button(const QString& text, const QString& name, Argb color)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setMinimumHeight(44);
    ui::setButtonColors(b, color, app_colors::white);
    return b;
}

} // namespace

DialogPaymentGatewayWarningBase::DialogPaymentGatewayWarningBase(bool large, QJsonObject result, QJsonObject data,
                                                                 QWidget* parent)
    : SuperDialog(
        [&] {
            SuperDialogOptions o;
            o.size = large ? DialogSize::share(0.5)
                           : DialogSize{.width = {.share = 0.99, .minus = 60}, .height = {.share = 0.99, .minus = 160}};
            o.title = SuperDialog::titleLabel(i18n(u"payment.payment_in_progress"_s));
            o.content = warningBody(large, result, data);
            o.showValidate = false;
            // A payment may be under way on the terminal: the warning is left by its buttons only.
            o.dismissible = false;
            o.extraButtons = {
                button(i18n(u"payment.update_status"_s), u"gatewayUpdate"_s, app_colors::primary),
                button(i18n(u"payment.payment_in_progress_cancellation"_s), u"gatewayCancel"_s, tw_colors::grey700)};
            return o;
        }(),
        parent),
      m_result(std::move(result)), m_data(std::move(data))
{
    setObjectName(u"gatewayWarningDialog"_s);
    if (auto* update = findChild<QPushButton*>(u"gatewayUpdate"_s))
        connect(update, &QPushButton::clicked, this, &DialogPaymentGatewayWarningBase::update);
    if (auto* cancel = findChild<QPushButton*>(u"gatewayCancel"_s))
        connect(cancel, &QPushButton::clicked, this, &DialogPaymentGatewayWarningBase::cancel);
}

namespace {
// The server's "error" of an update not accepted; empty without an answer.
QString updateError(const std::optional<QJsonValue>& answer)
{
    return answer ? jsonToText(getIn(*answer, u"error", u""_s)) : QString();
}

// Outlives the dialog: the update may take its retries.
QCoro::Task<void> updateFromStoredResult(QPointer<QDialog> dialog)
{
    const std::optional<QJsonValue> answer = co_await applyStoredTerminalResult();
    if (answer && answer->toObject().value(u"success"_s) == QJsonValue(true)) {
        if (dialog)
            dialog->accept();
        uiServices().navigate(routes::orderPayments);
        co_return;
    }
    // The card was taken for a payment the server no longer has: no failure of the card, to check.
    if (const std::optional<ChargeNotOnRecord> gone = storedChargeNotOnRecord()) {
        co_await tellChargeNotOnRecord(*gone);
        co_return;
    }
    // The text is a statement of its own: GCC 12 destroys twice an object a ?: makes in a statement
    // that awaits.
    const QString error = updateError(answer);
    co_await processDialogPaymentStatus(false, error);
}
} // namespace

void DialogPaymentGatewayWarningBase::update()
{
    if (m_busy)
        return;
    m_busy = true;
    for (auto* b : findChildren<QPushButton*>())
        b->setEnabled(false);
    fireAndForget(updateFromStoredResult(QPointer<QDialog>(this)), "stored terminal result");
}

void DialogPaymentGatewayWarningBase::cancel()
{
    if (m_busy)
        return;
    m_busy = true;
    dropStoredTerminalResult();
    accept();
    uiServices().navigate(routes::orderPayments);
}

QCoro::Task<void> DialogPaymentGatewayWarningController::render()
{
    const QJsonObject result = neptingBox().get(awaited_terminal_answers::cardSaleResult).toObject();
    const QJsonObject data = neptingBox().get(awaited_terminal_answers::cardSale).toObject();
    co_await showDialogByLayout<phone::DialogPaymentGatewayWarning, large::DialogPaymentGatewayWarning>(result, data,
                                                                                                        hostWindow());
}

// Under the waiting text, how long the terminal may take when that is known: the customer may still be
// at the terminal long after a usual request would have ended.
QWidget* gatewayWaitingContent(std::optional<std::chrono::milliseconds> answerWait, QWidget* parent)
{
    QLabel* text = ui::label(i18n(u"payment.gateway_waiting"_s), ui::TextRole::Body,
                             {.objectName = u"gatewayWaitingText"_s, .alignment = Qt::AlignCenter, .parent = parent});
    if (!answerWait)
        return text;
    const auto minutes = std::chrono::ceil<std::chrono::minutes>(*answerWait).count();
    QLabel* limit = ui::label(i18n(u"payment.gateway_waiting_limit"_s, {{u"minutes"_s, QString::number(minutes)}}),
                              ui::TextRole::Muted,
                              {.objectName = u"gatewayWaitingLimit"_s, .alignment = Qt::AlignCenter, .parent = parent});
    auto* content = new QWidget(parent);
    content->setLayout(ui::vbox({text, limit}, {.spacing = 8}));
    return content;
}

QSize gatewayWaitingSize(bool saysItsWait) { return saysItsWait ? QSize(260, 180) : QSize(150, 150); }

DialogPaymentGatewayWaiting::DialogPaymentGatewayWaiting(QWidget* parent, bool dismissible,
                                                         std::optional<std::chrono::milliseconds> answerWait)
    : SuperDialog({.width = gatewayWaitingSize(answerWait.has_value()).width(),
                   .height = gatewayWaitingSize(answerWait.has_value()).height(),
                   .showTitle = false,
                   .content = gatewayWaitingContent(answerWait),
                   .dismissible = dismissible,
                   .showActions = dismissible,
                   .showValidate = false},
                  parent)
{
    setObjectName(u"gatewayWaitingDialog"_s);
}

DialogTerminalDisconnected::DialogTerminalDisconnected(QWidget* parent)
    : SuperDialog(
        [] {
            auto* icon =
                new IconFontAwesome(icons::warning, app_colors::primary, QString::fromLatin1(theme::kSolidFamily), 48);
            icon->setObjectName(u"terminalDisconnectedIcon"_s);
            auto* content = new QWidget;
            content->setLayout(ui::vbox(
                {ui::stretch(), ui::Item(icon, 0, Qt::AlignHCenter),
                 ui::label(i18n(u"TPE déconnecté."_s), ui::TextRole::Title,
                           {.objectName = u"terminalDisconnectedText"_s, .alignment = Qt::AlignCenter}),
                 ui::label(i18n(u"Redémarrez la caisse."_s), ui::TextRole::Body, {.alignment = Qt::AlignCenter}),
                 ui::stretch()},
                {.spacing = 8}));
            SuperDialogOptions o;
            o.width = 250;
            o.height = 250;
            o.showTitle = false;
            o.content = content;
            o.showValidate = false;
            return o;
        }(),
        parent)
{
    setObjectName(u"terminalDisconnectedDialog"_s);
}

DialogTerminalTimeLimit::DialogTerminalTimeLimit(Wait wait, bool large, QWidget* parent)
    : SuperDialog(
        [&] {
            const bool login = wait == Wait::Login;
            SuperDialogOptions o;
            o.size = DialogSize{.width = large ? ScreenShare{.share = 0.5, .atLeast = 420}
                                               : ScreenShare{.share = 0.99, .minus = 60, .atLeast = 300}};
            o.title = SuperDialog::titleLabel(
                i18n(login ? u"payment.terminal_wait.login_title"_s : u"payment.terminal_wait.result_title"_s));
            o.content =
                ui::label(i18n(login ? u"payment.terminal_wait.login_text"_s : u"payment.terminal_wait.result_text"_s),
                          ui::TextRole::Body, {.objectName = u"terminalTimeLimitText"_s, .alignment = Qt::AlignCenter});
            o.closeLabel = i18n(u"payment.terminal_wait.finish_later"_s);
            o.validateLabel = i18n(u"payment.terminal_wait.keep_waiting"_s);
            return o;
        }(),
        parent)
{
    setObjectName(u"terminalTimeLimitDialog"_s);
}

QCoro::Task<bool> DialogTerminalTimeLimit::ask(Wait wait)
{
    auto* dialog = new DialogTerminalTimeLimit(wait, currentLayout() == Layout::Large, hostWindow());
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}
