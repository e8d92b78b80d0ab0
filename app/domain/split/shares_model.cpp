#include "domain/split/shares_model.h"

#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/order_money.h"
#include "domain/payment/shown_money.h"
#include "domain/planning/booking_record.h"

#include <cmath>

using namespace Qt::StringLiterals;

qint64 estimateShare(qint64 base, qint64 count)
{
    if (count == 0)
        return base;
    // Integer floor division, toward minus infinity like the real-number floor.
    qint64 q = base / count;
    if ((base % count != 0) && ((base < 0) != (count < 0)))
        --q;
    return q;
}

QList<qint64> splitShares(qint64 base, qint64 count)
{
    QList<qint64> shares;
    if (count <= 0)
        return shares;
    const qint64 share = estimateShare(base, count);
    shares.reserve(count);
    for (qint64 i = 0; i + 1 < count; ++i)
        shares.append(share);
    shares.append(base - (count - 1) * share);
    return shares;
}

// ---- SharesModel ----

namespace {

// The order's total as the order screens read it: nothing owed without an order, unknown when it is
// not whole cents.
std::optional<qint64> shownAmountCharged()
{
    const QJsonObject order = orderBox().get(u"order"_s).toObject();
    if (order.isEmpty())
        return 0;
    return wholeCentsOf(order.value(u"amount_charged"_s));
}

// The rest a share may charge, unknown when the order's money cannot be read as the acts read it.
std::optional<qint64> shownRestToCharge()
{
    const std::optional<OrderMoney> money = readableShownMoney();
    if (!money)
        return std::nullopt;
    return money->restToCharge();
}

} // namespace

SharesModel::SharesModel(QObject* parent) : QObject(parent)
{
    const QJsonValue order = orderBox().get(u"order"_s);
    m_totalPlayers = bookingPlayers(getIn(order, u"room_players", QJsonValue()));
    m_currentShares = QString::number(m_totalPlayers);
    m_amountCharged = shownAmountCharged();
    m_leftToPay = shownRestToCharge();
    eventBus().subscribe<PaymentAdd>(this, [this](const PaymentAdd&) { refresh(); });
    // Every read of the order, not only this till's payments: a cash payment or another till's
    // payment fires no PaymentAdd here.
    connect(&paymentBox(), &Box::changed, this, &SharesModel::followBoxes);
    connect(&orderBox(), &Box::changed, this, &SharesModel::followBoxes);
    if (m_leftToPay.value_or(0) > 0)
        m_mode = u"leftToPay"_s;
    recompute();
}

QString SharesModel::sharesAmountFormatted() const { return formatCentsOrDash(m_sharesAmount); }

std::optional<qint64> SharesModel::base() const { return m_mode == u"leftToPay"_s ? m_leftToPay : m_amountCharged; }

QString SharesModel::buttonText() const { return m_currentShares + u" x "_s + sharesAmountFormatted(); }

void SharesModel::setCalculationMode(const QString& mode)
{
    if (mode != u"total"_s && mode != u"leftToPay"_s)
        return;
    m_mode = mode;
    recompute();
}

void SharesModel::pressDigit(int digit)
{
    if (digit < 0 || digit > 9)
        return;
    if (m_currentShares == u"0"_s)
        m_currentShares.clear();
    const QString typed = m_currentShares + QString::number(digit);
    bool ok = false;
    const qint64 value = typed.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<int>::max())
        return; // past the integer range: the key is ignored
    m_currentShares = typed;
    m_totalPlayers = value;
    recompute();
}

void SharesModel::clear()
{
    m_currentShares = u"0"_s;
    m_totalPlayers = 0;
    recompute();
}

std::optional<QList<qint64>> SharesModel::validate()
{
    const std::optional<qint64> shared = base();
    if (m_totalPlayers <= 0 || !shared)
        return std::nullopt;
    const QList<qint64> shares = splitShares(*shared, m_totalPlayers);
    Q_EMIT sharesComputed(shares);
    return shares;
}

void SharesModel::followBoxes()
{
    if (shownRestToCharge() != m_leftToPay || shownAmountCharged() != m_amountCharged)
        refresh();
}

void SharesModel::refresh()
{
    m_leftToPay = shownRestToCharge();
    m_amountCharged = shownAmountCharged();
    recompute();
}

void SharesModel::recompute()
{
    const std::optional<qint64> shared = base();
    m_sharesAmount = shared ? std::optional(estimateShare(*shared, m_totalPlayers)) : std::nullopt;
    Q_EMIT changed();
}

// ---- SharesDrawerModel ----

SharesDrawerModel::SharesDrawerModel(const QList<qint64>& shares, QObject* parent)
    : QObject(parent), m_amounts(shares), m_paid(shares.size(), false)
{
    resetSelection();
}

qint64 SharesDrawerModel::selectedAmount() const
{
    qint64 sum = 0;
    for (const int position : m_selected)
        sum += m_amounts.value(position);
    return sum;
}

bool SharesDrawerModel::allPaid() const { return firstUnpaid() < 0; }

QString SharesDrawerModel::buttonText() const
{
    return allPaid() ? i18n(u"payment.all_shares_paid"_s) : formatCents(selectedAmount());
}

SharesDrawerModel::~SharesDrawerModel() = default;

void SharesDrawerModel::backToCapture()
{
    m_step = u"capture"_s;
    m_handed.reset();
    m_part.reset();
    Q_EMIT changed();
}

void SharesDrawerModel::setSelectedPayments(int position)
{
    if (position < 0 || position >= count() || m_paid[position])
        return;
    if (m_selected.contains(position))
        m_selected.removeOne(position);
    else
        m_selected.append(position);
    if (m_selected.isEmpty())
        resetSelection();
    if (m_handed) {
        // The open panel took the amount of the former selection: it must not pay for this one.
        m_handed.reset();
        Q_EMIT handOverWithdrawn();
    }
    Q_EMIT changed();
}

