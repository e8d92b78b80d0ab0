#include "core/log.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/net/request_keys.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_payments.h"
#include "domain/payment/passculture.h"
#include "domain/planning/calendar_events.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kSerial = QString::fromLatin1(BackendProcess::kVirtualSerial);
const QString kApiKey = QString::fromLatin1(BackendProcess::kVirtualApiKey);
const QString kConnection = QStringLiteral("Veuillez vérifier votre connexion internet");

// The app's base of a provisioned desktop pointed at `baseUrl`.
void provision(const QString& baseUrl)
{
    configBox().put(QStringLiteral("BASE_URL"), baseUrl);
    configBox().put(QStringLiteral("API_KEY"), kApiKey);
    configBox().put(QStringLiteral("SN"), kSerial);
    configBox().put(QStringLiteral("version"), QStringLiteral("1.2.3"));
    baseApi().resetForTests();
}

QList<QJsonObject> entriesWithMessage(const QString& message)
{
    QList<QJsonObject> found;
    for (const QJsonValue& entry : logBox().values()) {
        if (entry[QStringLiteral("message")].toString() == message)
            found.append(entry.toObject());
    }
    return found;
}

class ServerClientTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        provision(backend().baseUrl());
    }
    void TearDown() override { setRequestTimeout(kDefaultRequestTimeout); }

    // The requests the back-end received to `path` (under /api/v2), oldest first.
    QJsonArray apiRequests(const QString& path) { return requests(QStringLiteral("/api/v2") + path); }

    RecordingUiServices ui;
};

} // namespace

