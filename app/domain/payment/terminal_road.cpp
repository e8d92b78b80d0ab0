#include "domain/payment/terminal_road.h"

#include "core/clock.h"
#include "core/device.h"
#include "core/events.h"
#include "core/hardware/cash_drawer.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/inbound/nepting_handler.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/platform.h"
#include "core/print_queue.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/order/after_payment.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_record.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/payment_record.h"
#include "domain/payment/payment_status.h"
#include "domain/payment/terminal_outcome.h"
#include "domain/settings.h"

#include <QSet>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString& kLastTransaction = awaited_terminal_answers::cardSaleResult;
const QString& kLastTransactionData = awaited_terminal_answers::cardSale;
const QString kCashbackCash = u"cashback_cash"_s;

QSet<QString>& calledPayments()
{
    static QSet<QString> ids;
    return ids;
}

QSet<QString>& cashbackRecorded()
{
    static QSet<QString> ids;
    return ids;
}

const bool kReset = registerSeamReset([] {
    calledPayments().clear();
    cashbackRecorded().clear();
    terminalTimings() = TerminalTimings();
});

// One-key and two-key maps, built outside the coroutines: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QJsonObject keyed(const QString& key, const QJsonValue& value) { return QJsonObject{{key, value}}; }
QJsonObject keyed(const QString& key, const QJsonValue& value, const QString& key2, const QJsonValue& value2)
{
    return QJsonObject{{key, value}, {key2, value2}};
}

QVariantMap gatewayReceiptDocument(const QString& model, const QString& receipt)
{
    return QVariantMap{{u"deviceModel"_s, model}, {u"varivaraveriDodido"_s, receipt}};
}

QJsonObject gatewayLogOf(const TerminalState& state, bool gatewayOpening)
{
    return QJsonObject{{u"deviceInfos"_s, QJsonObject()},
                       {u"posPaymentGatewayOpening"_s, gatewayOpening ? u"true"_s : u"false"_s},
                       {u"hasntNeptingLoginValue"_s, state.loggedIn() ? u"false"_s : u"true"_s},
                       {u"hasMerchantCode"_s, state.hasMerchantCode ? u"true"_s : u"false"_s}};
}

QJsonObject attemptMap(const PaymentAttemptInputs& in, qint64 cents)
{
    return buildPaymentMap({.mode = in.mode,
                            .cents = cents,
                            .cashback = in.cashback,
                            .paidLines = in.paidLines,
                            .modeReference = in.modeReference,
                            .chargedOn = chargedOnNow()});
}

QJsonObject orderLog(const QString& paymentId)
{
    return QJsonObject{{u"order"_s, currentOrderId()}, {u"paymentId"_s, paymentId}};
}

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a coroutine frame.
QJsonObject channelFailureUpdate(const QString& error)
{
    return QJsonObject{{u"status"_s, u"failed"_s},
                       {u"charged_on"_s, chargedOnNow()},
                       {u"metadata"_s, QJsonObject{{u"error"_s, error}}}};
}

QJsonObject paidPayload(const TerminalReconciliation& rec, const QJsonObject& result)
{
    return QJsonObject{{u"mode"_s, rec.body.value(u"mode"_s)},
                       {u"amount"_s, rec.body.value(u"amount"_s)},
                       {u"on_site"_s, true},
                       {u"status"_s, rec.body.value(u"status"_s)},
                       {u"provider"_s, u"nepting"_s},
                       {u"metadata"_s, result}};
}

QJsonObject cashbackDebit(const QString& cardPaymentId, qint64 cents)
{
    return QJsonObject{
        {u"mode"_s, u"cash"_s},     {u"amount"_s, moneyText(cents)},  {u"origin_payment"_s, cardPaymentId},
        {u"on_site"_s, true},       {u"is_cashback"_s, true},         {u"status"_s, u"captured"_s},
        {u"balance"_s, u"debit"_s}, {u"charged_on"_s, chargedOnNow()}};
}

bool debitAlreadyListed(const QString& cardPaymentId)
{
    for (const QJsonValue& value : paymentBox().get(u"list"_s).toArray()) {
        const Payment payment(value);
        if (payment.json.value(u"origin_payment"_s).toString() == cardPaymentId && payment.cashback && payment.debit)
            return true;
    }
    return false;
}

