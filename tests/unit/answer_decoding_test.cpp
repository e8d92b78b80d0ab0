#include "core/net/http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QString shown(const std::optional<QJsonValue>& value)
{
    if (!value)
        return QStringLiteral("nothing");
    return QString::fromUtf8(QJsonDocument(QJsonArray{*value}).toJson(QJsonDocument::Compact));
}

} // namespace

// Maps and lists are read as they come, scalars through the wrapping: every shape must decode as
// before, and a body with anything after its value must still be refused.
TEST(AnswerDecoding, EveryShapeOfBody)
{
    const QByteArray json = "application/json; charset=utf-8";
    struct Case
    {
        const char* body;
        QByteArray type;
        const char* expected; // the value inside a one-element list, or "nothing"
    };
    const Case cases[] = {
        {R"({"order":{"_id":"o1"}})", json, R"([{"order":{"_id":"o1"}}])"},
        {"  \n{\"a\":1}\n", json, R"([{"a":1}])"},
        {"[1,2]", json, "[[1,2]]"},
        {"[]", json, "[[]]"},
        {"true", json, "[true]"},
        {"12", json, "[12]"},
        {"\"text\"", json, R"(["text"])"},
        {"null", json, "[null]"},
        {"", json, "nothing"},
        {"   ", json, "nothing"},
        {R"({"a":1} x)", json, "nothing"},
        {R"({"a":1}{"b":2})", json, "nothing"},
        {"[1],[2]", json, "nothing"},
        {"1,2", json, "nothing"},
        {R"({"a":)", json, "nothing"},
        {"<html>error</html>", "text/html", R"(["<html>error</html>"])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(decodeAnswer(c.body, c.type)), QString::fromUtf8(c.expected)) << c.body;
}

TEST(AnswerDecoding, OnlyAMapIsAMapAnswer)
{
    const QByteArray json = "application/json";
    ASSERT_TRUE(decodeAnswerMap(R"({"success":true})", json).has_value());
    EXPECT_TRUE(decodeAnswerMap(R"({"success":true})", json)->value(u"success").toBool());
    EXPECT_FALSE(decodeAnswerMap("[1]", json).has_value());
    EXPECT_FALSE(decodeAnswerMap("true", json).has_value());
    EXPECT_FALSE(decodeAnswerMap(R"({"success":true})", "text/plain").has_value());
}
