// The rules of a request that may reach the server twice: which requests Qt may send again on a closed
// connection, the body that reads once (it may start again only while none of it was read) and the
// request keys kept for a retry of the same post.
#include "core/net/http_client.h"
#include "core/net/one_pass_body.h"
#include "core/net/request_keys.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RequestRules, OnlyAReadOrAReadingPostMaySendAgainNotAKeyedPost)
{
    const struct
    {
        const char* what;
        QByteArray method;
        bool readOnly;
        HeaderList headers;
        bool again;
    } cases[] = {
        {"a read", "GET", false, {}, true},
        {"a post that only reads", "POST", true, {}, true},
        {"a post under a request key: the server may not honour it", "POST", false, requestKeyHeader("k-1"), false},
        {"the key's name in lower case", "POST", false, {{"idempotency-key", "k-1"}}, false},
        {"a post that acts", "POST", false, {{"authorization", "JWT x"}}, false},
        {"another method that acts", "DELETE", false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest request;
        request.method = c.method;
        request.readOnly = c.readOnly;
        request.headers = c.headers;
        EXPECT_EQ(maySendAgain(request), c.again);
    }
}

// Qt reads the body again from its start to send it on a new connection: only a body none of which has
// left may start again. A body without bytes is whole once the request's head is written.
TEST(RequestRules, AOnePassBodyStartsAgainOnlyWhileNothingWasRead)
{
    OnePassBody body("{\"amount\":5}");
    EXPECT_TRUE(body.reset()) << "nothing read: nothing sent";
    char first = 0;
    ASSERT_EQ(body.read(&first, 1), 1);
    EXPECT_EQ(first, '{');
    EXPECT_FALSE(body.reset()) << "a byte read may have reached the server";
    EXPECT_EQ(body.readAll(), QByteArray("\"amount\":5}")) << "a refused reset leaves the rest to read";
    EXPECT_FALSE(body.reset());

    OnePassBody whole("{}");
    EXPECT_TRUE(whole.reset());
    EXPECT_EQ(whole.readAll(), QByteArray("{}")) << "a reset before reading gives the whole body";

    OnePassBody empty{QByteArray()};
    EXPECT_FALSE(empty.reset()) << "a request without a body was whole with its head";
}

TEST(RequestRules, RequestKeysStayForARetryOfTheSameContent)
{
    RequestKeys keys;
    const QJsonObject a{{u"amount"_s, u"12.5"_s}};
    const QJsonObject b{{u"amount"_s, u"13"_s}};
    const QByteArray first = keys.keyFor(a);
    keys.settled(a, false);
    EXPECT_EQ(keys.keyFor(a), first);
    EXPECT_NE(keys.keyFor(b), first);
    const QByteArray other = keys.keyFor(b);
    EXPECT_EQ(keys.keyFor(a), first) << "another post in between keeps the first one's key";
    keys.settled(a, true);
    EXPECT_NE(keys.keyFor(a), first);
    EXPECT_EQ(keys.keyFor(b), other);
    EXPECT_TRUE(carriesRequestKey(requestKeyHeader(first)));
}
