#include "domain/documents/line_tickets.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_lines.h"
#include "domain/settings.h"

#include <QPointer>
#include <QSet>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

qint64 count(const QJsonObject& ticket, const QString& key) { return countOf(ticket.value(key), 0); }

QString textOf(const QJsonValue& value) { return value.isString() ? value.toString() : QString(); }

QDate parisDayOr(const QString& text, QDate fallback)
{
    const QDateTime when = instantOf(text).value_or(QDateTime());
    return when.isValid() ? when.date() : fallback;
}

} // namespace

namespace line_tickets {

QJsonArray gather(const QJsonObject& order, const QJsonObject& line)
{
    const QJsonValue events = order.value(u"events"_s);
    QJsonArray out;
    QSet<QString> seen;
    const auto add = [&](const QJsonValue& lineId) {
        for (const QJsonValue& value : getTickets(events, lineId)) {
            const QString id = jsonToText(value.toObject().value(u"_id"_s));
            if (seen.contains(id))
                continue;
            seen.insert(id);
            out.append(value);
        }
    };
    add(line.value(u"_id"_s));
    for (const QJsonValue& sub : line.value(u"sub_lines"_s).toArray())
        add(sub.toObject().value(u"_id"_s));
    return out;
}

bool hasRedemptionsLeft(const QJsonObject& ticket)
{
    return count(ticket, u"times_redeemed"_s) < count(ticket, u"max_redemptions"_s);
}

bool allValidated(const QJsonArray& tickets)
{
    return std::none_of(tickets.begin(), tickets.end(),
                        [](const QJsonValue& t) { return hasRedemptionsLeft(t.toObject()); });
}

QJsonArray ids(const QJsonArray& tickets)
{
    QJsonArray out;
    for (const QJsonValue& t : tickets)
        out.append(t.toObject().value(u"_id"_s));
    return out;
}

QJsonArray idsLeft(const QJsonArray& tickets)
{
    QJsonArray out;
    for (const QJsonValue& t : tickets)
        if (hasRedemptionsLeft(t.toObject()))
            out.append(t.toObject().value(u"_id"_s));
    return out;
}

RowText rowText(const QJsonObject& ticket)
{
    RowText row;
    row.reference = jsonToText(ticket.value(u"reference"_s));
    // A ticket without "times_redeemed" counts as never used, as every other reading of it does.
    const qint64 times = count(ticket, u"times_redeemed"_s);
    row.used = times > 0;
    if (row.used) {
        QString text = i18n(u"ticket.used"_s);
        const QDateTime last = instantOf(ticket.value(u"last_redeemed"_s)).value_or(QDateTime());
        if (last.isValid())
            text += u' ' + i18n(u"documents.on_date"_s, {{u"date"_s, formatSkeleton(last, u"yMd")}});
        const QJsonValue max = ticket.value(u"max_redemptions"_s);
        const qint64 maximum = max.isUndefined() || max.isNull() ? 1 : count(ticket, u"max_redemptions"_s);
        text += u" (%1 / %2)"_s.arg(times).arg(maximum);
        row.state = text;
    } else {
        row.state = i18n(u"ticket.not_used"_s);
    }
    row.amount = formatCents(std::abs(centsOf(ticket.value(u"amount_charged"_s), 0)));
    return row;
}

QJsonObject datesBody(QDate start, QDate end, const QJsonArray& tickets)
{
    return QJsonObject{{u"start"_s, start.toString(u"yyyy-MM-dd"_s)},
                       {u"end"_s, end.toString(u"yyyy-MM-dd"_s)},
                       {u"ticketIds"_s, ids(tickets)}};
}

} // namespace line_tickets

LineTicketsState::LineTicketsState(QJsonObject order, QJsonObject line, const QString& initialTab, QObject* parent)
    : QObject(parent), m_order(std::move(order)), m_line(std::move(line)),
      m_initialTab(initialTab == u"customize" ? DatesTab : ListTab),
      m_multiple(settings::multipleTicketsValidationEnabled()), m_cast(this)
{
    m_tickets = line_tickets::gather(m_order, m_line);
    if (!m_tickets.isEmpty())
        m_selected = jsonToText(m_tickets.first().toObject().value(u"_id"_s));
    readDates();
    const QDate today = appclock::now().toTimeZone(parisZone()).date();
    m_formStart = parisDayOr(m_startedOn, today);
    m_formEnd = parisDayOr(m_endedOn, today);
}

