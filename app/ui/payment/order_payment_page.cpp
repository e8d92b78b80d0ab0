#include "ui/payment/order_payment_page.h"

#include "core/i18n.h"
#include "core/task.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/payment_page_model.h"
#include "domain/payment/payment_record.h"
#include "domain/payment/shown_money.h"
#include "ui/common/bind.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/super_dialog.h"
#include "ui/order/confirm_dialogs.h"
#include "ui/order/order_app_nav.h"
#include "ui/order/order_resume_card.h"
#include "ui/order/order_screen_dialogs.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_openers.h"
#include "ui/payment/payment_resume.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The confirmation of a card payment still waiting for its terminal (or that nothing follows any more:
// to check): longer words than the plain question's, so as wide as half the window (nearly all of a
// phone's) and as high as they need.
SuperDialog* pendingCardRemovalConfirm(const QString& amount, bool toCheck)
{
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = 0.45, .atLeast = 360}, .height = {}};
    options.phoneSize = DialogSize{.width = {.share = 0.9}, .height = {}};
    options.title = SuperDialog::titleLabel(i18n(u"payment.remove"_s));
    const QString words =
        toCheck ? u"payment.warning_remove_card_to_check"_s : u"payment.warning_remove_pending_card"_s;
    options.content = ui::label(i18n(words, {{u"amount"_s, amount}}), ui::TextRole::Body,
                                {.objectName = u"confirmMessage"_s, .alignment = Qt::AlignCenter});
    options.closeLabel = i18n(u"general.no"_s);
    options.validateLabel = i18n(u"general.yes"_s);
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(u"confirmDialog"_s);
    return dialog;
}

QCoro::Task<bool> confirmRemovePayment(QJsonObject payment)
{
    // A card payment still waiting may yet be approved on its terminal, the customer's card charged:
    // the cashier waits for the terminal's end and reads its slip before removing it.
    const Payment p(payment);
    SuperDialog* dialog = pendingCardPayment(p) && !pendingPaymentLink(p)
                              ? pendingCardRemovalConfirm(paymentAmountText(payment), terminalOutcomeToCheck(p))
                              : makeConfirmDialog(u"payment.remove"_s, u"payment.warning_remove"_s);
    // The confirmation runs while this waits: the answer can stay in this frame.
    bool yes = false;
    // A callback of its own statement: GCC 12 destroys a closure made inside a co_await expression twice.
    std::function<void()> onConfirm = [&yes] { yes = true; };
    co_await confirmThen(dialog, std::move(onConfirm));
    co_return yes;
}
// The cashier gives up the acts of the order whose answer never came, having checked them: a longer
// text than the plain question's, in the same width as the card payment's confirmation.
QCoro::Task<bool> confirmGiveUpActsInDoubt(QString notice)
{
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = 0.45, .atLeast = 360}, .height = {}};
    options.phoneSize = DialogSize{.width = {.share = 0.9}, .height = {}};
    options.title = SuperDialog::titleLabel(i18n(u"lost_answer.give_up_title"_s));
    options.content = ui::label(notice + u"\n\n"_s + i18n(u"lost_answer.give_up_question"_s), ui::TextRole::Body,
                                {.objectName = u"confirmMessage"_s, .alignment = Qt::AlignCenter});
    options.closeLabel = i18n(u"general.no"_s);
    options.validateLabel = i18n(u"general.yes"_s);
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(u"confirmDialog"_s);
    bool yes = false;
    // A callback of its own statement: GCC 12 destroys a closure made inside a co_await expression twice.
    std::function<void()> onConfirm = [&yes] { yes = true; };
    co_await confirmThen(dialog, std::move(onConfirm));
    co_return yes;
}
} // namespace

