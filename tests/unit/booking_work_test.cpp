// The work on a booking without widgets: game-master ticks, the teams editor's rules and body, the
// NFC entries of both modes and their addresses, the session form's start and body, the chosen
// attachment and where a picture is fetched from.
#include "domain/booking_detail/booking_work.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }
QJsonArray jsonList(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).array(); }

} // namespace

TEST(BookingWorkGameMasters, TickAppendsUntickRemovesFirstOccurrenceUnknownIdsStay)
{
    struct Case
    {
        const char* what;
        QStringList start;
        QList<std::pair<QString, bool>> ticks;
        QStringList expected;
    } cases[] = {
        {"tick C after A, B", {"A", "B"}, {{"C", true}}, {"A", "B", "C"}},
        {"untick then tick again goes last", {"A", "B"}, {{"A", false}, {"A", true}}, {"B", "A"}},
        {"untick removes the first occurrence only", {"A", "B", "A"}, {{"A", false}}, {"B", "A"}},
        {"an unknown id stays", {"ghost", "A"}, {{"A", false}, {"B", true}}, {"ghost", "B"}},
        {"untick of an absent id changes nothing", {"A"}, {{"B", false}}, {"A"}},
    };
    for (const Case& c : cases) {
        QStringList selection = c.start;
        for (const auto& [id, ticked] : c.ticks)
            selection = tickGameMaster(selection, id, ticked);
        EXPECT_EQ(selection, c.expected) << c.what;
    }
    EXPECT_EQ(gameMasterIds(json(R"({"game_master": ["A", 3, "B"]})")), QStringList({"A", "B"}));
    EXPECT_TRUE(gameMasterIds(json("{}")).isEmpty());
}

TEST(BookingWorkGameMasters, TheOpeningMapKeepsTheSelectionAndTheRestOfItsBooking)
{
    const QJsonObject opening = json(
        R"({"startTime": "2026-12-15T18:00:00Z", "booking": {"_id": "b1", "room": "r1", "game_master": ["A", 3]}})");
    const QJsonObject kept = withGameMasters(opening, {"B", "A"});
    EXPECT_EQ(gameMasterIds(kept[u"booking"].toObject()), QStringList({"B", "A"}));
    EXPECT_EQ(kept[u"booking"][u"game_master"].toArray(), (QJsonArray{"B", "A"}));
    EXPECT_EQ(kept[u"booking"][u"_id"], "b1");
    EXPECT_EQ(kept[u"booking"][u"room"], "r1");
    EXPECT_EQ(kept[u"startTime"], opening[u"startTime"]);
    // An empty selection is an empty list, not an absent one; a map without a booking gets one.
    EXPECT_EQ(withGameMasters(opening, {})[u"booking"][u"game_master"].toArray(), QJsonArray());
    EXPECT_EQ(gameMasterIds(withGameMasters(QJsonObject(), {"A"})[u"booking"].toObject()), QStringList({"A"}));
}

TEST(BookingWorkTeams, StartNamesTotalsAndMinimum)
{
    const TeamsEditor editor(json(R"({"room_players": 6, "room": {"minimum_players": 2}})"),
                             jsonList(R"([{"_id": "t1", "team_name": "Reds", "room_players": 4},
                                          {"_id": "t2", "team_name": "", "room_players": "2"}])"));
    ASSERT_EQ(editor.entries().size(), 2);
    EXPECT_EQ(editor.entries()[1].name, "Team 2");
    EXPECT_EQ(editor.currentTotal(), 6);
    EXPECT_FALSE(editor.showsWarning());
    EXPECT_TRUE(editor.canValidate());
    EXPECT_EQ(editor.minimumPlayers(), 2);
    // "room" as an id, or without a minimum: 0.
    EXPECT_EQ(TeamsEditor(json(R"({"room_players": 6, "room": "room_x"})"), {}).minimumPlayers(), 0);
    EXPECT_EQ(TeamsEditor(json(R"({"room_players": 6, "room": {}})"), {}).minimumPlayers(), 0);
}