// What the cashier reads when the cash of a card's cash back was not recorded: the cash not to hand
// over, what the card took (from the order as last read), and the server's refusal when it gave one.
QString cashbackNotRecordedText(const QString& cardPaymentId, qint64 cashCents, const std::optional<QJsonValue>& answer)
{
    std::optional<qint64> card;
    for (const QJsonValue& value : paymentBox().get(u"list"_s).toArray()) {
        const Payment payment(value);
        if (payment.id == cardPaymentId && !payment.debit && payment.cents > 0)
            card = payment.cents;
    }
    QString text = card ? i18n(u"payment.cash_back.refused"_s,
                               {{u"cash"_s, formatCents(cashCents)}, {u"card"_s, formatCents(*card)}})
                        : i18n(u"payment.cash_back.refused_card_unknown"_s, {{u"cash"_s, formatCents(cashCents)}});
    const ServerAnswer read(answer);
    if (read.refused() && !read.error().isEmpty())
        text += u"\n"_s + read.error();
    return text;
}

// What the cashier reads when nobody knows whether the cash of a card's cash back was recorded.
QString cashbackUnknownText(qint64 cashCents)
{
    return i18n(u"payment.cash_back.unknown"_s, {{u"cash"_s, formatCents(cashCents)}});
}

QString poolReceiptPath() { return apiPath({u"pool-printers"_s, printerReference(), u"print-receipt-ticket"_s}); }

QCoro::Task<void> printGatewayReceipt(QString model, QString receipt)
{
    if (isApiPrinter()) {
        const QJsonObject body = keyed(u"ticket"_s, receipt);
        const auto answer = co_await baseApi().post(poolReceiptPath(), body);
        if (!answer)
            throw std::runtime_error("the printer pool refused the receipt");
        co_return;
    }
    const QVariantMap document = gatewayReceiptDocument(model, receipt);
    co_await printer_channel::print(document);
}

PrintTaskQueue::PrintTask gatewayReceiptTask(const QString& model, const QString& receipt)
{
    return [model, receipt] { return printGatewayReceipt(model, receipt); };
}

// The server terminal's two receipts, holder first, each when its setting asks for it and only when
// the printer is ready.
QCoro::Task<void> queueServerTerminalReceipts(QString paymentId, QJsonObject answer)
{
    const QString customer = getInString(answer, u"customerReceipt");
    const QString cashier = getInString(answer, u"cashierReceipt");
    const bool customerEnabled = settings::paymentCustomerTicketEnabled();
    const bool merchantEnabled = settings::paymentMerchantTicketEnabled();
    if ((customer.isEmpty() || !customerEnabled) && (cashier.isEmpty() || !merchantEnabled))
        co_return;
    const QString model = configBox().get(u"MODEL"_s).toString();
    const QString status = co_await checkPrinterStatus();
    if (!status.contains(u"Success"))
        co_return;
    auto& queue = PrintTaskQueue::instance();
    // The jobs are made in statements of their own: GCC 12 destroys a closure made inside a co_await
    // expression twice.
    if (!customer.isEmpty() && customerEnabled) {
        PrintTaskQueue::PrintTask job = gatewayReceiptTask(model, customer);
        const QString key = u"payment-%1-ticket-holder"_s.arg(paymentId);
        co_await queue.addPrintTask(key, std::move(job));
    }
    if (!cashier.isEmpty() && merchantEnabled) {
        PrintTaskQueue::PrintTask job = gatewayReceiptTask(model, cashier);
        const QString key = u"payment-%1-ticket-merchant"_s.arg(paymentId);
        co_await queue.addPrintTask(key, std::move(job));
    }
}

// Whether a server terminal's accepted answer captured the card payment: its "payment" says so, or
// says nothing of its status.
bool serverTerminalCaptured(const QJsonObject& payment)
{
    const QJsonValue status = payment.value(u"status"_s);
    return status.isUndefined() || status.isNull() || status == u"captured"_s;
}

QCoro::Task<void> refetchAndAnnounce()
{
    const QString orderId = currentOrderId();
    if (!orderId.isEmpty())
        co_await fetchOrder(orderId);
    eventBus().fire(PaymentSended{});
}

// A hand-over said made by an answer that does not carry the payment's status: what the payment became
// is read on the order (fetched into the boxes), and its record decides, as it would in the answer.
QCoro::Task<void> settleMadeFromRecord(TerminalHandOver& handOver, QString paymentId)
{
    if (handOver.outcome != TerminalOutcome::Made || getIn(handOver.answer, u"payment.status", QJsonValue()).isString())
        co_return;
    co_await refetchAndAnnounce();
    QJsonObject recorded;
    for (const QJsonValue& value : paymentBox().get(u"list"_s).toArray())
        if (Payment(value).id == paymentId)
            recorded = value.toObject();
    const QString status = recorded.value(u"status"_s).toString();
    handOver.outcome = status == u"captured"_s ? TerminalOutcome::Made
                       : status == u"failed"_s ? TerminalOutcome::Refused
                                               : TerminalOutcome::Unknown;
    QJsonObject answer = handOver.answer.toObject();
    if (!recorded.isEmpty())
        answer.insert(u"payment"_s, recorded);
    handOver.answer = answer;
    pushLog(u"POS: Hand-over made without its payment, settled from the order"_s,
            keyed(u"paymentId"_s, paymentId, u"status"_s, status));
}

} // namespace

