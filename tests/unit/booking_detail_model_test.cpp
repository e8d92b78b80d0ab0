// The booking detail's derived data: the participants place by place, the session time, the players
// per customer category, the alert rows, the header blocks' texts and the large dialog's modes.
#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "domain/booking_detail/booked_dialog_modes.h"
#include "domain/booking_detail/booking_detail.h"
#include "domain/booking_detail/booking_detail_model.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }
QJsonArray jsonList(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).array(); }

QStringList names(const QJsonArray& entries)
{
    QStringList out;
    for (const QJsonValue& e : entries)
        out << e[u"given_name"].toString() + u' ' + e[u"family_name"].toString();
    return out;
}

} // namespace

TEST(BookingDetailParticipants, PlacesPlayersPlaceholdersAndUserSources)
{
    const QJsonObject alice = json(R"({"account": {"user": {"name": {"given_name": "Alice", "family_name": "A"},
        "email": "a@x", "phone_mobile": "06"}}, "is_checkin_ready": true, "nfc_tag": "N1"})");
    const QJsonObject bob = json(R"({"account": {}, "accountData": {"user": {"name": {"given_name": "Bob",
        "family_name": "B"}, "email": "b@x"}}})");
    const QJsonObject cy = json(R"({"account": {"user": {"name": {"given_name": "Cy", "family_name": "C"}}}})");
    const QJsonObject dee = json(R"({"accountData": {"user": {"name": {"given_name": "Dee", "family_name": "D"}}}})");
    struct Case
    {
        const char* what;
        QJsonObject booking;
        QJsonArray subBookings;
        QStringList expected;
    } cases[] = {
        {"4 places, 2 players: two placeholders numbered 3 and 4",
         QJsonObject{{"room_players", 4}, {"players", QJsonArray{alice, bob}}},
         {},
         {"Alice A", "Bob B", "Player 3", "Player 4"}},
        {"the sub-booking's players follow the booking's",
         QJsonObject{{"room_players", 4}, {"players", QJsonArray{alice, bob}}},
         QJsonArray{QJsonObject{{"players", QJsonArray{cy, dee}}}},
         {"Alice A", "Bob B", "Cy C", "Dee D"}},
        {"a null in the middle is a placeholder of its place",
         QJsonObject{{"room_players", 3}, {"players", QJsonArray{alice, QJsonValue(), bob}}},
         {},
         {"Alice A", "Player 2", "Bob B"}},
        {"players beyond the places are not listed",
         QJsonObject{{"room_players", 1}, {"players", QJsonArray{alice, bob}}},
         {},
         {"Alice A"}},
        {"no places: no entry", QJsonObject{{"players", QJsonArray{alice}}}, {}, {}},
        {"no players list: placeholders only", QJsonObject{{"room_players", 2}}, {}, {"Player 1", "Player 2"}},
        {"places held only for a tag or a check-in name nobody: placeholders of their places",
         QJsonObject{{"room_players", 3},
                     {"players", QJsonArray{json(R"({"nfc_tag": "N9"})"), alice,
                                            json(R"({"account": {"user": {"name": {}}}, "is_checkin_ready": true})")}}},
         {},
         {"Player 1", "Alice A", "Player 3"}},
    };
    for (const Case& c : cases) {
        const QJsonObject before = c.booking;
        const QJsonArray entries = buildParticipants(c.booking, c.subBookings, QStringLiteral("Player"));
        EXPECT_EQ(names(entries), c.expected) << c.what;
        EXPECT_EQ(c.booking, before) << c.what << ": the booking record stays as sent";
    }

    const QJsonArray entries =
        buildParticipants(QJsonObject{{"room_players", 3}, {"players", QJsonArray{alice, bob}}}, {}, "Player");
    // Alice: every key; Bob: "accountData"'s user, no phone key at all; the placeholder: an empty tag.
    EXPECT_EQ(entries[0].toObject(),
              json(R"({"is_checkin_ready": true, "nfc_tag": "N1", "family_name": "A", "given_name": "Alice",
                     "email": "a@x", "phone_mobile": "06"})"));
    EXPECT_EQ(entries[1].toObject(), json(R"({"is_checkin_ready": "", "nfc_tag": "", "family_name": "B",
                                              "given_name": "Bob", "email": "b@x"})"));
    EXPECT_EQ(entries[2].toObject(), json(R"({"family_name": "3", "given_name": "Player", "nfc_tag": ""})"));

    // A place recorded for its tag keeps the tag under its placeholder's name.
    EXPECT_EQ(buildParticipants(json(R"({"room_players": 1, "players": [{"nfc_tag": "N9"}]})"), {}, "Player")[0],
              json(R"({"is_checkin_ready": "", "nfc_tag": "N9", "family_name": "1", "given_name": "Player"})"));

    // What each row writes under the name: an e-mail without a phone is still a contact.
    EXPECT_EQ(participantContact(entries[0].toObject(), true), QStringLiteral("a@x\n06"));
    EXPECT_EQ(participantContact(entries[0].toObject(), false), QStringLiteral("a@x 06"));
    EXPECT_EQ(participantContact(entries[1].toObject(), true), QStringLiteral("b@x\n"));
    EXPECT_EQ(participantContact(entries[2].toObject(), true), QString()) << "\"not specified\"";
    EXPECT_EQ(participantContact(json(R"({"phone_mobile": "07"})"), false), QStringLiteral(" 07"));
}