PaymentPageDialogs paymentPageDialogs()
{
    PaymentPageDialogs d;
    d.order = orderScreenDialogs();
    d.confirmRemovePayment = [](QJsonObject payment) { return confirmRemovePayment(std::move(payment)); };
    d.refund = [](QJsonObject payment) { return openPaymentRefundDialog(std::move(payment)); };
    d.cardprint = [](QJsonObject payment) { return openPaymentCardPrintDialog(std::move(payment)); };
    d.proof = [](QJsonObject payment) { return openPaymentProofDialog(std::move(payment)); };
    d.confirmGiveUpActsInDoubt = [](QString notice) { return confirmGiveUpActsInDoubt(std::move(notice)); };
    return d;
}

OrderPaymentPageBase::OrderPaymentPageBase(bool large, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"orderPaymentPage"_s);
    m_model = new OrderPaymentPageModel(large ? Layout::Large : Layout::Phone, this);
    m_model->dialogs = paymentPageDialogs();
    QPointer<OrderPaymentPageBase> self(this);
    m_list = new PaymentResume(
        {.selectedPayment = {},
         .onPaymentAction =
             [self](QJsonObject payment, QString action) {
                 if (self)
                     self->runAction(payment, action);
             },
         .showRowActions = !large,
         .actionsFor =
             [self](const QJsonObject& payment) { return self ? self->m_model->actionsFor(payment) : QStringList(); }});
    connect(m_model, &OrderPaymentPageModel::changed, this, [this] {
        m_list->rebuild(m_model->selectedPayment());
        rebuild();
    });
}

void OrderPaymentPageBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->setShown(true);
}

void OrderPaymentPageBase::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_model->setShown(false);
}

void OrderPaymentPageBase::runAction(const QJsonObject& payment, const QString& action)
{
    if (action.isEmpty()) {
        m_model->selectPayment(payment);
        return;
    }
    fireAndForget(m_model->paymentAction(payment, action), "payment action");
}

void OrderPaymentPageBase::forgetParts()
{
    m_couponsShown.reset();
    m_amountsShown.reset();
}

void OrderPaymentPageBase::refreshBar()
{
    OrderAppNavInputs inputs{.pageName = u"order-payments"_s,
                             .amountLeftToPay = 0,
                             .canRemoveOrder = m_model->emptyOrder(),
                             .isPublicCart = m_model->publicOnHold(),
                             .hasOrder = true};
    QLayoutItem* item = m_barSlot->itemAt(0);
    if (auto* shown = item ? qobject_cast<OrderAppNavBase*>(item->widget()) : nullptr) {
        shown->refresh(inputs);
        return;
    }
    // Made in the page, where the slot puts it.
    QWidget* bar = nullptr;
    if (m_model->layout() == Layout::Large)
        bar = new large::OrderAppNav(inputs, m_barSlot->parentWidget());
    else
        bar = new phone::OrderAppNav(inputs, m_barSlot->parentWidget());
    bar->setFixedHeight(70);
    ui::replaceIn(m_barSlot, bar);
}

void OrderPaymentPageBase::refreshCard()
{
    QPointer<OrderPaymentPageModel> model(m_model);
    auto run = [model](QCoro::Task<void> (OrderPaymentPageModel::*action)()) {
        return [model, action] {
            if (model)
                fireAndForget((model.data()->*action)(), "payment page card action");
        };
    };
    OrderResumeCard* card =
        placeOrderResumeCard(m_cardSlot, {.order = m_model->currentOrder(),
                                          .editable = true,
                                          .onCustomerTap = run(&OrderPaymentPageModel::customerTap),
                                          .onResourcesTap = run(&OrderPaymentPageModel::resourcesTap),
                                          .onSeatsTap = run(&OrderPaymentPageModel::seatsTap),
                                          .onLinkedOrdersTap = run(&OrderPaymentPageModel::linkedOrdersTap)});
    card->setObjectName(u"paymentOrderCard"_s);
}