// ---------------------------------------------------------------------------------------------------

TerminalTimings& terminalTimings()
{
    static TerminalTimings timings;
    return timings;
}

QString serverTerminalOf(const QJsonObject& device)
{
    const QJsonValue terminal = device.value(u"terminal"_s);
    if (terminal.isObject())
        return terminal[u"_id"_s].toString();
    return terminal.isString() ? terminal.toString() : QString();
}

TerminalState TerminalState::read(bool gatewayOpening)
{
    TerminalState state;
    state.token = isNeptingLoggedIn();
    state.serverTerminal = serverTerminalOf(devicesBox().get(u"current_device"_s).toObject());
    const QJsonValue code = configBox().get(u"MERCHANT_CODE"_s);
    state.hasMerchantCode = !code.isUndefined() && !code.isNull();
    state.desktop = platform().isDesktop();
    state.virtualDevice = isVirtualDevice();
    state.canUseNepting = configBox().get(u"CAN_USE_NEPTING"_s).toBool(false);
    state.gatewayOpening = gatewayOpening;
    return state;
}

GatewayDecision gatewayDecision(const TerminalState& s)
{
    if (!s.gatewayOpening)
        return GatewayDecision::Unchanged;
    if (s.virtualDevice && s.canUseNepting)
        return s.loggedIn() ? GatewayDecision::Nepting : GatewayDecision::Login;
    if (s.hasMerchantCode && s.loggedIn())
        return GatewayDecision::Nepting;
    if (!s.serverTerminal.isEmpty())
        return GatewayDecision::ServerTerminal;
    return GatewayDecision::Unchanged;
}

bool gatewayPossible(const TerminalState& s) { return gatewayDecision(s) != GatewayDecision::Unchanged; }

bool handedToServerTerminal(const QJsonObject& mode)
{
    const bool opening = mode.value(u"pos_payment_gateway_opening"_s).toBool(false);
    return gatewayDecision(TerminalState::read(opening)) == GatewayDecision::ServerTerminal;
}

bool storedResultBlocks(const TerminalState& s)
{
    // A stored result belongs to the logged-in terminal; a server terminal taking the payment while no
    // terminal is logged in never meets it.
    return s.gatewayOpening && s.loggedIn();
}

void markNeptingPayment(QJsonObject& payment, bool cardPrint)
{
    payment.insert(u"status"_s, cardPrint ? u"charged"_s : u"pending"_s);
    payment.insert(u"provider"_s, u"nepting"_s);
    payment.insert(u"is_cardprint"_s, cardPrint);
}

void markLoginFailed(QJsonObject& payment, bool cardPrint)
{
    payment.insert(u"status"_s, u"failed"_s);
    payment.insert(u"provider"_s, u"nepting"_s);
    payment.insert(u"is_cardprint"_s, cardPrint);
}

void markServerTerminalPayment(QJsonObject& payment)
{
    payment.insert(u"status"_s, u"pending"_s);
    payment.insert(u"provider"_s, u"zaroruziveri"_s);
}

PaymentRoad paymentRoadFor(const QJsonObject& payment)
{
    const Payment p(payment);
    if (p.provider == u"nepting" && (p.status == u"pending" || p.status == u"charged"))
        return PaymentRoad::Nepting;
    if (p.provider == u"zaroruziveri" && p.status == u"pending")
        return PaymentRoad::ServerTerminal;
    return PaymentRoad::Plain;
}

NeptingTransactionArgs transactionArgsFor(const QString& token, const QString& merchantCode, const QString& paymentId,
                                          bool cardPrint, qint64 cents, const QString& mode)
{
    NeptingTransactionArgs args;
    args.token = token;
    args.merchantCode = merchantCode;
    args.merchantTransId = paymentId;
    args.isCardPrint = cardPrint;
    args.amountCents = cents;
    if (mode == u"ancv")
        args.paymentMode = u"ANCV"_s;
    else if (mode == u"alma")
        args.paymentMode = u"Alma"_s;
    return args;
}

QJsonObject loggedTransactionOptions(const NeptingTransactionArgs& args)
{
    QJsonObject options{{u"isProd"_s, true},
                        {u"merchantCode"_s, args.merchantCode},
                        {u"merchantTransId"_s, args.merchantTransId},
                        {u"isCardPrint"_s, args.isCardPrint},
                        {u"amount"_s, QString::number(args.amountCents)}};
    if (args.paymentMode)
        options.insert(u"paymentMode"_s, *args.paymentMode);
    return options;
}