TEST(BookingWorkTeams, PlusMinusAddTeamAsTable)
{
    enum Op { Plus, Minus, Add };
    struct Case
    {
        const char* what;
        int booked;
        int minimum;
        QList<int> players;
        QList<std::pair<Op, int>> ops;
        QList<int> expected;
        bool warning;
        bool validate;
    } cases[] = {
        {"4 + 2 of 6: nothing to warn", 6, 0, {4, 2}, {}, {4, 2}, false, true},
        {"+ at the total changes nothing", 6, 0, {4, 2}, {{Plus, 0}}, {4, 2}, false, true},
        {"minimum equal to the booked players: - changes nothing", 6, 6, {4, 2}, {{Minus, 0}}, {4, 2}, false, true},
        {"- shows the warning and hides validate", 6, 2, {4, 2}, {{Minus, 0}}, {3, 2}, true, false},
        {"- then + moves one player", 6, 2, {4, 2}, {{Minus, 0}, {Plus, 1}}, {3, 3}, false, true},
        {"- on a team at 0 changes nothing", 2, 0, {2, 0}, {{Minus, 1}}, {2, 0}, false, true},
        {"- stops at the minimum (strict)", 6, 5, {4, 2}, {{Minus, 0}, {Minus, 0}}, {3, 2}, true, false},
        {"an added team takes players", 6, 0, {4, 2}, {{Minus, 0}, {Add, 0}, {Plus, 2}}, {3, 2, 1}, false, true},
        {"an index out of range changes nothing", 6, 0, {4, 1}, {{Plus, 5}, {Minus, -1}}, {4, 1}, true, false},
    };
    for (const Case& c : cases) {
        QJsonArray subs;
        for (int i = 0; i < c.players.size(); ++i)
            subs.append(QJsonObject{{"_id", QStringLiteral("t%1").arg(i + 1)}, {"room_players", c.players[i]}});
        TeamsEditor editor(
            QJsonObject{{"room_players", c.booked}, {"room", QJsonObject{{"minimum_players", c.minimum}}}}, subs);
        for (const auto& [op, index] : c.ops) {
            if (op == Plus)
                editor.plus(index);
            else if (op == Minus)
                editor.minus(index);
            else
                editor.addTeam();
        }
        QList<int> players;
        for (const TeamEntry& entry : editor.entries())
            players.append(entry.players);
        EXPECT_EQ(players, c.expected) << c.what;
        EXPECT_EQ(editor.showsWarning(), c.warning) << c.what;
        EXPECT_EQ(editor.canValidate(), c.validate) << c.what;
    }
}

TEST(BookingWorkTeams, AddedTeamsAreNumberedAndTheBodyKeepsMapOrder)
{
    // Keys that a sorted object would put the other way round.
    TeamsEditor editor(json(R"({"room_players": 3})"),
                       jsonList(R"([{"_id": "z9", "team_name": "Zed", "room_players": 2},
                                                                      {"_id": "a1", "room_players": 1}])"));
    editor.addTeam();
    editor.addTeam();
    ASSERT_EQ(editor.entries().size(), 4);
    EXPECT_EQ(editor.entries()[2].key, "new_3");
    EXPECT_EQ(editor.entries()[2].name, "Team 3");
    EXPECT_EQ(editor.entries()[3].key, "new_4");
    EXPECT_EQ(editor.currentTotal(), 3);
    EXPECT_EQ(editor.bodyText(), QByteArray(R"({"subBookings":{"z9":{"room_players":2,"team_name":"Zed"},)"
                                            R"("a1":{"room_players":1,"team_name":"Team 2"},)"
                                            R"("new_3":{"room_players":0,"team_name":"Team 3"},)"
                                            R"("new_4":{"room_players":0,"team_name":"Team 4"}}})"));
    EXPECT_TRUE(QJsonDocument::fromJson(editor.bodyText()).isObject());
}

namespace {

QStringList describe(const QList<NfcEntry>& entries)
{
    QStringList out;
    for (const NfcEntry& e : entries) {
        switch (e.kind) {
        case NfcEntry::Kind::Heading:
            out << u"# "_s + e.name;
            break;
        case NfcEntry::Kind::Team:
            out << QStringLiteral("T %1 %2 %3 [%4]").arg(e.bookingId).arg(e.playerIndex).arg(e.name, e.nfcTag);
            break;
        case NfcEntry::Kind::Player:
            out << QStringLiteral("P %1/%2 %3 {%4} [%5]")
                       .arg(e.bookingId)
                       .arg(e.playerIndex)
                       .arg(e.displayName(), e.teamName, e.nfcTag);
            break;
        }
    }
    return out;
}

} // namespace

