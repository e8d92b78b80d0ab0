#include "ui/payment/dialog_payment_refund.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/refunds.h"
#include "domain/payment/shown_money.h"
#include "ui/common/by_layout.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/progress_ring.h"
#include "ui/common/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kCard = u"credit-card"_s;

// "Refund of <amount>" names the amount that will be given back, so it follows the keypad; only the
// large twin without a payment has the plain title.
QString titleFor(const QJsonObject& payment, bool large, const QString& amount)
{
    if (large && payment.isEmpty())
        return i18n(u"payment.refund"_s);
    return i18n(u"payment.refund_of"_s, {{u"amount"_s, formatCents(amount.toLongLong())}});
}

// What the dialog proposes: the whole payment, or what is left of it once its earlier refunds are
// taken off (proposing more would only meet the bound's refusal); without a payment, with one whose
// amount is not whole cents, or while that bound is not known, nothing.
QString proposedAmount(const PaymentRefundOptions& options)
{
    if (options.payment.isEmpty() || options.boundUnknown)
        return u"0"_s;
    qint64 cents = wholeCentsOf(options.payment.value(u"amount"_s)).value_or(0);
    if (options.bound)
        cents = std::min(cents, *options.bound);
    return QString::number(std::max<qint64>(0, cents));
}

SuperDialogOptions frameOptions(const PaymentRefundOptions& options, bool large, QWidget* content)
{
    SuperDialogOptions frame;
    QLabel* title = SuperDialog::titleLabel(titleFor(options.payment, large, proposedAmount(options)));
    title->setObjectName(u"refundTitle"_s);
    frame.title = title;
    frame.content = content;
    frame.validateLabel = i18n(u"payment.make_refund"_s);
    // The checks decide whether the refund is handed over; the opener closes the dialog.
    frame.validateAction = [] {};
    frame.contentPadding = QMargins(16, 12, 16, 16);
    const ScreenShare height{.share = 0.99, .minus = 160, .atLeast = 420};
    frame.size = large ? DialogSize{.width = {.share = 0.3, .atLeast = 340}, .height = height}
                       : DialogSize{.width = {.share = 0.99, .minus = 32}, .height = height};
    return frame;
}

} // namespace

DialogPaymentRefundBase::Parts DialogPaymentRefundBase::makeParts()
{
    Parts parts;
    parts.content = new QWidget;
    parts.content->setObjectName(u"refundContent"_s);
    parts.form = new QWidget;
    parts.modes = new QComboBox;
    parts.modes->setObjectName(u"refundPaymentMode"_s);
    parts.modes->setMinimumHeight(44);
    parts.manualLabel =
        ui::label(i18n(u"payment.manual_refund"_s), ui::TextRole::Body, {.objectName = u"refundManualLabel"_s});
    parts.terminalSwitch = new QCheckBox;
    parts.terminalSwitch->setObjectName(u"refundTerminalSwitch"_s);
    parts.terminalLabel =
        ui::label(i18n(u"payment.provider_refund"_s), ui::TextRole::Body, {.objectName = u"refundTerminalLabel"_s});
    parts.switchRow = new QWidget;
    parts.switchRow->setObjectName(u"refundSwitchRow"_s);
    parts.switchRow->setLayout(ui::hbox(
        {ui::stretch(), parts.manualLabel, parts.terminalSwitch, parts.terminalLabel, ui::stretch()}, {.spacing = 12}));
    parts.amount =
        ui::label(u"0"_s, ui::TextRole::Title,
                  {.objectName = u"refundAmount"_s, .alignment = Qt::AlignRight | Qt::AlignVCenter, .pixelSize = 32});
    ui::setRole(parts.amount, "amountField");
    parts.keypad = new NumericKeyboard(NumericKeyboardOptions{.doubleZero = true, .sound = false});
    parts.keypad->setObjectName(u"refundKeypad"_s);
    parts.notice = ui::label(QString(), ui::TextRole::Body,
                             {.objectName = u"refundWaitingNotice"_s, .alignment = Qt::AlignCenter});
    parts.notice->setWordWrap(true);
    ui::setTextColor(parts.notice, app_colors::primary);
    parts.notice->hide();
    parts.form->setLayout(ui::vbox(
        {parts.notice, parts.modes, parts.switchRow, parts.amount, parts.keypad, ui::stretch()}, {.spacing = 12}));

    parts.scroll = ui::scrollArea(parts.form, {.objectName = u"refundScroll"_s, .touch = false});
    // The frame's grey shows through: the form is part of the dialog, not a well in it.
    parts.scroll->viewport()->setAutoFillBackground(false);
    parts.form->setAutoFillBackground(false);
    ui::setRole(parts.scroll, "bare");
    parts.form->setObjectName(u"refundForm"_s);

    parts.progress = new ProgressRing(ProgressRing::Mode::Busy, ProgressRing::medium());
    parts.progress->setObjectName(u"refundProgress"_s);
    parts.progress->hide();
    parts.waitLimit =
        ui::label(QString(), ui::TextRole::Muted, {.objectName = u"refundWaitLimit"_s, .alignment = Qt::AlignCenter});
    parts.waitLimit->hide();
    parts.content->setLayout(
        ui::vbox({parts.scroll, {parts.progress, 0, Qt::AlignCenter}, {parts.waitLimit, 0, Qt::AlignCenter}}));
    return parts;
}