TEST_F(ServerClientTest, UserClientHeadersBeforeAndAfterLogin)
{
    const auto answer = QCoro::waitFor(baseApi().post(
        QStringLiteral("/auth/token-pos"), QJsonObject{{QStringLiteral("username"), QStringLiteral("claire")},
                                                       {QStringLiteral("code"), QStringLiteral("123456")}}));
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ((*answer)[QStringLiteral("success")], QJsonValue(true));
    const QString token = (*answer)[QStringLiteral("token")].toString();

    const QJsonArray logins = apiRequests(QStringLiteral("/auth/token-pos"));
    ASSERT_EQ(logins.size(), 1);
    const QJsonValue headers = logins[0][QStringLiteral("headers")];
    EXPECT_EQ(headers[QStringLiteral("authorization")].toString(), QStringLiteral("JWT null"));
    EXPECT_EQ(headers[QStringLiteral("x-auth-type")].toString(), QStringLiteral("jwt"));
    EXPECT_EQ(headers[QStringLiteral("user-agent")].toString(), QStringLiteral("RAZ8I/1.2.3 (VIRTUALDEVICE)"));
    EXPECT_TRUE(headers[QStringLiteral("content-type")].toString().startsWith(QStringLiteral("application/json")));

    // The token written after the login is carried by the very next request.
    accountBox().put(QStringLiteral("token"), token);
    const auto me = QCoro::waitFor(baseApi().get(QStringLiteral("/auth/me")));
    ASSERT_TRUE(me.has_value());
    EXPECT_EQ((*me)[QStringLiteral("user")][QStringLiteral("_id")].toString(), QStringLiteral("acc_claire"));
    const QJsonArray mes = apiRequests(QStringLiteral("/auth/me"));
    ASSERT_EQ(mes.size(), 1);
    EXPECT_EQ(mes[0][QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
              QStringLiteral("JWT ") + token);
    EXPECT_TRUE(ui.banners.isEmpty());
    EXPECT_TRUE(logBox().isEmpty());
}

TEST_F(ServerClientTest, DeviceClientHeaders)
{
    const QJsonValue answer = testenv::run(getDioDevice().get(apiPath({QStringLiteral("devices"), kSerial})));
    EXPECT_EQ(answer[QStringLiteral("device")][QStringLiteral("reference")].toString(), kSerial);

    const QJsonArray sent = apiRequests(QStringLiteral("/devices/VIRTUALDEVICE"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject headers = sent[0][QStringLiteral("headers")].toObject();
    EXPECT_EQ(headers[QStringLiteral("authorization")].toString(), QStringLiteral("Bearer ") + kApiKey);
    EXPECT_EQ(headers[QStringLiteral("user-agent")].toString(), QStringLiteral("RAZ8I/init (VIRTUALDEVICE)"));
    EXPECT_FALSE(headers.contains(QStringLiteral("x-auth-type")));
}

TEST_F(ServerClientTest, QueryTextReachesTheServerAsOneValue)
{
    accountBox().put(QStringLiteral("token"), QStringLiteral("not-a-token"));
    const QString hostile = QStringLiteral("VIRTUAL DEVICE+&serial_number=X#y");
    QCoro::waitFor(
        baseApi().get(QStringLiteral("/pos/products/stock"), QJsonObject{{QStringLiteral("serial_number"), hostile}}));
    const QJsonArray sent = apiRequests(QStringLiteral("/pos/products/stock"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject query = sent[0][QStringLiteral("query")].toObject();
    EXPECT_EQ(query.keys(), QStringList{QStringLiteral("serial_number")});
    EXPECT_EQ(query[QStringLiteral("serial_number")].toString(), hostile);
}

TEST_F(ServerClientTest, RefusalWithErrorTextGivesOneEntryAndOneBanner)
{
    const QString path = QStringLiteral("/coupons/add");
    FailRule rule;
    rule.method = QStringLiteral("POST");
    rule.path = QStringLiteral("/api/v2/coupons/add");
    rule.status = 400;
    rule.body = QJsonObject{{QStringLiteral("error"), QStringLiteral("Montant invalide")}};

    // The same single report from both clients; the user client gives nothing, the device client raises.
    failNext(rule);
    EXPECT_FALSE(QCoro::waitFor(baseApi().post(path, QJsonObject{{QStringLiteral("amount_off"), 5}})).has_value());
    failNext(rule);
    std::optional<RequestError> raised;
    try {
        testenv::run(getDioDevice().post(path, QJsonObject()));
    } catch (const RequestError& e) {
        raised = e;
    }
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->statusCode, std::optional<int>(400));
    EXPECT_EQ(raised->body[QStringLiteral("error")].toString(), QStringLiteral("Montant invalide"));

    ASSERT_EQ(logBox().size(), 2);
    ASSERT_EQ(ui.banners.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonValue entry = logBox().values()[i];
        EXPECT_EQ(entry[QStringLiteral("message")].toString(), QStringLiteral("POS: Dio Request Error"));
        const QJsonObject metadata = entry[QStringLiteral("metadata")].toObject();
        EXPECT_EQ(metadata[QStringLiteral("status_code")].toString(), QStringLiteral("400"));
        EXPECT_EQ(metadata[QStringLiteral("type")].toString(), QStringLiteral("bad response"));
        EXPECT_EQ(metadata[QStringLiteral("request_options_uri")].toString(),
                  backend().baseUrl() + QStringLiteral("/api/v2/coupons/add"));
        EXPECT_EQ(metadata.keys(), (QStringList{"error", "message", "request_options_uri", "status_code", "type"}));
        EXPECT_EQ(ui.banners[i].text, QStringLiteral("An error occurred Montant invalide"));
        EXPECT_EQ(ui.banners[i].color, banner_colors::red);
    }
}

TEST_F(ServerClientTest, HtmlErrorPageShowsTheFailureDescription)
{
    FailRule rule;
    rule.path = QStringLiteral("/api/v2/auth/me");
    rule.body = QStringLiteral("<html><body>Internal error</body></html>");
    rule.contentType = QStringLiteral("text/html");
    failNext(rule);
    EXPECT_FALSE(QCoro::waitFor(baseApi().get(QStringLiteral("/auth/me"))).has_value());

    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, QStringLiteral("An error occurred The server answered with status 500."));
    const auto failures = entriesWithMessage(QStringLiteral("POS: Dio Request Error"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0][QStringLiteral("metadata")][QStringLiteral("status_code")].toString(), QStringLiteral("500"));
    // Reading "error" from a text body is itself logged, after the failure.
    const auto getInErrors = entriesWithMessage(QStringLiteral("POS: getIn error"));
    ASSERT_EQ(getInErrors.size(), 1);
    EXPECT_TRUE(getInErrors[0][QStringLiteral("metadata")][QStringLiteral("data")].toString().contains(
        QStringLiteral("Internal error")));
    EXPECT_EQ(logBox().size(), 2);
}

TEST_F(ServerClientTest, ServerDownIsReportedOnceByEitherClient)
{
    provision(QStringLiteral("http://127.0.0.1:9")); // the discard port: nobody listens

    EXPECT_FALSE(QCoro::waitFor(baseApi().get(QStringLiteral("/auth/me"))).has_value());
    bool raised = false;
    try {
        testenv::run(getDioDevice().get(apiPath({QStringLiteral("devices"), kSerial})));
    } catch (const RequestError& e) {
        raised = true;
        EXPECT_FALSE(e.statusCode.has_value());
        EXPECT_EQ(e.kind, QStringLiteral("connection error"));
    }
    EXPECT_TRUE(raised);

    ASSERT_EQ(ui.banners.size(), 2);
    ASSERT_EQ(logBox().size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ui.banners[i].text, QStringLiteral("An error occurred ") + kConnection);
        const QJsonValue metadata = logBox().values()[i][QStringLiteral("metadata")];
        EXPECT_EQ(metadata[QStringLiteral("status_code")].toString(), QStringLiteral("null"));
        EXPECT_EQ(metadata[QStringLiteral("type")].toString(), QStringLiteral("connection error"));
        EXPECT_NE(metadata[QStringLiteral("error")].toString(), QStringLiteral("null"));
    }
}

TEST_F(ServerClientTest, HangingRequestEndsAsATransportFailure)
{
    setRequestTimeout(std::chrono::milliseconds(300));
    latency(std::chrono::milliseconds(5000));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(QCoro::waitFor(baseApi().get(QStringLiteral("/ping"))).has_value());
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_THROW(testenv::run(getDioDevice().get(QStringLiteral("/ping"))), RequestError);
    latency(std::chrono::milliseconds(0));

    ASSERT_EQ(ui.banners.size(), 2);
    EXPECT_EQ(ui.banners[0].text, QStringLiteral("An error occurred ") + kConnection);
    ASSERT_EQ(logBox().size(), 2);
    const QJsonValue metadata = logBox().values()[0][QStringLiteral("metadata")];
    EXPECT_EQ(metadata[QStringLiteral("status_code")].toString(), QStringLiteral("null"));
    EXPECT_EQ(metadata[QStringLiteral("type")].toString(), QStringLiteral("receive timeout"));
}

// Qt sends a request again, once, when its connection closes before the answer has begun: a server
// closing a kept-alive connection as the request arrives, before acting on it. What is harmless twice
// goes again and gets its answer with nothing reported: a read, a post that only reads (the planning's
// day, a cart's estimate). A post that may act goes once, with or without a body, under a request key
// or not (the server is not known to honour one), from either client, and so does a read that acts (the
// payment link's mail, a pass token used up); its failure is reported once as a cut connection.
TEST_F(ServerClientTest, ACutConnectionSendsAgainOnlyWhatIsHarmlessTwice)
{
    ASSERT_FALSE(logInAs(QStringLiteral("claire"), QStringLiteral("123456")).isEmpty());
    const QJsonObject coupon{{QStringLiteral("amount_off"), 5}, {QStringLiteral("name"), QStringLiteral("Bon test")}};
    const struct
    {
        const char* what;
        const char* method;
        const char* path;
        std::function<bool()> send; // true when the answer came and was accepted
        int sent;                   // the tries the server received
    } cases[] = {
        {"a read, device client", "GET", "/devices/VIRTUALDEVICE",
         [] {
             const QJsonValue device = testenv::run(getDioDevice().get(apiPath({QStringLiteral("devices"), kSerial})));
             return device[QStringLiteral("device")][QStringLiteral("reference")].toString() == kSerial;
         },
         2},
        {"a post that only reads: the planning's day", "POST", "/planning/json",
         [] {
             const QJsonObject day{{QStringLiteral("start"), QStringLiteral("2026-12-16")}};
             return ServerAnswer(testenv::run(postPlanning(day))).accepted();
         },
         2},
        {"a post that only reads: a cart's estimate", "POST", "/pos/estimate-cart-json",
         [] {
             const QJsonArray items{QJsonObject{{"product", "prd_soda"}, {"price", "prc_soda"}, {"quantity", 2}}};
             return testenv::run(estimateCart(items)).has_value();
         },
         2},
        {"a post under a request key", "POST", "/coupons/add",
         [&coupon] {
             const HeaderList key = requestKeyHeader("coupon-attempt-1");
             return ServerAnswer(testenv::run(baseApi().post(QStringLiteral("/coupons/add"), coupon, {}, key)))
                 .accepted();
         },
         1},
        {"a read that acts: the payment link's mail", "GET", "/payments/pay_link_1/link",
         [] { return testenv::run(sendPaymentLink(QStringLiteral("pay_link_1"))).has_value(); }, 1},
        {"a read that acts: a pass token kept", "GET", "/payments/passculture/keep-token",
         [] { return testenv::run(keepPasscultureToken(QStringLiteral("TOKEN1"))).has_value(); }, 1},
        {"a post that acts, with a body", "POST", "/coupons/add",
         [&coupon] { return testenv::run(baseApi().post(QStringLiteral("/coupons/add"), coupon)).has_value(); }, 1},
        {"a post that acts, no body", "POST", "/orders/add",
         [] { return testenv::run(baseApi().post(QStringLiteral("/orders/add"))).has_value(); }, 1},
        {"a post that acts, device client", "POST", "/devices/VIRTUALDEVICE/logger",
         [] {
             try {
                 testenv::run(getDioDevice().post(QStringLiteral("/devices/VIRTUALDEVICE/logger"), QJsonObject()));
             } catch (const RequestError&) {
                 return false;
             }
             return true;
         },
         1},
    };
    const auto couponsMade = [this, &coupon] {
        int made = 0;
        for (const QJsonValue& c : backend().getJson(QStringLiteral("/__test/state"))[u"data"][u"coupons"].toArray())
            made += c[u"name"] == coupon[u"name"] ? 1 : 0;
        return made;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QString::fromLatin1(c.path);
        FailRule drop;
        drop.mode = FailMode::Drop;
        drop.method = QString::fromLatin1(c.method);
        drop.path = QStringLiteral("/api/v2") + path;
        failNext(drop);
        clearJournal();
        ui.banners.clear();
        logBox().clear();
        const int couponsBefore = couponsMade();
        const bool answered = c.send();
        const QJsonArray tries = apiRequests(path);
        ASSERT_EQ(tries.size(), c.sent);
        if (c.sent == 1) {
            EXPECT_FALSE(answered);
            ASSERT_EQ(ui.banners.size(), 1);
            EXPECT_EQ(ui.banners[0].text, QStringLiteral("An error occurred ") + kConnection);
            const QList<QJsonObject> reported = entriesWithMessage(QStringLiteral("POS: Dio Request Error"));
            ASSERT_EQ(reported.size(), 1);
            EXPECT_EQ(reported[0][QStringLiteral("metadata")][QStringLiteral("type")].toString(),
                      QStringLiteral("connection error"));
            EXPECT_EQ(couponsMade(), couponsBefore);
            continue;
        }
        EXPECT_TRUE(answered);
        EXPECT_TRUE(ui.banners.isEmpty());
        EXPECT_TRUE(entriesWithMessage(QStringLiteral("POS: Dio Request Error")).isEmpty());
        EXPECT_EQ(tries[1][u"body"], tries[0][u"body"]) << "the same body again";
    }
}

TEST_F(ServerClientTest, SecretQueryValuesNeverReachTheLog)
{
    EXPECT_THROW(testenv::run(getDioDevice().get(QStringLiteral("/no/such/route"),
                                                 QJsonObject{{QStringLiteral("token"), QStringLiteral("s3cr3t-token")},
                                                             {QStringLiteral("api_key"), QStringLiteral("s3cr3t-key")},
                                                             {QStringLiteral("page"), QStringLiteral("2")}})),
                 RequestError);
    ASSERT_EQ(logBox().size(), 1);
    const QByteArray stored = QJsonDocument(logBox().values()[0].toObject()).toJson();
    EXPECT_FALSE(stored.contains("s3cr3t")) << stored.constData();
    EXPECT_TRUE(stored.contains("page=2")) << stored.constData();
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_FALSE(ui.banners[0].text.contains(QStringLiteral("s3cr3t")));
}

TEST_F(ServerClientTest, BytesThenJson)
{
    accountBox().put(QStringLiteral("token"), QStringLiteral("not-a-token"));
    const auto bytes = QCoro::waitFor(baseApi().postBytes(
        QStringLiteral("/auth/token-pos"), QJsonObject{{QStringLiteral("username"), QStringLiteral("claire")},
                                                       {QStringLiteral("code"), QStringLiteral("123456")}}));
    ASSERT_TRUE(bytes.has_value());
    const QJsonDocument login = QJsonDocument::fromJson(*bytes);
    ASSERT_TRUE(login.isObject()) << bytes->constData();

    // Asking one request for bytes leaves the next one decoded.
    accountBox().put(QStringLiteral("token"), login[QStringLiteral("token")].toString());
    const auto me = QCoro::waitFor(baseApi().get(QStringLiteral("/auth/me")));
    ASSERT_TRUE(me.has_value());
    EXPECT_TRUE(me->isObject());
}

TEST_F(ServerClientTest, ImageBytesCarryNoDeviceKey)
{
    const QByteArray image = testenv::run(
        getDioDevice().getBytes(backend().baseUrl() + QStringLiteral("/brackwell/image/upload/w_150/abc.webp")));
    EXPECT_TRUE(image.startsWith("\x89PNG"));
    const QJsonArray sent = journal();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent[0][QStringLiteral("headers")].toObject().contains(QStringLiteral("authorization")));
}

// An answer that says it is JSON and does not parse is a failed request for both clients, however
// successful its status: one log entry with the status and the answer's start, one banner.
TEST_F(ServerClientTest, AJsonAnswerThatDoesNotParseIsAFailedRequest)
{
    const QString deep = QString(2000, u'[') + QString(2000, u']');
    struct Case
    {
        const char* what;
        FailMode mode;
        QJsonValue body;
        QString excerpt; // the log entry's "error" starts with it
    } cases[] = {
        {"cut", FailMode::Cut, QJsonObject{{"success", true}, {"devices", QJsonArray{1, 2, 3}}}, "{\"devices\":[1"},
        {"empty", FailMode::Empty, QJsonValue(QJsonValue::Undefined), "(empty answer)"},
        {"nested past the parser's limit", FailMode::Status, deep, "[[[["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logBox().clear();
        ui.banners.clear();
        FailRule rule;
        rule.path = QStringLiteral("/api/v2/devices/listing");
        rule.times = 2;
        rule.mode = c.mode;
        rule.body = c.body;
        if (c.mode == FailMode::Status) {
            rule.status = 200;
            rule.contentType = QStringLiteral("application/json");
        }
        failNext(rule);

        EXPECT_FALSE(QCoro::waitFor(baseApi().get(QStringLiteral("/devices/listing"))).has_value());
        std::optional<RequestError> raised;
        try {
            testenv::run(getDioDevice().get(QStringLiteral("/devices/listing")));
        } catch (const RequestError& e) {
            raised = e;
        }
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->statusCode, std::optional<int>(200));
        EXPECT_EQ(raised->kind, QStringLiteral("bad response"));

        ASSERT_EQ(ui.banners.size(), 2);
        EXPECT_EQ(ui.banners[0].text, QStringLiteral("An error occurred The server's answer could not be read."));
        EXPECT_EQ(ui.banners[0].color, banner_colors::red);
        const auto failures = entriesWithMessage(QStringLiteral("POS: Dio Request Error"));
        ASSERT_EQ(failures.size(), 2);
        const QJsonObject metadata = failures[0][QStringLiteral("metadata")].toObject();
        EXPECT_EQ(metadata[QStringLiteral("status_code")].toString(), QStringLiteral("200"));
        EXPECT_EQ(metadata[QStringLiteral("type")].toString(), QStringLiteral("bad response"));
        const QString excerpt = metadata[QStringLiteral("error")].toString();
        EXPECT_TRUE(excerpt.startsWith(c.excerpt)) << excerpt.toStdString();
        EXPECT_LE(excerpt.size(), 200) << "a short excerpt, not the whole answer";
    }
}

// Every answer of the server is a JSON map. A success that is anything else (a captive portal's page,
// a proxy's text, a bare JSON value or list) is a failed request for both clients, reported as a 500
// is: the user client gives nothing, the device client raises. Handed on, the caller would read it as
// "no data" (an empty day) or as a refusal (a closed day).
TEST_F(ServerClientTest, ASuccessThatIsNotAJsonMapIsAFailedRequest)
{
    struct Case
    {
        const char* what;
        FailMode mode;
        QJsonValue body;
        QString contentType;
        QString excerpt; // the log entry's "error" starts with it
    } cases[] = {
        {"HTML page", FailMode::Html, QJsonValue(QJsonValue::Undefined), {}, "<!DOCTYPE html>"},
        {"JSON text", FailMode::JsonText, QJsonValue(QJsonValue::Undefined), {}, "\"Service"},
        {"plain text", FailMode::Status, QStringLiteral("OK"), {}, "OK"},
        {"JSON list", FailMode::Status, QJsonArray{QJsonObject{{"success", true}}}, {}, "[{"},
        {"JSON number", FailMode::Status, QStringLiteral("12"), QStringLiteral("application/json"), "12"},
        {"JSON true", FailMode::Status, QStringLiteral("true"), QStringLiteral("application/json"), "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logBox().clear();
        ui.banners.clear();
        FailRule rule;
        rule.path = QStringLiteral("/api/v2/ping");
        rule.times = 3;
        rule.mode = c.mode;
        rule.body = c.body;
        rule.contentType = c.contentType;
        if (c.mode == FailMode::Status)
            rule.status = 200;
        failNext(rule);

        EXPECT_FALSE(QCoro::waitFor(baseApi().get(QStringLiteral("/ping"))).has_value());
        EXPECT_FALSE(QCoro::waitFor(baseApi().post(QStringLiteral("/ping"), QJsonObject())).has_value());
        std::optional<RequestError> raised;
        try {
            testenv::run(getDioDevice().get(QStringLiteral("/ping")));
        } catch (const RequestError& e) {
            raised = e;
        }
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->statusCode, std::optional<int>(200));

        ASSERT_EQ(ui.banners.size(), 3);
        for (const auto& banner : ui.banners) {
            EXPECT_EQ(banner.text, QStringLiteral("An error occurred The server's answer could not be read."));
            EXPECT_EQ(banner.color, banner_colors::red);
        }
        const auto failures = entriesWithMessage(QStringLiteral("POS: Dio Request Error"));
        ASSERT_EQ(failures.size(), 3);
        const QJsonObject metadata = failures[0][QStringLiteral("metadata")].toObject();
        EXPECT_EQ(metadata[QStringLiteral("status_code")].toString(), QStringLiteral("200"));
        EXPECT_EQ(metadata[QStringLiteral("type")].toString(), QStringLiteral("bad response"));
        EXPECT_TRUE(metadata[QStringLiteral("error")].toString().startsWith(c.excerpt))
            << metadata[QStringLiteral("error")].toString().toStdString();
        EXPECT_EQ(logBox().size(), 3) << "one entry per request, nothing else (no \"getIn error\")";
    }
    // The next answer is read as usual.
    const auto answer = QCoro::waitFor(baseApi().get(QStringLiteral("/ping")));
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(ServerAnswer(answer).accepted());
}

// The time-out bounds the whole request: an answer trickling in a byte at a time, each byte well
// within the time-out, still fails once the time-out has passed since the request began. The
// trickled answer is valid JSON, so only the bound makes this request fail.
TEST_F(ServerClientTest, AnAnswerTricklingInFailsAtTheTimeout)
{
    setRequestTimeout(std::chrono::milliseconds(1500));
    FailRule rule;
    rule.path = QStringLiteral("/api/v2/ping");
    rule.mode = FailMode::Trickle;
    rule.intervalMs = 300;
    rule.body = QJsonObject{{QStringLiteral("success"), true}};
    failNext(rule);

    std::optional<RequestError> raised;
    try {
        testenv::run(getDioDevice().get(QStringLiteral("/ping")));
    } catch (const RequestError& e) {
        raised = e;
    }
    ASSERT_TRUE(raised.has_value()) << "the trickle must not be waited for to its end";
    EXPECT_EQ(raised->kind, QStringLiteral("receive timeout"));
    EXPECT_FALSE(raised->statusCode.has_value());
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, QStringLiteral("An error occurred ") + kConnection);
    const auto failures = entriesWithMessage(QStringLiteral("POS: Dio Request Error"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0][QStringLiteral("metadata")][QStringLiteral("type")].toString(),
              QStringLiteral("receive timeout"));
}