QString terminalResultPaymentId(const QJsonObject& result)
{
    for (const char16_t* key : {u"MERCHANT_PRIVATE_DATA", u"MERCHANT_TRANS_ID", u"MERCHANT_TRS_ID"}) {
        const QString id = getInString(result, key);
        if (!id.isEmpty())
            return id;
    }
    return QString();
}

bool resultNamesPayment(const QJsonObject& result, const QString& paymentId)
{
    const QString named = terminalResultPaymentId(result);
    return named.isEmpty() || named == paymentId;
}

bool terminalAlreadyCalled(const QString& paymentId) { return calledPayments().contains(paymentId); }

bool claimTerminalCall(const QString& paymentId)
{
    if (paymentId.isEmpty() || calledPayments().contains(paymentId))
        return false;
    calledPayments().insert(paymentId);
    return true;
}

QCoro::Task<bool> recordCashbackDebit(QString cardPaymentId, qint64 cashCents, bool announce)
{
    if (cardPaymentId.isEmpty() || cashCents <= 0 || cashbackRecorded().contains(cardPaymentId)
        || debitAlreadyListed(cardPaymentId))
        co_return false;
    cashbackRecorded().insert(cardPaymentId);
    const QString orderId = currentOrderId();
    QJsonObject debit = cashbackDebit(cardPaymentId, cashCents);
    const std::optional<QJsonValue> answer = co_await addPaymentToOrder(debit, announce);
    bool recorded = ServerAnswer(answer).accepted();
    if (!recorded && !ServerAnswer(answer).arrived()) {
        // The answer was lost: the server may have recorded the debit, or may still do so (the request
        // can be under way there yet). The order read now says so when it holds the debit; otherwise
        // nobody knows, and the cash is not handed over before someone has checked. The debit is not
        // posted again in this run either.
        std::optional<QJsonObject> read;
        if (currentOrderId() == orderId)
            read = co_await fetchOrder(orderId);
        if (!read || !debitAlreadyListed(cardPaymentId)) {
            pushLog(u"POS: Cashback debit outcome unknown"_s, keyed(u"paymentId"_s, cardPaymentId));
            co_await processDialogPaymentStatus(false, cashbackUnknownText(cashCents));
            co_return false;
        }
        pushLog(u"POS: Cashback debit found recorded after a lost answer"_s, keyed(u"paymentId"_s, cardPaymentId));
        recorded = true;
    }
    if (!recorded) {
        // Not recorded: no drawer opens, and a later reconciliation may try again. The card has taken
        // the cash on top of what was owed, so the cashier is told plainly, with the amounts, before
        // handing any of it over; the order is read again so that its screens show the excess.
        cashbackRecorded().remove(cardPaymentId);
        pushLog(u"POS: Cashback debit not recorded"_s,
                keyed(u"paymentId"_s, cardPaymentId, u"error"_s, ServerAnswer(answer).error()));
        co_await refreshCurrentOrder(orderId);
        co_await processDialogPaymentStatus(false, cashbackNotRecordedText(cardPaymentId, cashCents, answer));
        co_return false;
    }
    try {
        co_await openCashDrawer();
    } catch (const std::exception& e) {
        pushLog(u"POS: Cashback drawer failed"_s, keyed(u"error"_s, QString::fromUtf8(e.what())));
    }
    co_return true;
}

// ---------------------------------------------------------------------------------------------------

PaymentAttempt::PaymentAttempt(TerminalAttemptUi ui, QObject* parent) : QObject(parent), m_ui(std::move(ui))
{
    m_tokenSubscription = eventBus().subscribe<MethodChannelResponseToken>(
        [this](const MethodChannelResponseToken&) { m_loginAnswered = true; });
}

PaymentAttempt::~PaymentAttempt() { *m_alive = false; }

void PaymentAttempt::closeWaiting()
{
    if (!m_waitingOpen)
        return;
    m_waitingOpen = false;
    if (m_ui.closeWaiting)
        m_ui.closeWaiting();
}