TEST(BookingWorkNfc, ListsOfBothModesWithAndWithoutTeams)
{
    const QJsonObject ann = json(R"({"account": {"user": {"name": {"given_name": "Ann", "family_name": "A"}}},
        "accountData": {"user": {"name": {"given_name": "Wrong", "family_name": "W"}}}, "nfc_tag": "x1"})");
    const QJsonObject bob = json(R"({"account": {}, "accountData": {"user": {"name": {"given_name": "Bob",
        "family_name": "B"}}}})");
    const QJsonObject solo{{"_id", "b"},
                           {"room_players", 3},
                           {"players", QJsonArray{ann, QJsonValue(), json(R"({"nfc_tag": "t3"})")}},
                           {"nfc_tag", "BT"},
                           {"team_name", "Solo"}};
    const QJsonArray teams{
        QJsonObject{{"_id", "s1"}, {"team_name", "Reds"}, {"room_players", 2}, {"players", QJsonArray{ann, bob}}},
        QJsonObject{{"_id", "s2"},
                    {"room_players", 2},
                    {"nfc_tag", "T2"},
                    {"players", QJsonArray{json(R"({"nfc_tag": "t4"})")}}}};
    struct Case
    {
        const char* what;
        QJsonArray subs;
        bool team;
        QStringList expected;
        int selected;
    } cases[] = {
        {"players, no teams: A, placeholders 2 and 3 (3 held only for its tag); account before accountData",
         {},
         false,
         {"P b/0 Ann A {} [x1]", "P b/1 Player 2 {} []", "P b/2 Player 3 {} [t3]"},
         0},
        {"players with teams: a heading per team, its places, the team's name",
         teams,
         false,
         {"# Reds", "P s1/0 Ann A {Reds} [x1]", "P s1/1 Bob B {Reds} []", "# Team 2", "P s2/0 Player 1 {Team 2} [t4]",
          "P s2/1 Player 2 {Team 2} []"},
         1},
        {"team mode, no teams: the booking at position 0", {}, true, {"T b 0 Solo [BT]"}, 0},
        {"team mode with teams: one per team, unnamed numbered",
         teams,
         true,
         {"T s1 0 Reds []", "T s2 1 Team 2 [T2]"},
         0},
    };
    for (const Case& c : cases) {
        const QList<NfcEntry> entries = buildNfcEntries(solo, c.subs, c.team);
        EXPECT_EQ(describe(entries), c.expected) << c.what;
        EXPECT_EQ(firstNfcSelection(entries), c.selected) << c.what;
        QSet<int> ids;
        for (const NfcEntry& e : entries)
            ids.insert(e.id);
        EXPECT_EQ(ids.size(), entries.size()) << c.what << ": unique ids";
    }
    // No places at all: nothing to select.
    EXPECT_EQ(firstNfcSelection(buildNfcEntries(json(R"({"_id": "b", "room_players": 0})"), {}, false)), -1);
}

TEST(BookingWorkNfc, ModeAndAddresses)
{
    struct Case
    {
        QString type;
        bool team;
    } modes[] = {{"team", true}, {"players", false}, {"", false}, {QString(), false}, {"Team", false}};
    for (const Case& c : modes)
        EXPECT_EQ(nfcTeamMode(c.type), c.team) << c.type.toStdString();
    NfcEntry entry;
    entry.bookingId = u"s 2"_s;
    entry.playerIndex = 1;
    EXPECT_EQ(nfcTagPath(entry, false), "/bookings/s%202/player/1/nfc-tag");
    EXPECT_EQ(nfcTagPath(entry, true), "/bookings/s%202/nfc-tag");
}

TEST(BookingWorkSession, StartValues)
{
    struct Case
    {
        const char* booking;
        QStringList fields; // status, minutes, seconds, points
        bool success;
        bool rating;
    } cases[] = {
        {R"({"session": {"time": 3725, "status": "in-game", "score": 840, "success": true, "rating_game_master": true}})",
         {"in-game", "62", "5", "840"},
         true,
         true},
        {R"({"session": {"time": 59}})", {"", "0", "59", ""}, false, false},
        {R"({"session": {"time": 119.6}})", {"", "1", "60", ""}, false, false},
        {R"({})", {"", "", "", ""}, false, false},
    };
    for (const Case& c : cases) {
        const SessionFormValues v = sessionFormStart(json(c.booking));
        EXPECT_EQ(QStringList({v.status, v.minutes, v.seconds, v.points}), c.fields) << c.booking;
        EXPECT_EQ(v.success, c.success) << c.booking;
        EXPECT_EQ(v.ratingGameMaster, c.rating) << c.booking;
    }
}