DialogPaymentRefundBase::DialogPaymentRefundBase(PaymentRefundOptions options, bool large, QWidget* parent)
    : DialogPaymentRefundBase(makeParts(), std::move(options), large, parent)
{}

DialogPaymentRefundBase::DialogPaymentRefundBase(Parts parts, PaymentRefundOptions options, bool large, QWidget* parent)
    : SuperDialog(frameOptions(options, large, parts.content), parent), m_parts(parts), m_options(std::move(options)),
      m_large(large)
{
    setObjectName(u"dialogPaymentRefund"_s);
    const QJsonObject& payment = m_options.payment;
    m_amount = proposedAmount(m_options);
    m_display = formatCents(m_amount.toLongLong());
    m_mode = payment.value(u"mode"_s).toString();
    if (m_mode.isEmpty() && !large)
        m_mode = u"cash"_s;
    m_refundMode = m_mode == kCard ? refund_modes::terminal : refund_modes::manual;
    m_parts.notice->setText(m_options.notice);
    m_parts.notice->setVisible(!m_options.notice.isEmpty());

    // The organisation's modes as they are listed, read once.
    if (large) {
        m_parts.modes->addItem(i18n(u"payment_mode.single"_s), QString());
        if (auto* model = qobject_cast<QStandardItemModel*>(m_parts.modes->model()))
            model->item(0)->setEnabled(false);
    }
    for (const QJsonValue& mode : paymentModesBox().get(u"list"_s).toArray())
        m_parts.modes->addItem(getInString(mode, u"name"), getInString(mode, u"reference"));
    m_parts.modes->setPlaceholderText(i18n(u"payment_mode.single"_s));

    connect(m_parts.modes, &QComboBox::activated, this,
            [this](int index) { chooseMode(m_parts.modes->itemData(index).toString()); });
    connect(m_parts.terminalSwitch, &QCheckBox::toggled, this, &DialogPaymentRefundBase::setTerminalRefund);
    connect(m_parts.keypad, &NumericKeyboard::keyPressed, this, &DialogPaymentRefundBase::pressKey);
    connect(m_parts.keypad, &NumericKeyboard::cleared, this, &DialogPaymentRefundBase::clearAmount);
    connect(this, &SuperDialog::validateClicked, this, &DialogPaymentRefundBase::validate);
    if (validateButton())
        validateButton()->setObjectName(u"refundValidate"_s);
    refresh();
}

void DialogPaymentRefundBase::pressKey(const QString& key)
{
    if (m_busy)
        return;
    if (m_amount == u"0")
        m_amount.clear();
    m_amount += key;
    m_display = formatCents(m_amount.toLongLong());
    refresh();
}

void DialogPaymentRefundBase::clearAmount()
{
    if (m_busy)
        return;
    m_amount.clear();
    m_display = u"0"_s;
    refresh();
}

void DialogPaymentRefundBase::chooseMode(const QString& reference)
{
    if (m_busy || reference.isEmpty())
        return;
    m_mode = reference;
    m_refundMode = reference == kCard ? refund_modes::terminal : refund_modes::manual;
    refresh();
}

void DialogPaymentRefundBase::setTerminalRefund(bool onTerminal)
{
    if (m_busy)
        return;
    m_refundMode = onTerminal ? refund_modes::terminal : refund_modes::manual;
    refresh();
}

void DialogPaymentRefundBase::validate()
{
    if (m_busy)
        return;
    const RefundCheck check =
        checkRefund({.amount = m_amount, .bound = m_options.bound, .refundMode = m_refundMode, .paymentMode = m_mode});
    if (check == RefundCheck::Empty)
        return;
    if (check != RefundCheck::Ok) {
        alertBanner(i18n(refundCheckMessageKey(check)), banner_colors::red);
        return;
    }
    // A card refund needs a terminal to go to: refused here, before anything is recorded, so that the
    // user may give it back by hand instead.
    if (refundRoadNow(m_refundMode) == RefundRoad::NoTerminal) {
        alertBanner(i18n(u"payment.refund_no_terminal"_s), banner_colors::red);
        return;
    }
    const QJsonObject record = buildRefundRecord({.amount = m_amount,
                                                  .paymentMode = m_mode,
                                                  .originPayment = m_options.payment.value(u"_id"_s).toString(),
                                                  .refundMode = m_refundMode});
    if (m_large)
        setBusy(true);
    m_handedRecord = record;
    Q_EMIT handed(record, m_refundMode);
}