QCoro::Task<AttemptEnd> PaymentAttempt::run(PaymentAttemptInputs in, std::function<void(QJsonObject)> onPaid)
{
    std::shared_ptr<bool> alive = m_alive;
    const QJsonObject startLog = orderLog(m_paymentId);
    pushLog(u"DEBUG-POS: PROCESS ADD PAYMENT"_s, startLog);
    const bool gatewayOpening = in.mode.value(u"pos_payment_gateway_opening"_s).toBool(false);
    const TerminalState state = TerminalState::read(gatewayOpening);
    // An earlier result must be settled before a new card payment starts, in direct mode too, and
    // whatever the keypad holds: beside the sale it answers, the keypad has nothing left to offer.
    if (storedResultBlocks(state) && hasStoredTerminalResult()) {
        if (m_ui.storedResultWarning)
            co_await m_ui.storedResultWarning();
        co_return AttemptEnd::Nothing;
    }
    bool amountOk = false;
    qint64 cents = in.amountText.toLongLong(&amountOk);
    if (!amountOk || cents <= 0)
        co_return AttemptEnd::Nothing;

    m_stoppedOn.reset();
    // The money moves only on the order as the server holds it now, compared with the order the amount
    // was decided from: a charge decided on what a screen showed before another till paid, or started a
    // card payment, is not made, even when this till's screens took the change meanwhile. A card tile's
    // charge of the rest was read at the tap.
    if (!in.basis) {
        pushLog(u"POS: Charge without the order it was decided from"_s, orderLog(QString()));
        co_return AttemptEnd::Nothing;
    }
    qint64 leftToPay = in.basis->left;
    qint64 basisRest = in.basis->restToCharge();
    // The same payment again after an answer that never came, which the server recorded since: the order
    // moved by this very payment, so the gate would stop it; it is settled from the order below (told
    // recorded), never sent again. Only a payment no terminal takes: a card payment found pending there
    // is refused by the gate beside itself, as it should be.
    const bool plainMode = gatewayDecision(state) == GatewayDecision::Unchanged && !in.cashback;
    DoubtFound doubt;
    if (plainMode)
        doubt = co_await paymentInDoubtOnRecord(attemptMap(in, cents));
    if (!*alive || doubt.state == DoubtRead::Unread)
        co_return AttemptEnd::Nothing;
    const bool foundOnRecord = doubt.state == DoubtRead::Recorded;
    if (!in.restOfOrder && !foundOnRecord) {
        const qint64 forOrder = in.cashback ? std::max<qint64>(0, leftToPay) : cents;
        const ChargeGate gate = co_await gateCharge(*in.basis, forOrder);
        if (!*alive)
            co_return AttemptEnd::Nothing;
        if (!gate.passed) {
            m_stoppedOn = gate.read;
            co_return AttemptEnd::Nothing;
        }
        leftToPay = gate.passed->left;
        basisRest = gate.passed->restToCharge();
    }
    // What of the order's rest the charge takes (a cash back's cash is not the order's; a charge past the
    // rest takes the rest): what must still be left beside earlier pending charges once it is recorded.
    const qint64 ofRest =
        std::min(in.cashback ? std::max<qint64>(0, leftToPay) : cents, std::max<qint64>(0, leftToPay));
    qint64 cash = 0;
    if (in.cashback) {
        // The keypad holds the cash to hand back; the card pays it on top of what is left.
        cash = cents;
        if (leftToPay > 0)
            cents += leftToPay;
    }
    QJsonObject map = attemptMap(in, cents);
    const QJsonObject gatewayLog = gatewayLogOf(state, gatewayOpening);
    pushLog(u"POS: Gateway Opening"_s, gatewayLog);

    switch (gatewayDecision(state)) {
    case GatewayDecision::Unchanged:
        break;
    case GatewayDecision::Nepting:
        markNeptingPayment(map, in.cardPrint);
        break;
    case GatewayDecision::ServerTerminal:
        markServerTerminalPayment(map);
        break;
    case GatewayDecision::Login: {
        const bool loggedIn = co_await loginOnDemand(alive);
        if (!*alive)
            co_return AttemptEnd::Nothing;
        if (loggedIn) {
            markNeptingPayment(map, in.cardPrint);
        } else {
            markLoginFailed(map, in.cardPrint);
            if (m_ui.terminalDisconnected)
                co_await m_ui.terminalDisconnected();
            if (!*alive)
                co_return AttemptEnd::Nothing;
        }
        break;
    }
    }

    // The order the payment is posted to: the page may be left, and another order made current, while
    // the post is under way.
    const QString orderId = currentOrderId();
    std::optional<QJsonValue> answer;
    if (foundOnRecord) {
        map = doubt.posted;
        answer = co_await paymentFoundOnRecord(doubt, true);
    } else {
        answer = co_await addPaymentToOrder(map);
    }
    if (!ServerAnswer(answer).accepted()) {
        if (answer)
            alertBanner(ServerAnswer(answer).error(), banner_colors::red);
        co_return AttemptEnd::Refused;
    }
    const QString paymentId = getInString(*answer, u"payment._id");
    const PaymentRoad road = paymentRoadFor(map);
    if (road != PaymentRoad::Plain) {
        // Another till (or this one, earlier) may be charging the same rest: only the charge the server
        // recorded first goes to a terminal.
        const std::optional<RestWithdrawal> withdrawn = co_await restTakenBefore(orderId, paymentId, ofRest);
        if (withdrawn) {
            pushLog(u"POS: Card payment of the rest withdrawn"_s,
                    keyed(u"paymentId"_s, paymentId, u"reason"_s, withdrawn->reason));
            if (!withdrawn->banner.isEmpty())
                alertBanner(withdrawn->banner, banner_colors::red);
            co_await updatePaymentOfOrder(orderId, paymentId, channelFailureUpdate(withdrawn->reason));
            co_return AttemptEnd::Failed;
        }
    }
    if (!*alive && road != PaymentRoad::Plain) {
        // The page went while the payment was being recorded: no terminal is asked for a payment that
        // nobody waits for, and it fails on record with the reason, as one no terminal took. Nothing of
        // this attempt is touched any more.
        pushLog(u"POS: Terminal payment left before the terminal was asked"_s, keyed(u"paymentId"_s, paymentId));
        co_await updatePaymentOfOrder(
            orderId, paymentId, channelFailureUpdate(u"the payment page was left before the terminal was asked"_s));
        co_return AttemptEnd::Failed;
    }
    switch (road) {
    case PaymentRoad::Plain: {
        if (in.cashback && map.value(u"status"_s) == u"captured"_s)
            co_await recordCashbackDebit(paymentId, cash);
        // Another till may have taken the rest a moment before: said before the payment is told paid.
        if (!in.cashback && !foundOnRecord && map.value(u"status"_s) == u"captured"_s)
            co_await tellExcessTakenBefore(orderId, paymentId, basisRest);
        if (*alive && onPaid)
            onPaid(map);
        co_return map.value(u"status"_s) == u"failed"_s ? AttemptEnd::Failed : AttemptEnd::Paid;
    }
    case PaymentRoad::Nepting: {
        map.insert(u"_id"_s, paymentId);
        if (in.cashback)
            map.insert(kCashbackCash, QString::number(cash));
        const AttemptEnd end = co_await neptingRoad(map, orderId, in, cents, onPaid, alive);
        co_return end;
    }
    case PaymentRoad::ServerTerminal: {
        map.insert(u"_id"_s, paymentId);
        const AttemptEnd end =
            co_await serverTerminalRoad(map, orderId, state.serverTerminal, in.directMode, cash, onPaid, alive);
        co_return end;
    }
    }
    co_return AttemptEnd::Nothing;
}

