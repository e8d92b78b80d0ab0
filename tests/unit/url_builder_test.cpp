#include "core/net/api_path.h"

#include <QJsonArray>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

const QString kBase = QStringLiteral("https://pos.example.test/api/v2");

struct SegmentCase
{
    const char* name;
    QString segment;
    QString encoded;
};

} // namespace

TEST(ApiPath, EachSegmentStaysOneSegment)
{
    const SegmentCase cases[] = {
        {"plain", QStringLiteral("ABC-123_x.y~z"), QStringLiteral("ABC-123_x.y~z")},
        {"slash", QStringLiteral("a/b"), QStringLiteral("a%2Fb")},
        {"question mark", QStringLiteral("a?b=c"), QStringLiteral("a%3Fb%3Dc")},
        {"hash", QStringLiteral("a#b"), QStringLiteral("a%23b")},
        {"plus", QStringLiteral("a+b"), QStringLiteral("a%2Bb")},
        {"spaces", QStringLiteral(" a b "), QStringLiteral("%20a%20b%20")},
        {"percent", QStringLiteral("100%25"), QStringLiteral("100%2525")},
        {"unicode", QStringLiteral("café✓"), QStringLiteral("caf%C3%A9%E2%9C%93")},
        {"backslash and ampersand", QStringLiteral("a\\b&c"), QStringLiteral("a%5Cb%26c")},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = apiPath({QStringLiteral("devices"), c.segment, QStringLiteral("logger")});
        EXPECT_EQ(path, QStringLiteral("/devices/") + c.encoded + QStringLiteral("/logger"));

        // What the server receives: the same three segments, the middle one decoding to the input,
        // and no query or fragment.
        const QUrl url = apiUrl(kBase, path);
        const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/');
        ASSERT_EQ(segments.size(), 6) << url.toString().toStdString(); // "", api, v2, devices, <sn>, logger
        EXPECT_EQ(QUrl::fromPercentEncoding(segments[4].toUtf8()), c.segment);
        EXPECT_EQ(segments[5], QStringLiteral("logger"));
        EXPECT_FALSE(url.hasQuery());
        EXPECT_FALSE(url.hasFragment());
    }
}

TEST(ApiPath, DotSegmentsAreNeverSent)
{
    // The network layer resolves "." and ".." (even percent-encoded), which would move the request
    // to another route: such an address is refused.
    for (const QString& dots : {QStringLiteral("."), QStringLiteral("..")}) {
        const QString path = apiPath({QStringLiteral("devices"), dots, QStringLiteral("logger")});
        EXPECT_FALSE(path.contains(QStringLiteral("/../"))) << path.toStdString();
        EXPECT_THROW(apiUrl(kBase, path), InvalidAddress);
    }
    EXPECT_THROW(apiUrl(kBase, QStringLiteral("/devices/../orders")), InvalidAddress);
    EXPECT_NO_THROW(apiUrl(kBase, apiPath({QStringLiteral("a..b"), QStringLiteral("...x")})));
}

TEST(ApiUrl, QueryValuesCannotAddParameters)
{
    const QString hostile = QStringLiteral("a+b&admin=1=2#frag %41é");
    const QUrl url = apiUrl(kBase, QStringLiteral("/scan"),
                            QJsonObject{{QStringLiteral("code"), hostile},
                                        {QStringLiteral("page"), 2},
                                        {QStringLiteral("all"), true},
                                        {QStringLiteral("k&ey"), QStringLiteral("v")}});
    const QString encoded = url.toString(QUrl::FullyEncoded);
    EXPECT_TRUE(encoded.contains(QStringLiteral("code=a%2Bb%26admin%3D1%3D2%23frag%20%2541%C3%A9")))
        << encoded.toStdString();
    EXPECT_FALSE(url.hasFragment());

    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 4);
    QMap<QString, QString> decoded;
    for (const auto& [key, value] : items)
        decoded.insert(key, value);
    EXPECT_EQ(decoded.value(QStringLiteral("code")), hostile);
    EXPECT_EQ(decoded.value(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(decoded.value(QStringLiteral("all")), QStringLiteral("true"));
    EXPECT_EQ(decoded.value(QStringLiteral("k&ey")), QStringLiteral("v"));
}

TEST(ApiUrl, PathIsAddedToTheBaseAddress)
{
    const struct
    {
        QString base;
        QString path;
        QString expected;
    } cases[] = {
        {kBase, QStringLiteral("/orders/add"), QStringLiteral("https://pos.example.test/api/v2/orders/add")},
        {QStringLiteral("http://127.0.0.1:3000/api/v2/"), QStringLiteral("/x"),
         QStringLiteral("http://127.0.0.1:3000/api/v2/x")},
        // A "?" or "#" written into a path by hand stays in the path.
        {kBase, QStringLiteral("/orders/1?x=1#y"),
         QStringLiteral("https://pos.example.test/api/v2/orders/1%3Fx=1%23y")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(apiUrl(c.base, c.path).toString(QUrl::FullyEncoded), c.expected);

    for (const QString& bad :
         {QString(), QStringLiteral("/api/v2"), QStringLiteral("ftp://host/api/v2"), QStringLiteral("not an address")})
        EXPECT_THROW(apiUrl(bad, QStringLiteral("/x")), InvalidAddress) << bad.toStdString();
}

TEST(ApiUrl, AListRepeatsItsKeyOncePerItem)
{
    const struct
    {
        const char* what;
        QJsonObject query;
        QList<std::pair<QString, QString>> items; // decoded, in order
        bool hasQuery;
    } cases[] = {
        {"two rooms", QJsonObject{{"rooms", QJsonArray{"r1", "r2"}}}, {{"rooms", "r1"}, {"rooms", "r2"}}, true},
        {"empty lists send nothing", QJsonObject{{"premises", QJsonArray{}}, {"rooms", QJsonArray{}}}, {}, false},
        {"an empty list beside plain values",
         QJsonObject{{"end", "2026-01-02"}, {"premises", QJsonArray{}}, {"start", "2026-01-02"}},
         {{"end", "2026-01-02"}, {"start", "2026-01-02"}},
         true},
        {"items keep the list's order and stay one value each",
         QJsonObject{{"premises", QJsonArray{"b&x=1", "a+b", 3}}},
         {{"premises", "b&x=1"}, {"premises", "a+b"}, {"premises", "3"}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QUrl url = apiUrl(kBase, QStringLiteral("/bookings/listing/order-payments"), c.query);
        EXPECT_EQ(url.hasQuery(), c.hasQuery) << url.toString().toStdString();
        const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        EXPECT_EQ(items, c.items) << url.toString().toStdString();
    }
    EXPECT_EQ(apiUrl(kBase, QStringLiteral("/x"), QJsonObject{{"rooms", QJsonArray{"r1", "r2"}}})
                  .toString(QUrl::FullyEncoded),
              kBase + QStringLiteral("/x?rooms=r1&rooms=r2"));
}
