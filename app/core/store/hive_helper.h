#pragma once
// Opens, closes and clears the app's 23 named boxes. Several helpers may exist; they all work on the
// same boxes, which the store finds by name.

#include "core/store/box_store.h"

#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <chrono>

class HiveHelper
{
public:
    // The 23 box names in their fixed order.
    static const QStringList& boxNames();

    // Initialises the store in the store folder (documents, plus "pos" on a desktop) and opens every box.
    void init();
    void init(const QString& folder);
    void openBoxes();
    void setOpenBoxes(const QString& name);
    // Closes every box this helper opened, except "config" and "log".
    void closeBoxes();
    // Empties all 23 boxes (`all`) or every box but "config" and "log" (the start's clearing), which
    // also leaves the nepting box's requests still waiting for the card terminal's answer
    // (awaited_terminal_answers). Throws StoreError when one is not open.
    void clearBoxes(bool all);
    // Empties one box; never fails.
    void clearBox(const QString& name) noexcept;
    // The open box of that name; throws StoreError when it is not open.
    Box& box(const QString& name) const;

    const QMap<QString, Box*>& opened() const { return m_opened; }

    // The folder of the boxes and of the configuration file.
    static QString storeFolder();

private:
    QMap<QString, Box*> m_opened;
};

// The nepting box's keys of the requests sent to the card terminal whose answer is still awaited: the
// terminal answers on its own time, possibly after the app has started again, so the start leaves them.
// Each request is dropped at the start once its time ran out without an answer, else by its own road
// once its answer is applied (or the user gives it up).
namespace awaited_terminal_answers {
// Refunds sent to the card terminal (domain/payment/refunds).
inline const QString refunds = QStringLiteral("refundsWaiting");
// Card imprint closings sent to the card terminal (domain/payment/card_print).
inline const QString cardPrintClosings = QStringLiteral("cardprintClosings");
// The card sale sent to the card terminal: the payment as posted, with its order and "sentAt"
// (domain/payment/terminal_road); and the terminal's result once heard (core/inbound/nepting_handler),
// until the payment page applies it (domain/payment/payment_entry).
inline const QString cardSale = QStringLiteral("last_transaction_data");
inline const QString cardSaleResult = QStringLiteral("last_transaction");
// The terminal's results already applied to their payment (core/inbound/nepting_handler): the terminal
// may send one again after a start, which must not print or offer it a second time. Each entry is
// forgotten at the start once it is older than its own limit.
inline const QString settledResults = QStringLiteral("settled_transactions");
// The acts whose answer never came and that no read has shown yet (domain/order/acts_in_doubt): a
// server may act on one after a start, and a retry must still be known for it. With them, the records
// such acts were recognised by, which no later act is recognised by.
inline const QString actsInDoubt = QStringLiteral("acts_in_doubt");
inline const QString actsClaimed = QStringLiteral("acts_claimed");
// Every key above: what the start's clearing leaves.
const QStringList& keys();
// What is left of `limit` after a request's "sentAt" (ms since the epoch), in ms: 0 or less once the
// terminal can no longer answer it, or when the request has no sending time; never more than `limit`
// (a clock set back since the sending does not lengthen the wait).
qint64 answerTimeLeft(const QJsonObject& request, std::chrono::milliseconds limit);
// A request whose "sentAt" lies ahead of the clock (the clock was set back since) counts from now: its
// "sentAt" becomes now, so that its time left runs down from its limit rather than from the size of the
// jump. Returns whether it changed.
bool clampSentAt(QJsonObject& request);
// Whether the terminal may still answer the request (`answerTimeLeft` above 0).
bool withinAnswerLimit(const QJsonObject& request, std::chrono::milliseconds limit);
} // namespace awaited_terminal_answers

// Box accessors, one per box but "resources" (which is opened and cleared, never read or written).
Box& configBox();
Box& logBox();
Box& accountBox();
Box& neptingBox();
Box& orderBox();
Box& cartBox();
Box& devicesBox();
Box& productsBox();
Box& paymentBox();
Box& premisesBox();
Box& roomsBox();
Box& paymentModesBox();
Box& customerCategoriesBox();
Box& productCategoriesBox();
Box& priceCategoriesBox();
Box& attributesBox();
Box& attributeValuesBox();
Box& tagsBox();
Box& templatesBox();
Box& floorPlansBox();
Box& gridLayoutsBox();
Box& couponsBox();