QJsonObject LineTicketsState::selected() const
{
    QJsonObject found;
    for (const QJsonValue& t : m_tickets)
        if (jsonToText(t.toObject().value(u"_id"_s)) == m_selected)
            found = t.toObject();
    return found;
}

bool LineTicketsState::offersValidateMany() const { return m_multiple && !line_tickets::allValidated(m_tickets); }

void LineTicketsState::setFormStart(QDate day)
{
    if (day.isValid() && day != m_formStart) {
        m_formStart = day;
        emit changed();
    }
}

void LineTicketsState::setFormEnd(QDate day)
{
    if (day.isValid() && day != m_formEnd) {
        m_formEnd = day;
        emit changed();
    }
}

bool LineTicketsState::select(const QString& ticketId)
{
    if (ticketId == m_selected)
        return false;
    if (m_cast.active())
        fireAndForget(m_cast.stop(), "stop the ticket on the customer display");
    m_selected = ticketId;
    emit changed();
    emit documentChanged();
    return true;
}

void LineTicketsState::readDates()
{
    const QJsonObject ticket = selected();
    m_startedOn = textOf(ticket.value(u"start"_s));
    m_endedOn = textOf(ticket.value(u"end"_s));
}

void LineTicketsState::refresh(bool dates)
{
    const QJsonValue boxed = orderBox().get(u"order"_s);
    if (boxed.isObject())
        m_order = boxed.toObject();
    m_tickets = line_tickets::gather(m_order, m_line);
    if (dates)
        readDates();
    emit changed();
    emit documentChanged();
}

QCoro::Task<bool> LineTicketsState::send(QString path, QJsonObject body)
{
    QPointer<LineTicketsState> self(this);
    m_busy = true;
    emit changed();
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    // The order is fetched again whatever the answer.
    const QString orderId = jsonToText(orderBox().get(u"id"_s));
    co_await fetchOrder(orderId);
    if (!self)
        co_return false;
    m_busy = false;
    const bool accepted = acceptedElseBanner(ServerAnswer(answer));
    emit changed();
    co_return accepted;
}

QCoro::Task<bool> LineTicketsState::redeemSelected()
{
    QPointer<LineTicketsState> self(this);
    const QString path = apiPath({u"tickets"_s, m_selected, u"redeemed"_s});
    const bool ok = co_await send(path, QJsonObject());
    if (ok && self)
        refresh(false);
    co_return ok;
}

QCoro::Task<bool> LineTicketsState::redeemAll()
{
    QPointer<LineTicketsState> self(this);
    const QJsonObject body{{u"ticketIds"_s, line_tickets::idsLeft(m_tickets)}};
    const QString path = apiPath({u"tickets"_s, u"redeemed"_s});
    const bool ok = co_await send(path, body);
    if (ok && self)
        refresh(false);
    co_return ok;
}

QCoro::Task<bool> LineTicketsState::unredeemSelected()
{
    QPointer<LineTicketsState> self(this);
    const QString path = apiPath({u"tickets"_s, m_selected, u"unredeemed"_s});
    const bool ok = co_await send(path, QJsonObject());
    if (ok && self)
        refresh(false);
    co_return ok;
}

QCoro::Task<bool> LineTicketsState::saveDates()
{
    // An end before the start would make every ticket of the line unusable: refused here.
    if (m_formEnd < m_formStart) {
        alertBanner(i18n(u"documents.end_before_start"_s), banner_colors::red);
        co_return false;
    }
    QPointer<LineTicketsState> self(this);
    co_await m_cast.stopIfActive();
    if (!self)
        co_return false;
    const QJsonObject body = line_tickets::datesBody(m_formStart, m_formEnd, m_tickets);
    const QString path = apiPath({u"tickets"_s, u"update-date"_s});
    const bool ok = co_await send(path, body);
    if (ok && self)
        refresh(true);
    co_return ok;
}

QCoro::Task<std::optional<QByteArray>> LineTicketsState::mergedPdf()
{
    m_printing = true;
    emit changed();
    const QJsonObject body{{u"tickets"_s, line_tickets::ids(m_tickets)}};
    const QString path = apiPath({u"tickets"_s, u"merged-pdf"_s});
    co_return co_await baseApi().readBytesByPost(path, body);
}

void LineTicketsState::endPrint()
{
    m_printing = false;
    emit changed();
}
