// Tickets, slot closings, bookings and the cart estimate against the demo back-end: the bodies the
// server receives, what it keeps, and the banners the user sees (or, for the booking requests, the
// answer the caller gets to show).
#include "core/colors.h"
#include "core/i18n.h"
#include "domain/cart/cart.h"
#include "domain/flows/ticket.h"
#include "domain/planning/booking_requests.h"
#include "domain/planning/planning.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class TicketsAndSlotsTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearJournal();
    }

    static QJsonObject modelState() { return backend().getJson("/__test/state")["orders"].toObject(); }
    // The status of one closing (the seed has closings of its own).
    static QString closingStatus(const QString& id)
    {
        for (const QJsonValue& closing : modelState()["closings"].toArray())
            if (closing[u"_id"].toString() == id)
                return closing[u"status"].toString();
        return {};
    }

    // The live tickets of the first seeded order that has at least three.
    static QJsonArray orderTickets()
    {
        const QJsonArray all = modelState()["tickets"].toArray();
        QMap<QString, QJsonArray> byOrder;
        QStringList orders;
        for (const QJsonValue& t : all) {
            if (t["status"].toString() == "cancelled")
                continue;
            const QString order = t["order"].toString();
            if (!byOrder.contains(order))
                orders << order;
            byOrder[order].append(t);
        }
        for (const QString& order : orders)
            if (byOrder[order].size() >= 3)
                return byOrder[order];
        return {};
    }

    static QJsonObject ticketNow(const QString& id)
    {
        for (const QJsonValue& t : modelState()["tickets"].toArray())
            if (t["_id"].toString() == id)
                return t.toObject();
        return {};
    }

    static QString path(const QString& tail) { return "/api/v2" + tail; }

    RecordingUiServices ui;
};

} // namespace

TEST_F(TicketsAndSlotsTest, OneTicketGoesInOnceAndOutOnce)
{
    const QJsonArray tickets = orderTickets();
    ASSERT_GE(tickets.size(), 3);
    const QJsonObject ticket = tickets[0].toObject();
    const QString id = ticket["_id"].toString();

    testenv::run(processTicketsRedeemed(ticket, {}, false, false));
    QJsonArray sent = requests(path("/tickets/" + id + "/redeemed"), "POST");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0)["body"], QJsonObject());
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n("ticket.validated"));
    EXPECT_EQ(ui.banners[0].color, 0xFF059669u);
    const QJsonObject inside = ticketNow(id);
    EXPECT_EQ(inside["times_redeemed"].toInt(), 1);
    EXPECT_EQ(inside["last_event_ticket_redeemed"], inside["events"][0]["_id"]);

    // A second entry is past its maximum: the server's refusal in a red banner.
    testenv::run(processTicketsRedeemed(inside, {}, false, false));
    ASSERT_EQ(ui.banners.size(), 2);
    EXPECT_TRUE(ui.banners[1].text.contains(QString::fromUtf8("déjà été utilisé"))) << ui.banners[1].text.toStdString();
    EXPECT_EQ(ui.banners[1].color, banner_colors::red);
    EXPECT_EQ(ticketNow(id)["times_redeemed"].toInt(), 1);

    testenv::run(processTicketsRedeemed(inside, {}, false, true));
    EXPECT_EQ(requests(path("/tickets/" + id + "/exited"), "POST").at(0)["body"], QJsonObject());
    EXPECT_EQ(ui.banners.last().text, i18n("ticket.closed"));
    EXPECT_TRUE(ticketNow(id)["last_event_ticket_redeemed"].isNull());

    // Out again without being in: refused.
    testenv::run(processTicketsRedeemed(inside, {}, false, true));
    EXPECT_TRUE(ui.banners.last().text.contains(QString::fromUtf8("n'est pas entré")))
        << ui.banners.last().text.toStdString();
    EXPECT_EQ(ui.banners.last().color, banner_colors::red);
}

