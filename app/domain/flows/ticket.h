#pragma once
// Tickets as the scanned-ticket dialog uses them: when a ticket last entered, and recording an entry
// or an exit of one ticket or of every ticket of an order.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The ticket's event with that "_id" (its last entry), or nothing (also without an id).
std::optional<QJsonObject> getLastEventTicketRedeemed(const QJsonValue& ticket, const QJsonValue& eventId);
// "ticket.entry_date" with the entry's start in Paris time ("EEEE d MMMM à HH:mm" in the current
// language), or "ticket.no_entry_found".
QString getLastEventTicketRedeemedTitle(const QJsonValue& ticket, const QJsonValue& eventId);

// The ids of `tickets`, in order and each once: for an entry those with entries left (a missing
// "max_redemptions" counts as 1, 0 allows any number), for an exit those inside (a last entry).
QJsonArray ticketIdsToProcess(const QJsonArray& tickets, bool exit);

// Records an entry (or with `exit` an exit) of `ticket`, or with `all` of the qualifying tickets of
// `tickets`, then shows a green banner on success or a red one with the server's error. With `all` and
// no ticket qualifying nothing is posted and a red banner says so. A request that failed has already
// been reported: no banner of its own.
QCoro::Task<void> processTicketsRedeemed(QJsonObject ticket, QJsonArray tickets, bool all, bool exit);

// POST "/tickets/<id>/redeemed" {}, "/tickets/<id>/exited" {}, "/tickets/redeemed" {"ticketIds"},
// "/tickets/exited" {"ticketIds"}: the answer, or nothing when the request failed.
QCoro::Task<std::optional<QJsonObject>> redeemTicket(QString ticketId);
QCoro::Task<std::optional<QJsonObject>> exitTicket(QString ticketId);
QCoro::Task<std::optional<QJsonObject>> redeemTickets(QJsonArray ticketIds);
QCoro::Task<std::optional<QJsonObject>> exitTickets(QJsonArray ticketIds);