TEST(BookingDetailSession, MinutesAndSecondsWithoutLeadingZeros)
{
    const struct
    {
        QJsonValue time;
        const char* expected;
    } cases[] = {{QJsonValue(), "0:0"}, {59, "0:59"}, {60, "1:0"}, {3725, "62:5"}, {59.6, "0:60"}, {"", "0:0"}};
    for (const auto& c : cases) {
        QJsonObject booking;
        if (!c.time.isNull())
            booking.insert("session", QJsonObject{{"time", c.time}});
        EXPECT_EQ(sessionTime(booking).text(), c.expected) << c.time.toVariant().toString().toStdString();
    }
}

TEST(BookingDetailCounters, AllowedCategoriesWithAMaximumAboveZero)
{
    const QJsonArray categories = jsonList(R"([{"_id": "adult", "name": "Adulte"}, {"_id": "child", "name": "Enfant"},
        {"_id": "senior", "name": "Senior"}, {"_id": "student", "name": "Étudiant"}, {"_id": "baby", "name": "Bébé"}])");
    const QJsonObject room = json(R"({"customer_categories_allowed": [
        {"customer_category": "adult", "maximum_players": 6},
        {"customer_category": "child", "maximum_players": 6},
        {"customer_category": "child", "maximum_players": 0},
        {"customer_category": "senior", "maximum_players": ""},
        {"customer_category": "student", "maximum_players": 0},
        {"customer_category": "student", "maximum_players": 4}]})");
    const QJsonObject booking = json(R"({"players_category": ["adult", "adult", "child", "student"]})");
    // child: the last entry (0) decides; senior: an empty maximum; baby: not allowed; student: last is 4.
    EXPECT_EQ(customerCategoryCounters(categories, room, booking),
              jsonList(R"([{"_id": "adult", "name": "Adulte", "total": 2},
                           {"_id": "student", "name": "Étudiant", "total": 1}])"));
    EXPECT_EQ(customerCategoryCounters(categories, room, QJsonObject()),
              jsonList(R"([{"_id": "adult", "name": "Adulte", "total": 0},
                           {"_id": "student", "name": "Étudiant", "total": 0}])"))
        << "a category allowed with a maximum shows even with no player";
    EXPECT_TRUE(customerCategoryCounters(categories, QJsonValue(), booking).isEmpty()) << "no room";
    EXPECT_TRUE(customerCategoryCounters(categories, QJsonObject(), booking).isEmpty()) << "no allowed list";
}