TEST_F(TicketsAndSlotsTest, AWholeOrderGoesInAndOut)
{
    const QJsonArray tickets = orderTickets();
    ASSERT_GE(tickets.size(), 3);
    const QString first = tickets[0]["_id"].toString();
    testenv::run(processTicketsRedeemed(tickets[0].toObject(), {}, false, false));
    QJsonArray now;
    for (const QJsonValue& t : tickets)
        now.append(ticketNow(t["_id"].toString()));

    // Entry of all: the used ticket is left out of the list.
    testenv::run(processTicketsRedeemed({}, now, true, false));
    QJsonArray sent = requests(path("/tickets/redeemed"), "POST");
    ASSERT_EQ(sent.size(), 1);
    QJsonArray expected;
    for (qsizetype i = 1; i < tickets.size(); ++i)
        expected.append(tickets[i]["_id"]);
    EXPECT_EQ(sent.at(0)["body"], QJsonObject({{"ticketIds", expected}}));
    EXPECT_EQ(ui.banners.last().text, i18n("ticket.all_validated"));

    // Exit of all: every ticket inside goes, the used one too.
    now = {};
    for (const QJsonValue& t : tickets)
        now.append(ticketNow(t["_id"].toString()));
    testenv::run(processTicketsRedeemed({}, now, true, true));
    sent = requests(path("/tickets/exited"), "POST");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0)["body"]["ticketIds"].toArray().size(), tickets.size());
    EXPECT_EQ(sent.at(0)["body"]["ticketIds"][0].toString(), first);
    EXPECT_EQ(ui.banners.last().text, i18n("ticket.all_closed"));
    for (const QJsonValue& t : tickets)
        EXPECT_TRUE(ticketNow(t["_id"].toString())["last_event_ticket_redeemed"].isNull());

    // Nothing qualifies any more: nothing is posted, and a red banner says so.
    now = {};
    for (const QJsonValue& t : tickets)
        now.append(ticketNow(t["_id"].toString()));
    testenv::run(processTicketsRedeemed({}, now, true, false));
    EXPECT_EQ(requests(path("/tickets/redeemed"), "POST").size(), 1);
    EXPECT_EQ(ui.banners.last().text, i18n("ticket.none_to_validate"));
    EXPECT_EQ(ui.banners.last().color, banner_colors::red);
    testenv::run(processTicketsRedeemed({}, now, true, true));
    EXPECT_EQ(requests(path("/tickets/exited"), "POST").size(), 1);
    EXPECT_EQ(ui.banners.last().text, i18n("ticket.none_to_close"));
}

TEST_F(TicketsAndSlotsTest, AFailedTicketRequestShowsOnlyTheClientsBanner)
{
    const QJsonObject ticket = orderTickets()[0].toObject();
    failNext("POST", path("/tickets/" + ticket["_id"].toString() + "/redeemed"));
    testenv::run(processTicketsRedeemed(ticket, {}, false, false));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.startsWith(i18n("general.error_occurred")));
    EXPECT_EQ(ticketNow(ticket["_id"].toString())["times_redeemed"].toInt(), 0);
}

TEST_F(TicketsAndSlotsTest, ClosingAndReopeningASlot)
{
    const QJsonObject booking = modelState()["bookings"][0].toObject();
    const QJsonObject body{{"rooms", QJsonArray{booking["room"]}},
                           {"start", "2030-01-02T10:00:00.000Z"},
                           {"end", "2030-01-02T11:00:00.000Z"},
                           {"observations", "Travaux"}};
    const std::optional<QJsonObject> closed = testenv::run(closeSlot(body));
    ASSERT_TRUE(closed);
    EXPECT_TRUE((*closed)["success"].toBool());
    EXPECT_EQ(requests(path("/bookings/closing-json"), "POST").at(0)["body"], body);
    const QString closingId = (*closed)["booking"]["_id"].toString();
    ASSERT_FALSE(closingId.isEmpty());
    EXPECT_EQ(closingStatus(closingId), "validated");

    const std::optional<QJsonObject> reopened = testenv::run(removeCloseSlot(closingId));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE((*reopened)["success"].toBool());
    EXPECT_EQ(requests(path("/bookings/" + closingId + "/closing-remove-json"), "POST").at(0)["body"], QJsonObject());
    EXPECT_EQ(closingStatus(closingId), "cancelled");

    // A refused reopening comes back with the server's error for the caller to show; nothing is shown
    // behind its back.
    struct Case
    {
        QString id;
        const char* error;
    };
    const Case cases[] = {{closingId, "Fermeture introuvable"},
                          {booking["_id"].toString(), "Cette réservation n'est pas une fermeture"}};
    for (const Case& c : cases) {
        const std::optional<QJsonObject> refused = testenv::run(removeCloseSlot(c.id));
        ASSERT_TRUE(refused) << c.error;
        EXPECT_FALSE((*refused)["success"].toBool()) << c.error;
        EXPECT_EQ(answerError(*refused), QString::fromUtf8(c.error));
    }
    EXPECT_TRUE(ui.banners.isEmpty());
    const QJsonArray pushes = backend().getJson("/__test/state")["realtime"]["pushes"].toArray();
    int closingPushes = 0;
    for (const QJsonValue& p : pushes)
        if (p["event"].toString() == "booking:updated" && p["data"]["bookingId"].toString() == closingId)
            ++closingPushes;
    EXPECT_EQ(closingPushes, 2);
}