QCoro::Task<bool> PaymentAttempt::loginOnDemand(std::shared_ptr<bool> alive)
{
    const QString merchantCode = jsonToText(configBox().get(u"MERCHANT_CODE"_s));
    const QString initType = jsonToText(configBox().get(u"terminalInitType"_s));
    const QJsonValue ip = configBox().get(u"terminalIp"_s);
    const std::optional<QString> terminalIp = ip.isString() ? std::optional<QString>(ip.toString()) : std::nullopt;
    try {
        co_await nepting_channel::login(merchantCode, initType, terminalIp);
    } catch (const std::exception& e) {
        pushLog(u"POS: Terminal login failed"_s, keyed(u"error"_s, QString::fromUtf8(e.what())));
        co_return false;
    }
    if (!*alive)
        co_return false;
    QDateTime deadline = appclock::now().addMSecs(terminalTimings().loginLimit.count());
    while (!m_loginAnswered) {
        const bool awake = co_await appclock::sleepFor(terminalTimings().loginCheck, this);
        if (!awake || !*alive)
            co_return false;
        if (m_loginAnswered || appclock::now() < deadline)
            continue;
        bool keep = false;
        if (m_ui.keepWaiting)
            keep = co_await m_ui.keepWaiting(TerminalWait::Login);
        if (!*alive)
            co_return false;
        if (m_loginAnswered)
            break;
        if (!keep) {
            pushLog(u"POS: Terminal login not answered"_s);
            co_return false;
        }
        deadline = appclock::now().addMSecs(terminalTimings().loginLimit.count());
    }
    const std::optional<QString> token = isNeptingLoggedIn();
    co_return token && !token->isEmpty();
}