TEST(BookingDetailAlerts, AttributeRowsThenProductRowsByIconAndColour)
{
    const AlertLookups lookups{
        jsonList(R"([{"_id": "av_hard", "name": "Difficile", "fa_icon": "fas fa-skull", "fa_icon_color": "#dc2626"},
                     {"_id": "av_dark", "name": "Noir", "fa_icon": "fas fa-skull", "fa_icon_color": "#dc2626"},
                     {"_id": "av_star", "name": "Étoile", "fa_icon": "fas fa-star"},
                     {"_id": "av_plain", "name": "Normal", "fa_icon": ""}])"),
        [](const QJsonValue& a) { return QStringLiteral("Attr ") + a.toString(); },
        [](const QJsonValue&, const QJsonValue& v) { return QStringLiteral("Val ") + v.toString(); }};
    const QJsonArray attributes = jsonList(R"([{"attribute": "difficulty", "value": "av_hard"},
        {"attribute": "mood", "value": "av_dark"}, {"attribute": "bonus", "value": "av_star"},
        {"attribute": "plain", "value": "av_plain"}, {"attribute": "free", "value": "typed"}])");
    const QJsonArray lines = jsonList(R"([
        {"product": {"name": "Burger", "fa_icon": "fas fa-burger", "fa_icon_color": "#f97316"}, "quantity": 2,
         "price": {"name": "Midi"}},
        {"product": {"name": "Soda", "fa_icon": "fas fa-glass", "fa_icon_color": "#0ea5e9"}, "quantity": 3},
        {"product": {"name": "Jus", "fa_icon": "fas fa-glass", "fa_icon_color": "#0ea5e9"}, "quantity": 1},
        {"product": {"name": "Burger", "fa_icon": "fas fa-burger", "fa_icon_color": "#f97316"}, "quantity": 3},
        {"product": {"name": "Gâteau", "fa_icon": "fas fa-cake", "fa_icon_color": "#ec4899",
                     "display_price_name": true}, "quantity": 1, "price": {"name": "Prix unique"}},
        {"product": {"name": "Crâne", "fa_icon": "fas fa-skull", "fa_icon_color": "#dc2626"}},
        {"product": {"name": "Sans icône", "fa_icon": ""}, "quantity": 9},
        {"quantity": 4}])");
    const QList<AlertRow> rows = buildProductAlerts(attributes, lines, lookups);
    struct Expected
    {
        const char* key;
        const char* label;
        const char* quantity;
        std::optional<QString> priceName;
        bool fromAttribute;
    } expected[] = {
        {"fas fa-skull~#dc2626", "Attr difficulty", "Val av_hard", std::nullopt, true},
        {"fas fa-star~null", "Attr bonus", "Val av_star", std::nullopt, true},
        {"fas fa-burger~#f97316", "Burger", "5", std::nullopt, false},
        {"fas fa-glass~#0ea5e9", "Soda", "4", std::nullopt, false},
        {"fas fa-cake~#ec4899", "Gâteau", "1", QStringLiteral("Prix unique"), false},
        // The attribute's and the product's skull stay two rows.
        {"fas fa-skull~#dc2626", "Crâne", "0", std::nullopt, false},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const AlertRow& row = rows[qsizetype(i)];
        EXPECT_EQ(row.key, expected[i].key) << i;
        EXPECT_EQ(row.label, expected[i].label) << i;
        EXPECT_EQ(row.quantity, expected[i].quantity) << i;
        EXPECT_EQ(row.priceName, expected[i].priceName) << i;
        EXPECT_EQ(row.fromAttribute, expected[i].fromAttribute) << i;
    }
}