std::optional<ToolPayment> SharesDrawerModel::handOver()
{
    const qint64 amount = selectedAmount();
    if (m_selected.isEmpty() || amount <= 0 || !handOverRefusal().isEmpty())
        return std::nullopt;
    m_handed = m_selected;
    QStringList positions;
    for (const int position : std::as_const(m_selected))
        positions.append(QString::number(position));
    m_part.reset();
    m_part = std::make_unique<PaymentPart>(currentOrderId(), u"shares:"_s + positions.join(u','));
    m_step = u"payment"_s;
    Q_EMIT changed();
    return ToolPayment{amount, {}, m_basis};
}

QString SharesDrawerModel::handOverRefusal() const
{
    if (!m_basis || m_selected.isEmpty())
        return {};
    return toolRefusal(selectedAmount(), *m_basis);
}

void SharesDrawerModel::followOrder(const OrderMoney& money)
{
    if (!m_basis) {
        // The shares are as computed: what the order holds when the drawer opens marks none of them.
        m_basis = money;
        Q_EMIT changed();
        return;
    }
    if (*m_basis == money)
        return;
    const bool wasAllPaid = allPaid();
    const qint64 taken = m_basis->left - money.left;
    m_basis = money;
    // The shares and the selection first: a host told of the withdrawal hands the selection over again.
    if (mend(taken, money.left))
        reorder();
    if (m_handed) {
        // The open panel took its amount from the former money: it must not charge it now.
        m_handed.reset();
        m_step = u"capture"_s;
        Q_EMIT handOverWithdrawn();
    }
    Q_EMIT changed();
    if (!wasAllPaid && allPaid())
        Q_EMIT allPaidReached();
}

void SharesDrawerModel::complete(const QJsonObject& payment, const std::optional<OrderMoney>& now)
{
    if (!m_handed) {
        // A completion of a withdrawn panel marks nothing; the order it changed is still followed.
        if (now)
            followOrder(*now);
        return;
    }
    const bool paid = !isFailedPayment(payment);
    qint64 handedAmount = 0;
    for (const int position : std::as_const(*m_handed)) {
        if (position >= 0 && position < count()) {
            m_paid[position] = paid;
            handedAmount += m_amounts[position];
        }
    }
    m_handed.reset();
    if (now) {
        // What the order shows taken besides the shares paid here: another till's payment, or the
        // difference when the cashier charged other than the shares.
        if (m_basis)
            mend(m_basis->left - now->left - (paid ? handedAmount : 0), now->left);
        m_basis = *now;
    }
    const bool everyPaid = allPaid();
    reorder();
    m_step = u"capture"_s;
    Q_EMIT changed();
    if (everyPaid)
        Q_EMIT allPaidReached();
}

QList<int> SharesDrawerModel::unpaidShares(qint64& sum) const
{
    QList<int> unpaid;
    sum = 0;
    for (int i = 0; i < count(); ++i) {
        if (!m_paid[i]) {
            unpaid.append(i);
            sum += m_amounts[i];
        }
    }
    return unpaid;
}

bool SharesDrawerModel::mend(qint64 taken, qint64 left)
{
    qint64 sum = 0;
    const QList<int> unpaid = unpaidShares(sum);
    if (unpaid.isEmpty())
        return false;
    if (left <= 0) {
        // Nothing left to pay: no share may be paid any more.
        for (const int position : std::as_const(unpaid))
            m_paid[position] = true;
        return true;
    }
    if (taken == 0)
        return false;
    bool changed = applyRest(sum - taken);
    // No share passes what is left to pay.
    for (const int position : std::as_const(unpaid)) {
        if (!m_paid[position] && m_amounts[position] > left) {
            m_amounts[position] = left;
            changed = true;
        }
    }
    return changed;
}

bool SharesDrawerModel::applyRest(qint64 target)
{
    qint64 sum = 0;
    QList<int> unpaid = unpaidShares(sum);
    if (unpaid.isEmpty())
        return false;
    if (target <= 0) {
        // The money taken covers every share.
        for (const int position : std::as_const(unpaid))
            m_paid[position] = true;
        return true;
    }
    bool changed = false;
    auto settleFirst = [&] {
        m_paid[unpaid.first()] = true;
        sum -= m_amounts[unpaid.first()];
        unpaid.removeFirst();
        changed = true;
    };
    // Money taken meanwhile pays the first shares it covers in full.
    while (unpaid.size() > 1 && sum - target > 0 && m_amounts[unpaid.first()] <= sum - target)
        settleFirst();
    // The last share takes the rest; the others never add up to all of it.
    while (unpaid.size() > 1 && sum - m_amounts[unpaid.last()] >= target)
        settleFirst();
    const qint64 last = target - (sum - m_amounts[unpaid.last()]);
    if (m_amounts[unpaid.last()] != last) {
        m_amounts[unpaid.last()] = last;
        changed = true;
    }
    return changed;
}

void SharesDrawerModel::reorder()
{
    QList<qint64> amounts;
    QList<bool> marks;
    for (const bool wanted : {false, true}) {
        for (int i = 0; i < count(); ++i) {
            if (m_paid[i] == wanted) {
                amounts.append(m_amounts[i]);
                marks.append(m_paid[i]);
            }
        }
    }
    m_amounts = amounts;
    m_paid = marks;
    resetSelection();
}

int SharesDrawerModel::firstUnpaid() const { return int(m_paid.indexOf(false)); }

void SharesDrawerModel::resetSelection()
{
    m_selected.clear();
    if (const int first = firstUnpaid(); first >= 0)
        m_selected.append(first);
}
