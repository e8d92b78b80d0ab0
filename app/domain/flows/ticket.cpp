#include "domain/flows/ticket.h"

#include "core/colors.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/ui_services.h"
#include "domain/scan/ticket_scan.h"

#include <QLocale>
#include <QSet>

#include <stdexcept>

namespace {

std::optional<QJsonObject> answerObject(const std::optional<QJsonValue>& answer)
{
    if (!answer || !answer->isObject())
        return std::nullopt;
    return answer->toObject();
}

QCoro::Task<std::optional<QJsonObject>> postTicket(QString ticketId, QString action)
{
    const QString path = apiPath({QStringLiteral("tickets"), ticketId, action});
    const QJsonObject body;
    co_return answerObject(co_await baseApi().post(path, body));
}

QCoro::Task<std::optional<QJsonObject>> postTickets(QString action, QJsonArray ticketIds)
{
    const QString path = apiPath({QStringLiteral("tickets"), action});
    const QJsonObject body{{"ticketIds", ticketIds}};
    co_return answerObject(co_await baseApi().post(path, body));
}

QString successKey(bool all, bool exit)
{
    if (all)
        return exit ? QStringLiteral("ticket.all_closed") : QStringLiteral("ticket.all_validated");
    return exit ? QStringLiteral("ticket.closed") : QStringLiteral("ticket.validated");
}

} // namespace

std::optional<QJsonObject> getLastEventTicketRedeemed(const QJsonValue& ticket, const QJsonValue& eventId)
{
    if (eventId.isNull() || eventId.isUndefined() || eventId == emptyJsonText())
        return std::nullopt;
    for (const QJsonValue& event : getIn(ticket, u"events", QJsonArray()).toArray())
        if (event.toObject().value(u"_id") == eventId)
            return event.toObject();
    return std::nullopt;
}

QString getLastEventTicketRedeemedTitle(const QJsonValue& ticket, const QJsonValue& eventId)
{
    const std::optional<QJsonObject> event = getLastEventTicketRedeemed(ticket, eventId);
    if (!event)
        return i18n(QStringLiteral("ticket.no_entry_found"));
    const std::optional<QDateTime> start = instantOf(getIn(*event, u"start"));
    if (!start)
        return i18n(QStringLiteral("ticket.no_entry_found"));
    const QString date = appLocale().toString(*start, QStringLiteral("dddd d MMMM 'à' HH:mm"));
    return i18n(QStringLiteral("ticket.entry_date"), {{QStringLiteral("date"), date}});
}

QJsonArray ticketIdsToProcess(const QJsonArray& tickets, bool exit)
{
    QJsonArray ids;
    QSet<QString> seen;
    for (const QJsonValue& ticket : tickets) {
        const QJsonValue lastEntry = getIn(ticket, u"last_event_ticket_redeemed");
        const bool inside = !lastEntry.isNull() && lastEntry != emptyJsonText();
        // An exit is for those inside only; an entry for those with entries left, as the scan counts them.
        if (exit ? !inside : !ticketHasUsesLeft(ticket))
            continue;
        const QJsonValue id = getIn(ticket, u"_id");
        if (id == emptyJsonText() || seen.contains(jsonToText(id)))
            continue;
        seen.insert(jsonToText(id));
        ids.append(id);
    }
    return ids;
}

QCoro::Task<void> processTicketsRedeemed(QJsonObject ticket, QJsonArray tickets, bool all, bool exit)
{
    std::optional<QJsonObject> answer;
    if (all) {
        const QJsonArray ids = ticketIdsToProcess(tickets, exit);
        if (ids.isEmpty()) {
            // Nothing to record: no request, and the reason instead of a success.
            alertBanner(i18n(exit ? QStringLiteral("ticket.none_to_close") : QStringLiteral("ticket.none_to_validate")),
                        banner_colors::red);
            co_return;
        }
        if (exit)
            answer = co_await exitTickets(ids);
        else
            answer = co_await redeemTickets(ids);
    } else {
        const QString id = getInString(ticket, u"_id");
        if (exit)
            answer = co_await exitTicket(id);
        else
            answer = co_await redeemTicket(id);
    }
    if (!answer)
        co_return; // already reported by the client
    if (ServerAnswer(*answer).accepted())
        alertBanner(i18n(successKey(all, exit)), banner_colors::green600);
    else
        alertBanner(getInString(*answer, u"error"), banner_colors::red);
}

QCoro::Task<std::optional<QJsonObject>> redeemTicket(QString ticketId)
{
    return postTicket(std::move(ticketId), QStringLiteral("redeemed"));
}

QCoro::Task<std::optional<QJsonObject>> exitTicket(QString ticketId)
{
    return postTicket(std::move(ticketId), QStringLiteral("exited"));
}

QCoro::Task<std::optional<QJsonObject>> redeemTickets(QJsonArray ticketIds)
{
    return postTickets(QStringLiteral("redeemed"), std::move(ticketIds));
}

QCoro::Task<std::optional<QJsonObject>> exitTickets(QJsonArray ticketIds)
{
    return postTickets(QStringLiteral("exited"), std::move(ticketIds));
}
