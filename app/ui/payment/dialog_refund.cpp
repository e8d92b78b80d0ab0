#include "ui/payment/dialog_refund.h"

#include "core/device.h"
#include "core/event_bus.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/coupons/credit_coupons.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/order_payments_read.h"
#include "domain/payment/refunds.h"
#include "ui/common/by_layout.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/coupons/dialog_generate_coupon.h"
#include "ui/payment/dialog_payment_refund.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>

using namespace Qt::StringLiterals;

namespace {

SuperDialogOptions outerOptions(QWidget* host)
{
    SuperDialogOptions options;
    options.contentPadding = QMargins(0, 0, 0, 0);
    options.showTitle = false;
    options.showActions = false;
    options.content = host;
    return options;
}

QPushButton* choiceTile(const QString& objectName, const QString& line1, const QString& line2, Argb color)
{
    auto* tile = new QPushButton(line1 + u'\n' + line2);
    tile->setObjectName(objectName);
    tile->setMinimumSize(200, 110);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui::setButtonColors(tile, color, app_colors::white, {.pixelSize = 20, .fontWeight = 600});
    return tile;
}

// The choice step's box, and the box of what the dialog says on an order that is not overpaid.
DialogSize choiceSize(bool large)
{
    return DialogSize{.width = {.share = 0.7, .minus = 48, .atLeast = 360, .exact = true},
                      .height = {.share = 0.3, .atLeast = large ? 140 : 250, .exact = true}};
}

} // namespace

DialogRefundBase::Parts DialogRefundBase::makeParts()
{
    auto* host = new QWidget;
    host->setObjectName(u"refundSteps"_s);
    auto* stack = new QStackedLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    return {host, stack};
}

DialogRefundBase::DialogRefundBase(const QString& firstStep, bool large, QWidget* parent)
    : DialogRefundBase(makeParts(), firstStep, large, parent)
{}

DialogRefundBase::DialogRefundBase(Parts parts, const QString& firstStep, bool large, QWidget* parent)
    : SuperDialog(outerOptions(parts.host), parent), m_parts(parts), m_large(large)
{
    setObjectName(u"dialogRefund"_s);
    showStep(large ? firstStep : refund_steps::choice);
}

void DialogRefundBase::embed(SuperDialog* step)
{
    // A step is a whole dialog drawn inside this one: a plain child widget, whose close button
    // closes this dialog.
    step->setParent(m_parts.host, Qt::Widget);
    connect(step, &QDialog::rejected, this, &QDialog::reject);
    while (m_parts.stack->count() > 0) {
        QWidget* old = m_parts.stack->widget(0);
        m_parts.stack->removeWidget(old);
        old->deleteLater();
    }
    m_parts.stack->addWidget(step);
    step->show();
    adjustSize();
}

void DialogRefundBase::showStep(const QString& step)
{
    m_step = step;
    m_refund = nullptr;
    m_coupon = nullptr;
    // What the step shows is the order as the boxes hold it now; a step's act is decided against it.
    m_shown = shownOrderMoney();
    // Only what was paid too much goes back this way, whichever opener asked: an order that owes, or
    // is exactly paid, is told so and offered neither step.
    if (overpaidRefundBoundNow() <= 0)
        notOverpaidStep();
    else if (step == refund_steps::choice)
        choiceStep();
    else if (step == refund_steps::refund)
        refundStepWidget();
    else if (step == refund_steps::coupon)
        couponStepWidget();
    else {
        auto* empty = new SuperDialog({.showTitle = false, .content = new QWidget, .showValidate = false});
        embed(empty);
    }
}

QWidget* DialogRefundBase::notOverpaidStep()
{
    auto* dialog = new SuperDialog({.size = choiceSize(m_large),
                                    .title = SuperDialog::titleLabel(i18n(u"order.coupon_refund"_s)),
                                    .content = notOverpaidNotice(CouponContext::current()),
                                    .showValidate = false});
    dialog->setObjectName(u"refundNotOverpaidStep"_s);
    embed(dialog);
    return dialog;
}

QWidget* DialogRefundBase::choiceStep()
{
    QPushButton* coupon = choiceTile(u"refundChoiceCoupon"_s, i18n(u"order.generate_coupon_1"_s),
                                     i18n(u"order.generate_coupon_2"_s), app_colors::primary);
    QPushButton* refund = choiceTile(u"refundChoiceRefund"_s, i18n(u"order.make_refund_1"_s),
                                     i18n(u"order.make_refund_2"_s), tw_colors::grey700);
    auto* content = new QWidget;
    content->setObjectName(u"refundChoice"_s);
    if (m_large)
        content->setLayout(ui::hbox({coupon, refund}, {.spacing = 16}));
    else
        content->setLayout(ui::vbox({coupon, refund}, {.spacing = 16}));
    QLabel* title = SuperDialog::titleLabel(i18n(u"order.coupon_refund"_s));
    title->setObjectName(u"refundChoiceTitle"_s);
    auto* dialog =
        new SuperDialog({.size = choiceSize(m_large), .title = title, .content = content, .showValidate = false});
    dialog->setObjectName(u"refundChoiceStep"_s);
    connect(coupon, &QPushButton::clicked, this, [this] { showStep(refund_steps::coupon); });
    connect(refund, &QPushButton::clicked, this, [this] { showStep(refund_steps::refund); });
    embed(dialog);
    return dialog;
}