TEST(BookingDetailHeaders, LeftToPayAboveZeroCentsIsRed)
{
    const struct
    {
        qint64 cents;
        bool owing;
        const char* amount;
        const char* key;
    } cases[] = {{0, false, "paid", "order.already_paid"},
                 {-1, false, "paid", "order.already_paid"},
                 {1, true, "left", "order.left_to_pay"}};
    for (const auto& c : cases) {
        const PaymentCell cell = paymentCell(c.cents, "left", "paid");
        EXPECT_EQ(cell.owing, c.owing) << c.cents;
        EXPECT_EQ(cell.amount, c.amount) << c.cents;
        EXPECT_EQ(cell.labelKey, c.key) << c.cents;
    }
}

TEST(BookingDetailHeaders, StartInParisTimeAndRoomName)
{
    TempStore store;
    // 17:30 UTC in December is 18:30 in Paris.
    const QJsonObject slotData{{"booking", QJsonObject{{"start", "2026-12-15T17:30:00.000Z"}}}, {"startTime", "x"}};
    const FirstHeader header = firstHeader(QJsonObject{{"name", "Le Trésor"}}, slotData);
    EXPECT_EQ(header.room, "Le Trésor");
    EXPECT_EQ(header.time, "18:30");
    EXPECT_FALSE(header.date.isEmpty());
    EXPECT_EQ(header.date, header.date.toUpper());
    EXPECT_TRUE(header.date.contains("15"));
    const FirstHeader noRoom = firstHeader(QJsonValue(), slotData);
    EXPECT_EQ(noRoom.room, "");
    EXPECT_EQ(noRoom.time, "18:30") << "without a room the time and date still show";
    EXPECT_EQ(firstHeader(QJsonValue(), QJsonObject()).time, "");

    EXPECT_EQ(creationLine(QJsonObject{{"source", "manual"}}).sourceKey, "order.source_manual");
    for (const QJsonValue& source : {QJsonValue(), QJsonValue("public"), QJsonValue("Manual")})
        EXPECT_EQ(creationLine(QJsonObject{{"source", source}}).sourceKey, "order.source_public");
    EXPECT_EQ(valueText(6), "6");
    EXPECT_EQ(valueText(QJsonValue()), "");
    EXPECT_EQ(valueText("T-1"), "T-1");
}

TEST(BookingDetailData, FromTheThreeAnswers)
{
    TempStore store;
    roomsBox().put("list",
                   QJsonArray{QJsonObject{{"_id", "room_1"},
                                          {"name", "Salle"},
                                          {"customer_categories_allowed", jsonList(R"([{"customer_category": "adult",
                                                                 "maximum_players": 6}])")}}});
    BookingDetailSources sources;
    sources.customerCategories = jsonList(R"([{"_id": "adult", "name": "Adulte"}])");
    const QJsonObject bookingAnswer = json(R"({"booking": {"_id": "b1", "room": {"_id": "room_1"}, "room_players": 2,
        "players_category": ["adult"], "attachments": [{}], "session": {"time": 61},
        "order": {"_id": "o1"}, "players": [null]}, "subBookings": [{"players": [{"account": {"user": {"name":
        {"given_name": "Sub", "family_name": "Player"}}}}]}]})");
    const QJsonObject orderAnswer = json(R"({"order": {"_id": "o1", "customer": {"user": {"name": {"full": "C"}}}},
        "leftToPay": 1250, "leftToPayFormatted": "12,50 €", "alreadyPaidFormatted": "0,00 €",
        "leftLinkToPay": "350", "leftLinkToPayFormatted": "3,50 €"})");
    const std::optional<BookingDetailData> data =
        bookingDetailOf(QJsonObject{{"booking", QJsonObject{{"_id", "b1"}}}},
                        {bookingAnswer, orderAnswer, jsonList(R"([{"message": "m"}])")}, sources);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->room[u"name"].toString(), "Salle");
    EXPECT_EQ(data->order[u"link_orders"].toArray(), QJsonArray()) << "no linkOrders: an empty list";
    EXPECT_EQ(data->customer[u"user"][u"name"][u"full"].toString(), "C");
    EXPECT_EQ(data->leftToPay, 1250);
    EXPECT_EQ(data->leftLinkToPay, 350);
    EXPECT_TRUE(data->hasAttachments);
    EXPECT_EQ(data->session.text(), "1:1");
    EXPECT_EQ(names(data->players), (QStringList{"Player 1", "Sub Player"}));
    EXPECT_EQ(data->booking[u"players"].toArray().size(), 1) << "the booking record is not extended";
    EXPECT_EQ(data->counters.size(), 1);
    EXPECT_EQ(data->comments.size(), 1);

    EXPECT_FALSE(bookingDetailOf({}, {QJsonObject(), orderAnswer, {}}, sources)) << "no booking";
    EXPECT_FALSE(bookingDetailOf({}, {bookingAnswer, QJsonObject{{"order", "x"}}, {}}, sources)) << "no order";
}