TEST_F(TicketsAndSlotsTest, ABookingItsSlotAndItsTeamName)
{
    const QJsonObject booking = modelState()["bookings"][0].toObject();
    const QString id = booking["_id"].toString();

    const std::optional<QJsonObject> ofSlot = testenv::run(loadSlotBookings(booking["slot"].toString()));
    ASSERT_TRUE(ofSlot);
    EXPECT_EQ((*ofSlot)["bookings"][0]["_id"].toString(), id);
    EXPECT_EQ(paths(journal(), true), QStringList{"GET " + path("/slots/" + booking["slot"].toString() + "/bookings")});

    const std::optional<QJsonObject> saved = testenv::run(saveBookingTeamName(id, "Les Corsaires"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(requests(path("/bookings/" + id + "/team-name-json"), "POST").at(0)["body"],
              QJsonObject({{"team_name", "Les Corsaires"}}));
    const std::optional<QJsonObject> read = testenv::run(fetchBooking(id));
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["booking"]["team_name"].toString(), "Les Corsaires");
    EXPECT_TRUE((*read)["subBookings"].isArray());

    // An identifier cannot add path segments.
    clearJournal();
    EXPECT_TRUE(testenv::run(fetchBooking("a/b")));
    EXPECT_EQ(paths(journal()), QStringList{path("/bookings/a%2Fb")});
}

TEST_F(TicketsAndSlotsTest, ClosingNeedsTheRight)
{
    ASSERT_FALSE(logInAs("hugo", "234567").isEmpty());
    const QJsonObject body{{"rooms", QJsonArray{"room_pirates"}},
                           {"start", "2030-01-02T10:00:00.000Z"},
                           {"end", "2030-01-02T11:00:00.000Z"},
                           {"observations", ""}};
    const qsizetype before = modelState()["closings"].toArray().size();
    EXPECT_FALSE(testenv::run(closeSlot(body)));
    EXPECT_EQ(ui.banners.size(), 1) << "reported once by the client";
    EXPECT_EQ(modelState()["closings"].toArray().size(), before) << "no closing made";
}

TEST_F(TicketsAndSlotsTest, TheCartEstimate)
{
    const QJsonArray items{QJsonObject{{"product", "prd_soda"}, {"price", "prc_soda"}, {"quantity", 2}}};
    const std::optional<QJsonObject> answer = testenv::run(estimateCart(items));
    ASSERT_TRUE(answer);
    EXPECT_EQ(requests(path("/pos/estimate-cart-json"), "POST").at(0)["body"], QJsonObject({{"cart_items", items}}));
    EXPECT_GT((*answer)["result"]["cart"]["amount_charged"].toDouble(), 0);
    EXPECT_EQ((*answer)["result"]["cart"]["lines"].toArray().size(), 1);

    failNext("POST", path("/pos/estimate-cart-json"));
    EXPECT_FALSE(testenv::run(estimateCart(items)));
}