void DialogPaymentRefundBase::setBusy(bool busy)
{
    if (!m_large)
        return;
    m_busy = busy;
    refresh();
}

void DialogPaymentRefundBase::refresh()
{
    const int index = m_parts.modes->findData(m_mode);
    m_parts.modes->setCurrentIndex(m_mode.isEmpty() ? -1 : index);
    m_parts.switchRow->setVisible(m_mode == kCard);
    {
        const QSignalBlocker block(m_parts.terminalSwitch);
        m_parts.terminalSwitch->setChecked(m_refundMode == refund_modes::terminal);
    }
    const bool terminal = m_refundMode == refund_modes::terminal;
    ui::setSwitchSide(m_parts.manualLabel, !terminal);
    ui::setSwitchSide(m_parts.terminalLabel, terminal);
    m_parts.amount->setText(m_display);
    if (auto* title = findChild<QLabel*>(u"refundTitle"_s))
        title->setText(titleFor(m_options.payment, m_large, m_amount));

    m_parts.scroll->setVisible(!m_busy);
    m_parts.progress->setVisible(m_busy);
    // A refund handed to the server's terminal is answered once the customer has finished there.
    const bool handedToTerminal = m_busy && refundRoadNow(m_refundMode) == RefundRoad::ServerTerminal;
    if (handedToTerminal) {
        const auto minutes = std::chrono::ceil<std::chrono::minutes>(handOverWait()).count();
        m_parts.waitLimit->setText(
            i18n(u"payment.gateway_waiting_limit"_s, {{u"minutes"_s, QString::number(minutes)}}));
    }
    m_parts.waitLimit->setVisible(handedToTerminal);
    if (closeButton())
        closeButton()->setVisible(!m_busy);
    if (validateButton())
        validateButton()->setVisible(!m_busy);
}

namespace phone {
DialogPaymentRefund::DialogPaymentRefund(PaymentRefundOptions options, QWidget* parent)
    : DialogPaymentRefundBase(std::move(options), false, parent)
{}
} // namespace phone

namespace large {
DialogPaymentRefund::DialogPaymentRefund(PaymentRefundOptions options, QWidget* parent)
    : DialogPaymentRefundBase(std::move(options), true, parent)
{}
} // namespace large

namespace {

// The payment `paymentId` as the payments box now holds it; empty when the order no longer has it.
QJsonObject paymentNow(const QString& paymentId)
{
    for (const QJsonValue& value : paymentBox().get(u"list"_s).toArray())
        if (value.toObject().value(u"_id"_s).toString() == paymentId)
            return value.toObject();
    return {};
}

} // namespace

PaymentRefundOptions paymentRefundOptionsNow(const QJsonObject& payment)
{
    // What may still go back is bounded by the order's money: not known while it cannot be read
    // ("15.00" is no 15 cents), when nothing is proposed nor bounded on the screen.
    const bool readable = readableShownMoney().has_value();
    return {.payment = payment,
            .bound = readable ? std::optional(refundBoundNow(payment)) : std::nullopt,
            .notice = refundsUnderWayText(paymentBox().get(u"list"_s).toArray()),
            .boundUnknown = !readable};
}

QCoro::Task<void> OrderPaymentDialogRefundController::render(QJsonObject payment, OnRefund onRefund)
{
    struct Refund
    {
        QJsonObject record;
        QString refundMode;
    };
    for (;;) {
        // The dialog's figures and the money its refund is decided against are read together.
        const OrderMoney shown = shownOrderMoney();
        const PaymentRefundOptions options = paymentRefundOptionsNow(payment);
        auto* dialog = byLayout<phone::DialogPaymentRefund, large::DialogPaymentRefund, DialogPaymentRefundBase>(
            options, hostWindow());
        // A refund handed over closes the dialog; the refund itself runs once it is gone.
        if (dialog)
            QObject::connect(dialog, &DialogPaymentRefundBase::handed, dialog, &QDialog::accept);
        const auto read = [dialog] { return Refund{dialog->handedRecord(), dialog->refundMode()}; };
        const std::optional<Refund> refund = co_await ui::ask(dialog, read);
        if (!refund || !onRefund)
            co_return;
        const bool changed = co_await onRefund(refund->record, refund->refundMode, shown);
        if (!changed)
            co_return;
        // Shown again on the payment as it now stands, unless the order no longer has it.
        payment = paymentNow(payment.value(u"_id"_s).toString());
        if (payment.isEmpty())
            co_return;
    }
}