TEST(BookedDialogModes, OperationsBackAndUnknownModes)
{
    using C = BookedDialogModes::Content;
    const struct
    {
        const char* mode;
        const char* sub;
        C content;
    } table[] = {{"slot", "anything", C::Slot},
                 {"attachments", "attachments", C::Attachments},
                 {"attachments", "session", C::SessionForm},
                 {"nfc_tag", "x", C::NfcTags},
                 {"teams", "", C::Teams},
                 {"pictures", "attachments", C::Empty},
                 {"", "", C::Empty},
                 {"attachments", "other", C::Empty}};
    for (const auto& row : table)
        EXPECT_EQ(BookedDialogModes::contentOf(row.mode, row.sub), row.content) << row.mode << " " << row.sub;

    BookedDialogModes modes;
    EXPECT_EQ(modes.displayMode(), "slot");
    EXPECT_EQ(modes.subDisplayMode(), "attachments");
    modes.onOpenSessionForm();
    EXPECT_EQ(modes.content(), C::SessionForm);
    modes.onBack();
    EXPECT_EQ(modes.content(), C::Slot);
    EXPECT_EQ(modes.subDisplayMode(), "session") << "the sub-mode stays until the next switch";
    const QJsonObject loaded{{"_id", "b1"}, {"players", QJsonArray{1, 2}}};
    const QJsonArray teams{QJsonObject{{"_id", "t1"}}};
    modes.onOpenNfcTags(loaded, teams, "team", -1);
    EXPECT_EQ(modes.content(), C::NfcTags);
    EXPECT_EQ(modes.bookingData(), loaded);
    EXPECT_EQ(modes.subBookings(), teams);
    modes.onBack();
    EXPECT_EQ(modes.bookingData(), loaded) << "kept after back";
    modes.onOpenTeams(QJsonObject{{"_id", "b2"}}, {});
    EXPECT_EQ(modes.content(), C::Teams);
    EXPECT_EQ(modes.bookingData()[u"_id"].toString(), "b2");
    modes.setDisplayMode("elsewhere");
    EXPECT_EQ(modes.content(), C::Empty);
}

TEST(BookedDialogModes, VariantByDeviceModel)
{
    TempStore store;
    const struct
    {
        const char* sn;
        const char* model;
        Layout layout;
    } cases[] = {{"1850012347", "E700", Layout::Large},       {"1850012346", "E800", Layout::Large},
                 {"1850012345", "A920", Layout::Phone},       {"VIRTUALDEVICE", "MOBILE", Layout::Phone},
                 {"VIRTUALDEVICE", "WINDOWS", Layout::Large}, {"123", "OTHER", Layout::None}};
    for (const auto& c : cases) {
        configBox().put("SN", c.sn);
        testenv::setDeviceModel(c.model);
        EXPECT_EQ(bookedDialogLayout(), c.layout) << c.model;
    }
}
