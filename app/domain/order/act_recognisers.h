#pragma once
// How an act whose answer never came is recognised on a read of what it acts on: only by what the
// server keeps of it, among the records the till did not hold before the act and that no other act
// was recognised by. Never by "something changed": another till's act changes an order too.
//
// - a payment: its mode, its balance, its amount in whole cents and its "charged_on" as the same
//   instant (the moment the till sent, read back as the app reads every server date);
// - a credit note (a coupon made for the order): credit or not as asked, its "amount_off" in whole
//   cents;
// - the cart's lines: every line group ("group_uuid") it posted;
// - a slot sent to the order: a booking of that slot the order did not hold;
// - a discount: a discount line of that kind and value, on the line or group it names (or none);
// - a coupon or gift voucher used on the order: a coupon or voucher line, of that reference when the
//   line says one;
// - a line's quantity: the line at the quantity asked (at least it for an added quantity), or gone
//   for a removal;
// - a cash movement: its mode, its amount (out of the register, so negative on record) and its words.
// Pure functions over the read, tested as tables.

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

enum class ActKind { Payment, CreditNote, Lines, Slot, Discount, Voucher, LineEdit, Movement };

// The kind's name as the store keeps it ("payment", "credit_note", ...), and back.
QString actKindName(ActKind kind);
std::optional<ActKind> actKindNamed(const QString& name);

// What a recogniser is given of the act: the body it was posted with, and what the till held before
// it (see `recordBefore`).
struct ActPrint
{
    ActKind kind = ActKind::Payment;
    QJsonObject body;
    QJsonObject before;
};

// What the till holds before an act, as the recogniser of its kind compares: the ids of the records
// of that kind on `read` (an order's fetch answer: "order" with its raw "lines", "payments",
// "coupons"; or a cash register's {"movements"}), or for a line's quantity the line and the quantity
// it reaches (`lineTarget`).
QJsonObject recordBefore(ActKind kind, const QJsonObject& read);

// What a line's quantity edit asks: line `lineId` at `quantity` ("update"), `quantity` more than it
// holds ("add"), or gone ("remove"); `held` is the quantity the till believes the line has.
QJsonObject lineTarget(const QString& lineId, const QString& mode, double quantity, double held);

// The record of `read` that shows the act, when there is one: the first, in the read's order, not
// held before and not among `claimed` (its claim in "_id": a record's own id, a line group's
// "groups:<uuids>", a booking's "booking:<id>", a line's "line:<id>").
std::optional<QJsonObject> recogniseAct(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed);

// Whether a payment record's "charged_on" is the moment `posted` (the text the till sent:
// "yyyy-MM-dd HH:mm:ss" local, or an ISO text) to the second: the same instant, or the record's instant
// on the venue's wall clock (Europe/Paris, as every server date is read) is the text sent, whatever the
// device's zone and in the hour a change of summer time repeats.
bool sameMoment(const QJsonValue& recorded, const QJsonValue& posted);

// Every line of an order's raw "lines", sub-lines included.
QJsonArray everyLineOf(const QJsonObject& order);