QWidget* OrderPaymentPageBase::makeLeftToPayButton(bool phone, QWidget* parent)
{
    // Not known (the order's money cannot be read): a dash on the owing colour, and no action, as every
    // act would refuse such an order.
    const std::optional<qint64> left = m_model->leftToPay();
    const bool overpaid = left && *left < 0;
    const bool settled = left && *left <= 0;
    const QString caption = overpaid ? u"order.too_much_paid"_s : u"order.left_to_pay"_s;
    const Argb background = settled ? payment_colors::settled : payment_colors::owing;
    QPointer<OrderPaymentPageModel> model(m_model);
    auto* button = new OrderResumeBottomButton(
        left, i18n(caption), background, app_colors::white,
        [model, phone, left] {
            if (!model || !left)
                return;
            if (*left < 0) {
                fireAndForget(model->leftToPayTap(), "left to pay");
                return;
            }
            if (phone && *left > 0 && model->canAddPayment())
                fireAndForget(processPaymentChoice(), "payment choice");
        },
        parent);
    button->setObjectName(u"leftToPayButton"_s);
    // What the button shows, for the views' tests and the accessibility tree.
    button->setProperty("caption", caption);
    button->setProperty("background", QVariant::fromValue(quint32(background)));
    return button;
}

QWidget* OrderPaymentPageBase::makeAlreadyPaidButton(QWidget* parent)
{
    auto* button = new OrderResumeBottomButton(m_model->alreadyPaid(), i18n(u"order.already_paid"_s),
                                               tw_colors::grey600, app_colors::whiteOpacity50, {}, parent);
    button->setObjectName(u"alreadyPaidButton"_s);
    return button;
}

void OrderPaymentPageBase::refreshCouponWarning()
{
    const qsizetype coupons = m_model->orderCoupons().size();
    const QString waiting = m_model->refundWaitingNotice();
    const QString inDoubt = m_model->actsInDoubtNotice();
    if (m_couponsShown == std::tuple(coupons, waiting, inDoubt))
        return;
    m_couponsShown = std::tuple(coupons, waiting, inDoubt);
    QWidget* box = nullptr;
    if (coupons > 0 || !waiting.isEmpty() || !inDoubt.isEmpty()) {
        box = new QWidget(m_couponSlot->parentWidget());
        box->setObjectName(u"paymentNotices"_s);
        QPushButton* warning = nullptr;
        if (coupons > 0) {
            warning = new QPushButton(i18nPlural(u"order.warning_already_coupon"_s, coupons), box);
            warning->setObjectName(u"couponWarning"_s);
            warning->setMinimumHeight(48);
            ui::bind(warning, m_model, [](OrderPaymentPageModel* m) {
                if (m->dialogs.order.generateCoupon)
                    fireAndForget(m->dialogs.order.generateCoupon(), "credit coupon");
            });
        }
        QLabel* notice = nullptr;
        if (!waiting.isEmpty()) {
            notice = ui::label(waiting, ui::TextRole::Body,
                               {.objectName = u"refundWaitingNotice"_s, .alignment = Qt::AlignCenter, .parent = box});
            notice->setWordWrap(true);
            ui::setTextColor(notice, app_colors::primary);
        }
        QLabel* doubts = nullptr;
        QPushButton* giveUp = nullptr;
        if (!inDoubt.isEmpty()) {
            doubts = ui::label(inDoubt, ui::TextRole::Body,
                               {.objectName = u"actsInDoubtNotice"_s, .alignment = Qt::AlignCenter, .parent = box});
            doubts->setWordWrap(true);
            ui::setTextColor(doubts, toCheckColor());
            giveUp = new QPushButton(i18n(u"lost_answer.give_up"_s), box);
            giveUp->setObjectName(u"giveUpActsInDoubt"_s);
            giveUp->setMinimumHeight(48);
            ui::bind(giveUp, m_model,
                     [](OrderPaymentPageModel* m) { fireAndForget(m->giveUpActsInDoubt(), "give up acts in doubt"); });
        }
        box->setLayout(ui::vbox({doubts, giveUp, notice, warning}, {.spacing = 6}));
    }
    ui::replaceIn(m_couponSlot, box);
}

QWidget* OrderPaymentPageController::render()
{
    return orEmptyPage(byLayout<phone::OrderPaymentPage, large::OrderPaymentPage>());
}