QWidget* DialogRefundBase::refundStepWidget()
{
    // Both twins propose the whole excess and are bounded by it (the step is shown on an overpaid
    // order only).
    const qint64 excess = overpaidRefundBoundNow();
    PaymentRefundOptions options;
    options.payment = QJsonObject{{u"amount"_s, excess}};
    options.bound = excess;
    options.notice = refundsUnderWayText(paymentBox().get(u"list"_s).toArray());
    auto* step = new large::DialogPaymentRefund(options);
    m_refund = step;
    QPointer<DialogPaymentRefundBase> guard(step);
    connect(step, &DialogPaymentRefundBase::handed, this, [this, guard](QJsonObject record, QString refundMode) {
        runFor(
            this, refundPayment(std::move(record), refundMode, m_shown, true),
            [this, guard](RefundOutcome outcome) {
                if (outcome.orderChanged) {
                    // Nothing went back: the step shows the order as it now stands, to validate again.
                    showStep(m_step);
                    return;
                }
                if (!outcome.recorded) {
                    // Refused: the step comes back so that the user may correct and try again.
                    if (guard)
                        guard->setBusy(false);
                    return;
                }
                // The refund's road has ended once the refund action has, except on the card terminal,
                // whose answer comes later to the refund recorder: the dialog waits for it (a tap
                // outside still closes it). It answers true only when the money went back; a refund
                // refused, or whose outcome is not known, ends it without that answer (the user has
                // been told which).
                if (outcome.outcome)
                    answerRefund(outcome.made());
                else if (refund_recorder::waiting().contains(outcome.paymentId))
                    endOnTerminalAnswer(outcome.paymentId);
                else
                    // The terminal answered before the dialog could wait for it: the order as the
                    // server records it now says whether the money went back.
                    runFor(
                        this, refundMadeOnRecord(outcome.paymentId), [this](bool made) { answerRefund(made); },
                        "overpaid refund: on record");
            },
            "overpaid refund",
            [guard] {
                if (guard)
                    guard->setBusy(false);
            });
    });
    embed(step);
    return step;
}

void DialogRefundBase::answerDone() { answerRefund(true); }

void DialogRefundBase::answerRefund(bool made)
{
    // Closed already (a tap outside while a terminal worked): its opener has gone on.
    if (!isVisible())
        return;
    Q_EMIT answered(made);
    if (made)
        accept();
    else
        reject();
}

void DialogRefundBase::endOnTerminalAnswer(const QString& paymentId)
{
    eventBus().subscribe<RefundTerminalAnswered>(this, [this, paymentId](const RefundTerminalAnswered& event) {
        if (event.paymentId == paymentId)
            answerRefund(event.made);
    });
}

QWidget* DialogRefundBase::couponStepWidget()
{
    QPointer<DialogRefundBase> self(this);
    auto* step = new OrderDialogGenerateFreeCoupon([self](QJsonObject body) {
        if (!self)
            return;
        runFor(
            self, createFreeCoupon(std::move(body), self->m_shown),
            [self](CreditNoteOutcome outcome) {
                if (!self)
                    return;
                if (outcome.created)
                    self->answerDone();
                else if (outcome.orderChanged) {
                    // Nothing was made: the step shows the order as it now stands, to validate again,
                    // with the e-mail typed.
                    const QString typed = self->m_coupon ? self->m_coupon->email() : QString();
                    self->showStep(refund_steps::coupon);
                    if (self->m_coupon)
                        self->m_coupon->setEmail(typed);
                }
            },
            "overpaid coupon");
    });
    m_coupon = step;
    embed(step);
    return step;
}

namespace phone {
DialogRefund::DialogRefund(QWidget* parent) : DialogRefundBase(refund_steps::choice, false, parent) {}
} // namespace phone

namespace large {
DialogRefund::DialogRefund(const QString& firstStep, QWidget* parent) : DialogRefundBase(firstStep, true, parent) {}

QCoro::Task<QJsonValue> DialogRefund::ask(QString step)
{
    // What may still go back is decided from the order as the server has it now. (Awaited in a
    // statement of its own: GCC 12 resumes a co_await inside a condition into a broken frame.)
    const bool fetched = co_await fetchBeforeGivingBack();
    if (!fetched)
        co_return QJsonValue();
    const std::optional<bool> done = co_await ui::ask(new DialogRefund(step, hostWindow()));
    if (!done.value_or(false))
        co_return QJsonValue();
    co_return QJsonValue(true);
}
} // namespace large

QCoro::Task<void> OrderRefundDialogController::render(std::function<void(bool)> onResult)
{
    // What may still go back is decided from the order as the server has it now. (Awaited in a
    // statement of its own: GCC 12 resumes a co_await inside a condition into a broken frame.)
    const bool fetched = co_await fetchBeforeGivingBack();
    if (!fetched)
        co_return;
    const std::optional<bool> done =
        co_await ui::ask(byLayout<phone::DialogRefund, large::DialogRefund, DialogRefundBase>(hostWindow()));
    if (done && onResult)
        onResult(*done);
}