QCoro::Task<AttemptEnd> PaymentAttempt::neptingRoad(QJsonObject posted, QString orderId, PaymentAttemptInputs in,
                                                    qint64 cents, std::function<void(QJsonObject)> onPaid,
                                                    std::shared_ptr<bool> alive)
{
    const Payment payment(posted);
    const QString paymentId = payment.id;
    const FollowedCardPayment followed(paymentId);
    QJsonObject data = posted;
    data.insert(u"order"_s, orderBox().get(u"order"_s));
    // When it was sent, for the start to forget a sale the terminal can no longer answer; read by
    // nothing else.
    data.insert(u"sentAt"_s, double(appclock::now().toMSecsSinceEpoch()));
    neptingBox().put(kLastTransactionData, data);
    if (!in.directMode && m_ui.openWaiting) {
        m_waitingOpen = true;
        m_ui.openWaiting(in.cashback, std::nullopt);
    }
    m_paymentId = paymentId;
    pushLog(u"DEBUG-POS: BEFORE START FIND LAST TRANSACTION"_s, orderLog(paymentId));

    const NeptingTransactionArgs args =
        transactionArgsFor(isNeptingLoggedIn().value_or(QString()), jsonToText(configBox().get(u"MERCHANT_CODE"_s)),
                           paymentId, in.cardPrint, cents, payment.mode);
    QJsonObject invokeLog = orderLog(paymentId);
    invokeLog.insert(u"transactionOptions"_s, loggedTransactionOptions(args));
    pushLog(u"DEBUG-POS: INVOK NEPTING CHANNEL"_s, invokeLog);

    QString channelError;
    if (!claimTerminalCall(paymentId)) {
        channelError = u"the terminal was already asked to take this payment"_s;
    } else {
        try {
            co_await nepting_channel::transaction(args);
        } catch (const std::exception& e) {
            channelError = QString::fromUtf8(e.what());
        }
    }
    if (!channelError.isEmpty()) {
        // No terminal took the payment: it fails on record, with the reason, and nothing waits for it.
        if (*alive) {
            closeWaiting();
            m_paymentId.clear();
        }
        neptingBox().remove(kLastTransactionData);
        pushLog(u"POS: Terminal channel failed"_s, keyed(u"paymentId"_s, paymentId, u"error"_s, channelError));
        co_await updatePaymentOfOrder(orderId, paymentId, channelFailureUpdate(channelError));
        co_return AttemptEnd::Failed;
    }
    if (!*alive)
        co_return AttemptEnd::FinishedLater;

    QDateTime deadline = appclock::now().addMSecs(terminalTimings().resultLimit.count());
    bool foreignLogged = false;
    QJsonObject result;
    for (;;) {
        const bool awake = co_await appclock::sleepFor(terminalTimings().poll, this);
        if (!awake || !*alive)
            co_return AttemptEnd::FinishedLater;
        pushLog(u"DEBUG-POS: FIND LAST TRANSACTION"_s, orderLog(paymentId));
        const QJsonValue stored = neptingBox().get(kLastTransaction);
        if (stored.isObject() && resultNamesPayment(stored.toObject(), paymentId)) {
            result = stored.toObject();
            break;
        }
        if (stored.isObject() && !foreignLogged) {
            // Another payment's result: it stays for the warning dialog.
            foreignLogged = true;
            pushLog(u"POS: Terminal result of another payment left stored"_s,
                    keyed(u"paymentId"_s, paymentId, u"named"_s, terminalResultPaymentId(stored.toObject())));
        }
        if (appclock::now() < deadline)
            continue;
        bool keep = false;
        if (m_ui.keepWaiting)
            keep = co_await m_ui.keepWaiting(TerminalWait::Result);
        if (!*alive)
            co_return AttemptEnd::FinishedLater;
        if (!keep) {
            pushLog(u"POS: Terminal payment left pending"_s, orderLog(paymentId));
            closeWaiting();
            m_paymentId.clear();
            co_return AttemptEnd::FinishedLater;
        }
        deadline = appclock::now().addMSecs(terminalTimings().resultLimit.count());
    }

    pushLog(u"DEBUG-POS: STOP FIND LAST TRANSACTION"_s, orderLog(paymentId));
    std::optional<QJsonValue> answer;
    TerminalReconciliation rec;
    try {
        rec = reconcileTerminalResult(result, neptingBox().get(kLastTransactionData).toObject());
        answer = co_await settleTerminalResult(result, neptingBox().get(kLastTransactionData).toObject(), in.typedText);
    } catch (const std::exception& e) {
        QJsonObject failure = orderLog(paymentId);
        failure.insert(u"error"_s, QString::fromUtf8(e.what()));
        pushLog(u"DEBUG-POS: ERROR FIND LAST TRANSACTION"_s, failure);
        co_return AttemptEnd::Failed;
    }
    if (!*alive)
        co_return ServerAnswer(answer).accepted() ? AttemptEnd::Paid : AttemptEnd::Failed;
    closeWaiting();
    if (ServerAnswer(answer).accepted()) {
        m_paymentId.clear();
        if (onPaid)
            onPaid(paidPayload(rec, result));
        co_return rec.body.value(u"status"_s) == u"failed"_s ? AttemptEnd::Failed : AttemptEnd::Paid;
    }
    if (!ServerAnswer(answer).arrived()) {
        // The terminal answered, but its result never reached the server: the payment stays pending
        // on record, its result stays stored for the warning dialog, and what it became is to check
        // (a card the terminal charged must not be told as failed and charged again). Staff are not
        // told the terminal gave no answer: its slip has one.
        m_paymentId.clear();
        pushLog(u"POS: Terminal outcome unknown"_s, keyed(u"paymentId"_s, paymentId, u"amount"_s, moneyText(cents)));
        co_await processDialogPaymentStatus(false, saleNotRecordedMessage(cents));
        co_return AttemptEnd::Unknown;
    }
    const QString settled = rec.body.value(u"status"_s).toString();
    if (const std::optional<ChargeNotOnRecord> gone = storedChargeNotOnRecord(); gone && gone->paymentId == paymentId) {
        // The terminal took the card, but the payment it was taken for is no longer on record (removed
        // meanwhile): the money is on no record, which is no failure of the card. Its result stays
        // stored, marked so, its order's screens say it is to check, and staff are told to check before
        // charging again.
        m_paymentId.clear();
        co_await tellChargeNotOnRecord(*gone);
        co_return AttemptEnd::Unknown;
    }
    if (settled == u"captured"_s || settled == u"charged"_s) {
        // The terminal took the card and the server would not record it so: the payment stays pending
        // with the result stored, and the card taken is to check, never told as a failure.
        m_paymentId.clear();
        pushLog(u"POS: Terminal result not recorded"_s,
                keyed(u"paymentId"_s, paymentId, u"error"_s, ServerAnswer(answer).error()));
        co_await processDialogPaymentStatus(false, saleNotRecordedMessage(cents));
        co_return AttemptEnd::Unknown;
    }
    co_await processDialogPaymentStatus(false, ServerAnswer(answer).error());
    co_return AttemptEnd::Failed;
}

