// The rules of a request that may reach the server twice: which requests Qt may send again on a closed
// connection, the body that reads once (it may start again only while none of it was read) and the
// request keys kept for a retry of the same post; and the one rule of what an answer says of the act it
// answers.
#include "core/net/act_outcome.h"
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
    EXPECT_NE(keys.keyFor(a), first) << "an answer that came (accepted or refused) retires the key";
    EXPECT_EQ(keys.keyFor(b), other);
    EXPECT_TRUE(carriesRequestKey(requestKeyHeader(first)));
}

// Only the server's own no is a refusal: its answer says so in a 2xx, or with a status by which it did
// not act on the request as sent. Whatever else came (a page, a 5xx, the same key still at work, nothing)
// says nothing of the act.
TEST(RequestRules, OneRuleTellsAnActDoneRefusedOrUnknown)
{
    const QJsonObject no{{u"success"_s, false}, {u"error"_s, u"Non"_s}};
    const struct
    {
        const char* what;
        std::optional<int> status;
        QJsonValue body;
        ActOutcome outcome;
    } cases[] = {
        {"accepted", 200, QJsonObject{{u"success"_s, true}}, ActOutcome::Done},
        {"a 2xx saying no", 200, no, ActOutcome::Refused},
        {"a 201 saying no", 201, no, ActOutcome::Refused},
        {"a 2xx saying neither", 200, QJsonObject{{u"order"_s, QJsonObject()}}, ActOutcome::Unknown},
        {"a 2xx page (a portal's)", 200, u"<html>Wi-Fi</html>"_s, ActOutcome::Unknown},
        {"a 2xx without a body", 200, QJsonValue(), ActOutcome::Unknown},
        {"the server's 400", 400, no, ActOutcome::Refused},
        {"the server's 401", 401, no, ActOutcome::Refused},
        {"the server's 403", 403, no, ActOutcome::Refused},
        {"the server's 404", 404, no, ActOutcome::Refused},
        {"a key bound to another request: 422", 422, no, ActOutcome::Refused},
        {"a 404 page from what stands in front", 404, u"<html>Not Found</html>"_s, ActOutcome::Unknown},
        {"the same key still at work: 409", 409, no, ActOutcome::Unknown},
        {"a 408", 408, no, ActOutcome::Unknown},
        {"a 429", 429, no, ActOutcome::Unknown},
        {"another 4xx", 405, no, ActOutcome::Unknown},
        {"a 500 saying no", 500, no, ActOutcome::Unknown},
        {"a gateway's 502 page", 502, u"Bad Gateway"_s, ActOutcome::Unknown},
        {"an HTML 504", 504, u"<html>Gateway Timeout</html>"_s, ActOutcome::Unknown},
        {"a redirect saying no", 302, no, ActOutcome::Unknown},
        {"no answer", std::nullopt, QJsonValue(), ActOutcome::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerOutcome(c.status, c.body), c.outcome) << c.what;

    // The client's result: a cut line has no status; a 2xx the client could not use keeps its page.
    HttpResult cut;
    cut.failure = RequestFailure{.kind = u"connection error"_s};
    EXPECT_EQ(actOutcome(cut), ActOutcome::Unknown);
    HttpResult portal;
    portal.statusCode = 200;
    portal.data = u"<html>Wi-Fi</html>"_s;
    portal.failure = RequestFailure{.statusCode = 200, .hasAnswer = true};
    EXPECT_EQ(actOutcome(portal), ActOutcome::Unknown);
    HttpResult refused;
    refused.statusCode = 422;
    refused.data = no;
    refused.failure = RequestFailure{.statusCode = 422, .body = no, .hasAnswer = true};
    EXPECT_EQ(actOutcome(refused), ActOutcome::Refused);
    HttpResult done;
    done.statusCode = 200;
    done.data = QJsonObject{{u"success"_s, true}};
    EXPECT_EQ(actOutcome(done), ActOutcome::Done);
}
