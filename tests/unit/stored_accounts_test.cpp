// The staff accounts as the device stores them: only what the login grid reads, never a badge tag, a
// code or anything else the listing brings along.
#include "core/loader/stored_accounts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonValue parse(const char* json) { return QJsonDocument::fromJson(json).array(); }

} // namespace

TEST(StoredAccounts, OnlyWhatTheLoginGridReads)
{
    const QJsonValue listing = parse(R"json([
        {"_id": "acc_claire", "username": "claire", "color": "rgb(225, 29, 72)", "profiles": ["manager"],
         "nfc_tag": "04A1B2C3", "pos_code": "123456", "pin": "1234",
         "user": {
    "name" : {"first" : "Claire", "last" : "Martin", "full" : "Claire Martin"},
             "email" : "claire@example.invalid",
                       "nfc_tag" : "04A1B2C3"}},
        {"_id": "acc_hugo", "username": "hugo", "nfc_tag": "04D4E5F6"},
        "acc_text",
        null
    ])json");
    const QJsonValue stored = storedAccounts(listing);
    EXPECT_EQ(stored, parse(R"json([
        {"_id": "acc_claire", "username": "claire", "color": "rgb(225, 29, 72)", "profiles": ["manager"],
         "user": {
    "name": { "full" : "Claire Martin" }}
    },
        {"_id": "acc_hugo", "username": "hugo"}
    ])json"));
    const QByteArray bytes = QJsonDocument(stored.toArray()).toJson();
    for (const char* secret : {"04A1B2C3", "04D4E5F6", "123456", "nfc_tag", "claire@example.invalid"})
        EXPECT_FALSE(bytes.contains(secret)) << secret;
}

TEST(StoredAccounts, WhatIsNotAListComesBackAsItCame)
{
    for (const QJsonValue& value : {QJsonValue(), QJsonValue(QJsonValue::Undefined), QJsonValue(QStringLiteral("x")),
                                    QJsonValue(3), QJsonValue(QJsonObject{{"a", 1}})})
        EXPECT_EQ(storedAccounts(value), value);
    EXPECT_EQ(storedAccounts(QJsonArray()), QJsonValue(QJsonArray()));
}
