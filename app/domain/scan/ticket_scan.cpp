#include "domain/scan/ticket_scan.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/routing/routes.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/flows/ticket.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"
#include "domain/settings.h"

#include <QPointer>

#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

bool hasValue(const QJsonValue& value) { return !value.isNull() && !value.isUndefined(); }

QJsonObject mapOf(const QJsonObject& record, const QString& key)
{
    const QJsonValue value = record.value(key);
    return value.isObject() ? value.toObject() : QJsonObject();
}

QString paris(const QDateTime& when, const QString& pattern)
{
    return appLocale().toString(when.toTimeZone(parisZone()), pattern);
}

const QString kEntryPattern = u"dddd d MMMM 'à' HH:mm"_s;

} // namespace

bool ticketHasUsesLeft(const QJsonValue& record)
{
    const QJsonValue max = record.toObject().value(u"max_redemptions");
    const double allowed = hasValue(max) ? numberOf(max).value_or(1) : 1;
    if (allowed == 0)
        return true;
    const double used = numberOf(record.toObject().value(u"times_redeemed")).value_or(0);
    return used < allowed;
}

TicketAvailability ticketAvailability(const QJsonObject& ticket, const QJsonValue& order, const QDateTime& now)
{
    if (!ticketHasUsesLeft(ticket))
        return {false, u"ticket.already_used"_s};
    const QJsonValue status = order.toObject().value(u"status");
    const QString orderStatus = status.isString() && !status.toString().isEmpty() ? status.toString() : u"on-hold"_s;
    if (orderStatus != u"completed")
        return {false, u"order.warning_not_paid"_s};
    const bool booking = hasValue(ticket.value(u"booking")) && ticket.value(u"booking") != emptyJsonText();
    if (booking) {
        // A booking holds for the whole of its play date, as the venue's calendar counts days.
        const std::optional<QDateTime> playDate = instantOf(order.toObject().value(u"play_date"));
        const QDate today = now.toTimeZone(parisZone()).date();
        if (!playDate || playDate->toTimeZone(parisZone()).date() != today)
            return {false, u"ticket.warning_before_date"_s};
        return {};
    }
    const std::optional<QDateTime> end = instantOf(ticket.value(u"end"));
    if (end && now > *end)
        return {false, u"ticket.expired"_s};
    const std::optional<QDateTime> start = instantOf(ticket.value(u"start"));
    if (start && now < *start)
        return {false, u"ticket.invalid"_s};
    return {};
}

TicketExit ticketExitRule(const QJsonObject& ticket, const QDateTime& now)
{
    TicketExit exit;
    const QJsonValue id = ticket.value(u"last_event_ticket_redeemed");
    exit.lastEntryId = hasValue(id) && id != emptyJsonText() ? id : QJsonValue(QJsonValue::Null);
    const QJsonObject room = mapOf(ticket, u"room"_s);
    const QJsonObject product = mapOf(ticket, u"product"_s);
    const bool hasRoom = !room.isEmpty();
    exit.hasDuration = flagOf((hasRoom ? room : product).value(u"ticket_has_duration"), false);
    const auto minimumOf = [](const QJsonObject& record) {
        return numberOf(record.value(u"ticket_min_exit_duration"));
    };
    exit.minimumMinutes = int(minimumOf(room).value_or(minimumOf(product).value_or(30)));
    if (exit.lastEntryId.isNull() || !exit.hasDuration)
        return exit;
    exit.lastEntry = getLastEventTicketRedeemed(ticket, exit.lastEntryId);
    if (!exit.lastEntry)
        return exit;
    const std::optional<QDateTime> entered = instantOf(exit.lastEntry->value(u"start"));
    if (!entered)
        return exit;
    exit.exitAllowed = now > entered->addSecs(qint64(exit.minimumMinutes) * 60);
    const double duration = numberOf(ticket.value(u"ticket_duration")).value_or(0);
    if (duration > 0)
        exit.estimatedExit = entered->toTimeZone(parisZone()).addSecs(qint64(duration) * 60);
    return exit;
}

std::vector<TicketButton> ticketScanButtons(bool available, bool exitMode, bool multiple, Layout layout)
{
    if (!available && !exitMode)
        return {};
    const QString one = exitMode ? u"ticket.close_one"_s : u"ticket.validate_one"_s;
    const QString many = exitMode ? u"ticket.close_many"_s : u"ticket.validate_many"_s;
    const bool large = layout == Layout::Large;
    if (!multiple)
        return {TicketButton{false, exitMode, one, true, large}};
    return {TicketButton{false, exitMode, one, false, false}, TicketButton{true, exitMode, many, true, large}};
}

TicketAmountBar ticketAmountBar(const QJsonObject& order)
{
    if (centsOf(order.value(u"leftToPay"), 0) > 0)
        return TicketAmountBar::Due;
    return order.value(u"lines").toArray().isEmpty() ? TicketAmountBar::NothingDue : TicketAmountBar::Completed;
}

QCoro::Task<void> runTicketScanAnswer(TicketScanAnswer answer)
{
    if (answer.kind == TicketScanAnswer::Kind::Record) {
        co_await processTicketsRedeemed(answer.ticket, answer.orderTickets, answer.all, answer.exit);
        co_return;
    }
    const std::optional<QJsonObject> order = co_await fetchOrder(answer.orderId);
    // A fetch that brought no order leaves the current order as it was: nothing to open.
    if (!order)
        co_return;
    if (answer.kind == TicketScanAnswer::Kind::OpenOrder) {
        co_await reloadProductsStock();
        uiServices().navigate(routes::order);
    } else {
        uiServices().navigate(routes::orderPayments);
    }
}