QCoro::Task<AttemptEnd> PaymentAttempt::serverTerminalRoad(QJsonObject posted, QString orderId, QString terminal,
                                                           bool directMode, qint64 cashbackCents,
                                                           std::function<void(QJsonObject)> onPaid,
                                                           std::shared_ptr<bool> alive)
{
    const QString paymentId = Payment(posted).id;
    // The posted map holds the amount as a decimal text.
    const qint64 cents = centsFromJson(posted.value(u"amount"_s)).value_or(0);
    const FollowedCardPayment followed(paymentId);
    if (!directMode && m_ui.openWaiting) {
        m_waitingOpen = true;
        m_ui.openWaiting(false, handOverWait());
    }
    // A payment already handed to a terminal in this run is not handed again: what that hand-over
    // made of it is not known here.
    TerminalHandOver handOver;
    if (claimTerminalCall(paymentId))
        handOver = co_await sendPaymentToTerminal(paymentId, terminal);
    co_await settleMadeFromRecord(handOver, paymentId);
    if (handOver.outcome == TerminalOutcome::Made) {
        const QJsonObject made = handOver.answer.toObject().value(u"payment"_s).toObject();
        // The card took the cash handed back on top of what was owed: the cash leaves the drawer on
        // record before the after-payment job weighs what is left to pay. Its own announcement is
        // left out: the job below runs once, for the card payment.
        if (cashbackCents > 0 && serverTerminalCaptured(made))
            co_await recordCashbackDebit(paymentId, cashbackCents, false);
        co_await refetchAndAnnounce();
        co_await queueServerTerminalReceipts(paymentId, handOver.answer.toObject());
        if (*alive)
            closeWaiting();
        // A callback of its own statement: GCC 12 destroys a closure made inside a co_await expression twice.
        std::function<void()> paid = [alive, onPaid, made] {
            if (*alive && onPaid)
                onPaid(made);
        };
        co_await processActionAfterOrderPaid(made, std::move(paid));
        co_return AttemptEnd::Paid;
    }
    if (*alive)
        closeWaiting();
    // The server said the hand-over was not made: nothing waits for the payment any more, so it fails
    // on record (unless the server already recorded it so) and no longer holds back the rest. Without
    // an answer the terminal may still take the card: the payment stays pending, to be checked.
    if (handOver.outcome == TerminalOutcome::Refused && !handOver.recordedFailed() && !paymentId.isEmpty()) {
        const QString reason =
            handOver.error.isEmpty() ? u"the server did not hand the payment to its terminal"_s : handOver.error;
        co_await updatePaymentOfOrder(orderId, paymentId, channelFailureUpdate(reason));
    }
    // The list behind the message shows the payment as it now stands.
    co_await refetchAndAnnounce();
    co_await tellTerminalOutcome(TerminalAct::Sale, handOver.outcome, cents, paymentId);
    co_return handOver.outcome == TerminalOutcome::Refused ? AttemptEnd::Failed : AttemptEnd::Unknown;
}
