#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QByteArray fileBytes(const QString& folder)
{
    QByteArray all;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

} // namespace

TEST(BoxStore, OpensTheTwentyThreeBoxesInTheStoreFolder)
{
    TempStore store;
    EXPECT_EQ(HiveHelper::boxNames().size(), 23);
    for (const QString& name : HiveHelper::boxNames())
        EXPECT_TRUE(BoxStore::instance().isOpen(name)) << qPrintable(name);
    EXPECT_EQ(store.storeFolder(), QDir(store.documents()).filePath("pos")) << "a desktop keeps its data under pos/";
    EXPECT_TRUE(QFile::exists(BoxStore::instance().filePath()));
}

TEST(BoxStore, WritesAreVisibleAtOnceAndSurviveARestart)
{
    TempStore store;
    QSignalSpy changed(&cartBox(), &Box::changed);
    cartBox().put("lines", QJsonArray{QJsonObject{{"product", "p1"}, {"quantity", 2}}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(getIn(cartBox().get("lines").toArray().at(0), u"quantity").toInt(), 2);

    const qint64 first = logBox().add(QJsonObject{{"message", "one"}});
    const qint64 second = logBox().add(QJsonObject{{"message", "two"}});
    EXPECT_EQ(second, first + 1);
    testenv::setDeviceModel("WINDOWS");

    store.restart(); // flushes, closes, reopens over the same folder
    EXPECT_EQ(testenv::deviceModel(), "WINDOWS");
    EXPECT_EQ(cartBox().get("lines").toArray().size(), 1);
    EXPECT_EQ(logBox().keys(), (QStringList{QString::number(first), QString::number(second)}));
    EXPECT_EQ(logBox().add(QJsonObject{}), second + 1) << "automatic keys go on after a restart";
}

TEST(BoxStore, ClearingRules)
{
    TempStore store;
    HiveHelper helper;
    for (const QString& name : HiveHelper::boxNames())
        helper.box(name).put("k", name);

    // The nepting box: the requests still waiting for the card terminal's answer, beside the rest.
    const QJsonObject refunds{{"pay1", QJsonObject{{"orderId", "o1"}, {"sentAt", 1.0}}}};
    const QJsonArray closings{QJsonObject{{"paymentId", "pay2"}}};
    neptingBox().put("refundsWaiting", refunds);
    neptingBox().put("cardprintClosings", closings);
    for (const char* key :
         {"token", "last_transaction", "last_transaction_data", "settled_transactions", "terminal_hand_overs"})
        neptingBox().put(key, "x");

    helper.clearBoxes(false);
    for (const QString& name : HiveHelper::boxNames()) {
        const bool kept = name == "config" || name == "log";
        EXPECT_EQ(helper.box(name).contains("k"), kept) << qPrintable(name);
        if (name != "nepting") {
            EXPECT_EQ(helper.box(name).isEmpty(), !kept) << qPrintable(name);
        }
    }
    EXPECT_EQ(neptingBox().keys(), (QStringList{"cardprintClosings", "last_transaction", "last_transaction_data",
                                                "refundsWaiting", "settled_transactions", "terminal_hand_overs"}))
        << "the card sale sent to the terminal, its result, the results applied and the hand-overs stay; the "
           "token goes";
    store.restart();
    EXPECT_EQ(configBox().get("k").toString(), "config");
    EXPECT_TRUE(cartBox().isEmpty()) << "the clearing reached the disk";
    EXPECT_EQ(neptingBox().get("refundsWaiting").toObject(), refunds);
    EXPECT_EQ(neptingBox().get("cardprintClosings").toArray(), closings);

    helper.clearBoxes(true);
    for (const QString& name : HiveHelper::boxNames())
        EXPECT_TRUE(helper.box(name).isEmpty()) << qPrintable(name);

    helper.clearBox("no-such-box"); // never fails
    BoxStore::instance().close("order");
    EXPECT_THROW(helper.clearBoxes(false), StoreError);
}

TEST(BoxStore, LogoutKeepsTheCart)
{
    TempStore store;
    cartBox().put("lines", QJsonArray{1});
    orderBox().put("id", "o1");
    accountBox().put("user", QJsonObject{{"_id", "u1"}});
    HiveHelper helper;
    helper.clearBox("account");
    helper.clearBox("order");
    EXPECT_TRUE(accountBox().isEmpty());
    EXPECT_TRUE(orderBox().isEmpty());
    EXPECT_EQ(cartBox().get("lines").toArray().size(), 1);
}

TEST(BoxStore, MemoryOnlyKeysNeverReachTheDatabaseFile)
{
    TempStore store;
    const QString token = "tok-5f2e9c1d-secret";
    const QString apiKey = "api-key-77a0b3-secret";
    accountBox().put("token", token);
    neptingBox().put("token", token);
    configBox().put("API_KEY", apiKey);
    configBox().put("BASE_URL", "http://example.invalid");
    EXPECT_EQ(accountBox().get("token").toString(), token) << "readable while the process lives";
    store.close();

    const QByteArray bytes = fileBytes(store.storeFolder());
    EXPECT_TRUE(bytes.contains("example.invalid")) << "ordinary keys are on disk";
    EXPECT_FALSE(bytes.contains(token.toUtf8()));
    EXPECT_FALSE(bytes.contains(apiKey.toUtf8()));

    store.open();
    EXPECT_FALSE(accountBox().contains("token"));
    EXPECT_FALSE(configBox().contains("API_KEY"));
}

TEST(BoxStore, RemoveOnlyTouchesTheNamedKeys)
{
    TempStore store;
    for (int i = 0; i < 5; ++i)
        logBox().add(QJsonObject{{"n", i}});
    const QStringList keys = logBox().keys();
    logBox().removeAll({keys[0], keys[2], "absent"});
    store.restart();
    EXPECT_EQ(logBox().keys(), (QStringList{keys[1], keys[3], keys[4]}));
}

// One turn's writes reach the disk as their last state, whatever came between: several writes of a
// key, a key removed and written again, a box cleared between writes. Each step is flushed, then the
// store restarted, so that what is checked is the file, and the statements kept by the store are used
// again across flushes and restarts.
TEST(BoxStore, OneTurnsWritesReachTheDiskAsTheirLastState)
{
    TempStore store;
    struct Step
    {
        const char* what;
        std::function<void()> write;
        QStringList keys;     // the cart's keys after a restart
        QJsonValue lastValue; // its "k" after a restart
    };
    const std::vector<Step> steps = {
        {"three writes of one key",
         [] {
             for (int i = 1; i <= 3; ++i)
                 cartBox().put("k", i);
         },
         {"k"},
         3},
        {"removed, then written again",
         [] {
             cartBox().remove("k");
             cartBox().put("k", 4);
         },
         {"k"},
         4},
        {"written, then removed",
         [] {
             cartBox().put("k", 5);
             cartBox().remove("k");
         },
         {},
         QJsonValue()},
        {"written, cleared, another key written",
         [] {
             cartBox().put("k", 6);
             cartBox().put("j", 1);
             cartBox().clear();
             cartBox().put("other", 7);
         },
         {"other"},
         QJsonValue()},
        {"cleared twice around a write",
         [] {
             cartBox().clear();
             cartBox().put("k", 8);
             cartBox().clear();
             cartBox().put("k", 9);
         },
         {"k"},
         9},
    };
    for (const Step& step : steps) {
        step.write();
        BoxStore::instance().flush();
        store.restart();
        EXPECT_EQ(cartBox().keys(), step.keys) << step.what;
        EXPECT_EQ(cartBox().get("k"), step.lastValue) << step.what;
    }
}

TEST(BoxStore, ACorruptFileStopsTheStartDeletingNothing)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("boxes.sqlite");
    const QByteArray garbage(4096, 'x');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    HiveHelper helper;
    EXPECT_THROW(helper.init(dir.path()), StoreError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
    EXPECT_FALSE(BoxStore::instance().isInitialised());
}

namespace {

// Maps of every kind a box holds: nested maps and lists, whole and fractional numbers, doubles that
// are whole, empty texts and containers, texts beyond Latin-1, and maps long enough for each length
// form of their head.
QList<std::pair<const char*, QJsonObject>> encodingFixtures()
{
    QJsonObject wide;
    for (int i = 0; i < 300; ++i)
        wide.insert(QStringLiteral("k%1").arg(i, 3, 10, QChar(u'0')), i % 2 ? QJsonValue(i) : QJsonValue(i + 0.5));
    QJsonObject twentyFour;
    for (int i = 0; i < 24; ++i)
        twentyFour.insert(QStringLiteral("key%1").arg(i), QJsonArray{i});
    const QJsonArray lines{
        QJsonObject{{"_id", "line_1"},
                    {"quantity", 2},
                    {"amount", 12.5},
                    {"whole", 3.0},
                    {"negativeZero", -0.0},
                    {"big", qint64(1) << 53},
                    {"name", QString::fromUtf8("Crêpe au sucre – 🍓 ナス")},
                    {"empty", ""},
                    {"none", QJsonValue()},
                    {"flags", QJsonArray{true, false}},
                    {"product", QJsonObject{{"_id", "prd_1"}, {"tags", QJsonArray()}, {"extra", QJsonObject()}}}},
        QJsonObject(), QJsonArray{QJsonArray{}, 1, -1, 1e300}};
    return {
        {"lines among other members",
         QJsonObject{{"_id", "ord_1"}, {"lines", lines}, {"leftToPay", 1250}, {"status", "pending"}}},
        {"the member alone", QJsonObject{{"lines", lines}}},
        {"an empty member", QJsonObject{{"a", 1}, {"lines", QJsonArray()}, {"z", QJsonObject()}}},
        {"a member that is no list", QJsonObject{{"lines", QString::fromUtf8("déjà")}, {"n", -12.75}}},
        {"24 members",
         [&] {
             QJsonObject map = twentyFour;
             map.insert("lines", lines);
             return map;
         }()},
        {"300 members",
         [&] {
             QJsonObject map = wide;
             map.insert("lines", lines);
             return map;
         }()},
        {"no such member", QJsonObject{{"other", lines}}},
    };
}

} // namespace

// A map encoded with one member's bytes given is the map encoded whole, byte for byte, and reads back
// as the same value.
TEST(BoxStore, AMapEncodedFromAKnownMemberIsTheWholeMapEncoded)
{
    for (const auto& [what, map] : encodingFixtures()) {
        const QByteArray whole = encodeBoxValue(map);
        const QByteArray spliced = encodeBoxMap(map, u"lines", encodeBoxValue(map.value("lines")));
        EXPECT_EQ(spliced, whole) << what;
        EXPECT_EQ(QCborValue::fromCbor(spliced).toJsonValue(), QJsonValue(map)) << what;
    }
}

// A value's stored bytes are Qt's CBOR encoding of it, byte for byte, whatever their size (from one
// byte to a map far larger than the encoder's first room).
TEST(BoxStore, StoredBytesAreTheValuesCborEncoding)
{
    std::vector<std::pair<const char*, QJsonValue>> values{
        {"null", QJsonValue()},
        {"true", true},
        {"a small whole number", 7},
        {"a large negative whole number", -(qint64(1) << 52)},
        {"a double", 12.75},
        {"the empty text", ""},
        {"a text beyond Latin-1", QString::fromUtf8("déjà vu ☕")},
        {"an empty list", QJsonArray()},
        {"an empty map", QJsonObject()},
    };
    for (const auto& [what, map] : encodingFixtures())
        values.emplace_back(what, map);
    for (const auto& [what, value] : values)
        EXPECT_EQ(encodeBoxValue(value), QCborValue::fromJsonValue(value).toCbor()) << what;
}

// Written with bytes made from parts, a value is on disk as put would have written it.
TEST(BoxStore, AValuePutWithItsBytesReadsBackAfterARestart)
{
    TempStore store;
    for (const auto& [what, map] : encodingFixtures()) {
        orderBox().putEncoded("order", map, encodeBoxMap(map, u"lines", encodeBoxValue(map.value("lines"))));
        const qint64 bytes = orderBox().storedBytes();
        store.restart();
        EXPECT_EQ(orderBox().get("order"), QJsonValue(map)) << what;
        EXPECT_TRUE(storedAlike(orderBox().get("order"), map)) << what;
        EXPECT_EQ(orderBox().storedBytes(), bytes) << what;
    }
}

TEST(BoxStore, ValuesAreStoredAlikeOnlyWhenTheirBytesAreTheSame)
{
    struct Case
    {
        const char* what;
        QJsonValue a;
        QJsonValue b;
    };
    const QJsonObject line{{"_id", "l1"}, {"quantity", 2}, {"price", QJsonObject{{"amount", 2.5}}}};
    QJsonObject otherPrice = line;
    otherPrice.insert("price", QJsonObject{{"amount", 2.75}});
    QJsonObject extraKey = line;
    extraKey.insert("note", "");
    const Case cases[] = {
        {"the same map", line, QJsonObject(line)},
        {"a nested value differs", line, otherPrice},
        {"a key more", line, extraKey},
        {"a whole number and the same double", 1, 1.0},
        {"zero and negative zero", 0.0, -0.0},
        {"large whole numbers one apart", qint64(1) << 60, (qint64(1) << 60) + 1},
        {"the same text", "café", QString::fromUtf8("café")},
        {"texts", "a", "b"},
        {"null and the empty text", QJsonValue(), ""},
        {"lists of different lengths", QJsonArray{1, 2}, QJsonArray{1, 2, 3}},
        {"the same list", QJsonArray{line, 3.5, true}, QJsonArray{line, 3.5, true}},
        {"an empty list and an empty map", QJsonArray(), QJsonObject()},
    };
    for (const Case& c : cases) {
        const bool sameBytes = encodeBoxValue(c.a) == encodeBoxValue(c.b);
        EXPECT_EQ(storedAlike(c.a, c.b), sameBytes) << c.what;
        EXPECT_EQ(storedAlike(c.b, c.a), sameBytes) << c.what;
    }
    // The table holds both answers.
    EXPECT_TRUE(storedAlike(cases[0].a, cases[0].b));
    EXPECT_FALSE(storedAlike(cases[1].a, cases[1].b));
}

// A box's revision moves with every change and only then; a box opened again never takes an older
// number.
TEST(BoxStore, ARevisionMovesWithEveryChangeOfItsBox)
{
    TempStore store;
    quint64 last = cartBox().revision();
    auto moved = [&last] {
        const quint64 now = cartBox().revision();
        const bool changed = now != last;
        last = now;
        return changed;
    };
    cartBox().put("k", 1);
    EXPECT_TRUE(moved()) << "put";
    cartBox().put("k", 1);
    EXPECT_TRUE(moved()) << "the same value put again";
    cartBox().putEncoded("j", 2, encodeBoxValue(2));
    EXPECT_TRUE(moved()) << "put with its bytes";
    cartBox().remove("absent");
    EXPECT_FALSE(moved()) << "nothing removed";
    cartBox().get("k");
    EXPECT_FALSE(moved()) << "a read";
    logBox().add(QJsonObject());
    EXPECT_FALSE(moved()) << "another box written";
    cartBox().remove("k");
    EXPECT_TRUE(moved()) << "a key removed";
    cartBox().clear();
    EXPECT_TRUE(moved()) << "cleared";
    const quint64 highest = std::max(last, logBox().revision());
    store.restart();
    EXPECT_GT(cartBox().revision(), highest) << "opened again: a number never handed out before";
}