DialogTicketScanState::DialogTicketScanState(QJsonObject ticket, QJsonValue order, Layout layout, QObject* parent)
    : QObject(parent), m_ticket(std::move(ticket)), m_orderRef(std::move(order)), m_layout(layout),
      m_today(appclock::now())
{
    m_availability = ticketAvailability(m_ticket, m_orderRef, m_today);
    m_exit = ticketExitRule(m_ticket, m_today);
    m_multiple = settings::multipleTicketsValidation();
    const bool booking = hasValue(m_ticket.value(u"booking")) && m_ticket.value(u"booking") != emptyJsonText();
    m_ticketDate = booking ? instantOf(m_orderRef.toObject().value(u"play_date")) : instantOf(m_ticket.value(u"end"));
    m_ticketStartDate = instantOf(m_ticket.value(u"start"));
}

QString DialogTicketScanState::orderId() const { return jsonToText(getIn(m_orderRef, u"_id")); }

QString DialogTicketScanState::availabilityMessage() const
{
    return m_availability.available ? QString() : i18n(m_availability.messageKey);
}

std::vector<TicketButton> DialogTicketScanState::buttons() const
{
    return ticketScanButtons(ticketIsAvailable(), exitMode(), m_multiple, m_layout);
}

QString DialogTicketScanState::title() const
{
    return i18n(u"ticket.ticket_number"_s, {{u"reference"_s, jsonToText(getIn(m_ticket, u"reference"))}});
}

QString DialogTicketScanState::usageText() const
{
    const auto part = [this](const char16_t* key) {
        const QJsonValue value = m_ticket.value(QString::fromUtf16(key));
        return hasValue(value) ? jsonToText(value) : QString();
    };
    return part(u"times_redeemed") + u" / "_s + part(u"max_redemptions");
}

QString DialogTicketScanState::lastRedeemedText() const
{
    const std::optional<QDateTime> at = instantOf(m_ticket.value(u"last_redeemed"));
    if (!at)
        return {};
    return formatSkeleton(*at, u"yMd") + u' ' + formatSkeleton(*at, u"jm");
}

bool DialogTicketScanState::showsEntryLine() const { return m_exit.hasDuration && !m_exit.lastEntryId.isNull(); }

QString DialogTicketScanState::entryLine() const
{
    return getLastEventTicketRedeemedTitle(m_ticket, m_exit.lastEntryId);
}

QString DialogTicketScanState::estimatedExitLine() const
{
    if (m_layout != Layout::Large || !m_exit.estimatedExit)
        return {};
    return i18n(u"ticket.estimated_exit"_s, {{u"date"_s, paris(*m_exit.estimatedExit, kEntryPattern)}});
}

int DialogTicketScanState::ticketDuration() const
{
    return int(numberOf(m_ticket.value(u"ticket_duration")).value_or(0));
}

std::vector<DialogTicketScanState::Detail> DialogTicketScanState::details() const
{
    std::vector<Detail> out;
    const QJsonObject room = mapOf(m_ticket, u"room"_s);
    const QJsonObject product = mapOf(m_ticket, u"product"_s);
    if (!room.isEmpty())
        out.push_back({u"ticket.room"_s, jsonToText(getIn(room, u"name"))});
    else if (!product.isEmpty())
        out.push_back({u"ticket.product"_s, jsonToText(getIn(product, u"name"))});
    const QJsonObject category = mapOf(m_ticket, u"category"_s);
    if (!category.isEmpty())
        out.push_back({u"ticket.price_category"_s, jsonToText(getIn(category, u"name"))});
    const QJsonObject customer = mapOf(m_ticket, u"customer_category"_s);
    if (!customer.isEmpty())
        out.push_back({u"ticket.customer_category"_s, jsonToText(getIn(customer, u"name"))});
    return out;
}

void DialogTicketScanState::loadOrder()
{
    const LoadTag::Tag generation = m_generation.next();
    QPointer<DialogTicketScanState> self(this);
    fireAndForget(
        [](QPointer<DialogTicketScanState> self, QString id, quint64 generation) -> QCoro::Task<void> {
            const std::optional<QJsonObject> order = co_await fetchOrder(id, false);
            // An older fetch answering late is dropped; a failed one leaves the last order shown.
            if (!self || !self->m_generation.isCurrent(generation) || !order)
                co_return;
            self->applyOrder(*order);
        }(self, orderId(), generation),
        "ticket scan order");
}

void DialogTicketScanState::applyOrder(const QJsonObject& order)
{
    m_order = order;
    m_orderTickets = order.value(u"tickets").toArray();
    Q_EMIT changed();
}

TicketScanAnswer DialogTicketScanState::recordAnswer(bool all) const
{
    TicketScanAnswer answer;
    answer.kind = TicketScanAnswer::Kind::Record;
    answer.all = all;
    answer.exit = exitMode();
    answer.ticket = m_ticket;
    answer.orderTickets = m_orderTickets;
    answer.orderId = orderId();
    return answer;
}

TicketScanAnswer DialogTicketScanState::openAnswer(TicketScanAnswer::Kind kind) const
{
    TicketScanAnswer answer;
    answer.kind = kind;
    answer.ticket = m_ticket;
    answer.orderId = orderId();
    return answer;
}