TEST(BookingWorkSession, BodiesAndRefusedInput)
{
    struct Case
    {
        const char* what;
        SessionFormValues values;
        std::optional<QByteArray> body;
    } cases[] = {
        {"booleans always, empty fields left out",
         {"", "", "", "", false, true},
         R"({"session.rating_game_master":true,"session.success":false})"},
        {"minutes emptied: no time_minutes",
         {"in-game", "", "5", "12", true, false},
         R"({"session.rating_game_master":false,"session.score":12,"session.status":"in-game","session.success":true,"session.time_seconds":5})"},
        {"all fields",
         {"finished", "62", "05", "840", true, true},
         R"({"session.rating_game_master":true,"session.score":840,"session.status":"finished","session.success":true,"session.time_minutes":62,"session.time_seconds":5})"},
        {"a letter refuses the save", {"", "1a", "", "", false, false}, std::nullopt},
        {"a minus refuses the save", {"", "", "", "-3", false, false}, std::nullopt},
        {"seven digits refuse the save", {"", "1234567", "", "", false, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QJsonObject> body = sessionFormBody(c.values);
        ASSERT_EQ(body.has_value(), c.body.has_value()) << c.what;
        if (body) {
            EXPECT_EQ(QJsonDocument(*body).toJson(QJsonDocument::Compact), *c.body) << c.what;
        }
    }
    // The form's copy after a save: the typed values, a missing part of the time kept.
    const QJsonObject saved = bookingWithSession(json(R"({"_id": "b", "session": {"time": 3725, "score": 1}})"),
                                                 {"in-game", "", "30", "", true, false});
    const SessionFormValues again = sessionFormStart(saved);
    EXPECT_EQ(QStringList({again.status, again.minutes, again.seconds, again.points}),
              QStringList({"in-game", "62", "30", "1"}));
    EXPECT_TRUE(again.success);
}

TEST(BookingWorkPictures, LastOfOneIdWins)
{
    const QJsonArray list =
        jsonList(R"([{"_id": "a", "url": "u1"}, {"_id": "b", "url": "u2"}, {"_id": "a", "url": "u3"}])");
    EXPECT_EQ(attachmentData(list, "a")->value("url").toString(), "u3");
    EXPECT_EQ(attachmentData(list, "b")->value("url").toString(), "u2");
    EXPECT_FALSE(attachmentData(list, "c").has_value());
}

TEST(BookingWorkPictures, TheTokenGoesToTheServersOriginOnly)
{
    const QUrl base(u"http://127.0.0.1:8080/api/v2"_s);
    using K = PictureRequest::Kind;
    struct Case
    {
        QString url;
        K kind;
    } cases[] = {
        {"http://127.0.0.1:8080/attachments/1", K::WithToken},
        {"HTTP://127.0.0.1:8080/attachments/1", K::WithToken},
        {"http://localhost:8080/attachments/1", K::WithoutToken},
        {"http://127.0.0.1:9090/attachments/1", K::WithoutToken},
        {"https://127.0.0.1:8080/attachments/1", K::WithoutToken},
        {"https://cdn.example.invalid/p/1", K::WithoutToken},
        {"file:///etc/passwd", K::Refused},
        {"ftp://127.0.0.1/x", K::Refused},
        {"/attachments/1", K::Refused},
        {"", K::Refused},
    };
    for (const Case& c : cases) {
        const PictureRequest r = pictureRequest(c.url, base);
        EXPECT_EQ(r.kind, c.kind) << c.url.toStdString();
        if (r.kind != K::Refused) {
            EXPECT_TRUE(r.url.toString().endsWith(u".pdf"_s)) << c.url.toStdString();
        }
    }
    EXPECT_EQ(pictureRequest(u"https://h.invalid/x"_s, QUrl(u"https://h.invalid/api/v2"_s)).kind, K::WithToken);
}

TEST(BookingWorkNfc, AScanWithNothingSelectedSendsNothing)
{
    // No place to select: the scan ends before any request (one would end in no answer here).
    NfcTagsModel model(json(R"({"_id": "b", "room_players": 0})"), {}, false);
    ASSERT_EQ(model.selected(), -1);
    EXPECT_EQ(testenv::run(model.scan(QStringLiteral("04C0FFEE"))), NfcTagsModel::Outcome::NothingSelected);
}
