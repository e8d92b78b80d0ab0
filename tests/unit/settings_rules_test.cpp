// The rule by which the organisation's settings (and a device's own override) are written into the
// config box: null means "no value" so each reader applies its default, six keys default to true,
// and a key the server leaves out keeps what an earlier start wrote.
#include "core/loader/settings_rules.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(SettingsRules, KeyListsAreTheFixedOnes)
{
    EXPECT_EQ(organisationSettingKeys().size(), 51);
    EXPECT_EQ(organisationSettingKeys().first(), "timezone");
    EXPECT_EQ(organisationSettingKeys().last(), "publicKioskUrl");
    QStringList unique = organisationSettingKeys();
    EXPECT_EQ(unique.removeDuplicates(), 0);
    EXPECT_EQ(defaultTrueSettingKeys().size(), 6);
    for (const QString& key : defaultTrueSettingKeys())
        EXPECT_TRUE(organisationSettingKeys().contains(key)) << key.toStdString();
}

TEST(SettingsRules, ValueToWrite)
{
    struct Case
    {
        const char* key;
        QJsonValue answer;
        std::optional<QJsonValue> written;
    };
    const QJsonArray list{QStringLiteral("current-orders"), QStringLiteral("resources-table")};
    const Case cases[] = {
        {"posButtonSoundEnabled", QJsonValue::Null, std::nullopt},
        {"posTicketImage", QJsonValue::Null, std::nullopt},
        {"posButtonSoundEnabled", false, QJsonValue(false)},
        {"posTicketImage", QString(), QJsonValue(QString())},
        {"posTicketImage", QStringLiteral("logo-1"), QJsonValue(QStringLiteral("logo-1"))},
        {"posDefaultCalendarDepartureInterval", 0, QJsonValue(0)},
        {"posLiveDisplayOrder", list, QJsonValue(list)},
        // The six default-true keys: null or empty means true, anything else is kept as given.
        {"posLiveEnabled", QJsonValue::Null, QJsonValue(true)},
        {"posLiveCurrentOrderEnabled", QString(), QJsonValue(true)},
        {"posOrderNoCustomerExitAllowed", QJsonValue::Null, QJsonValue(true)},
        {"posLiveResourcePhysicalSpaceEnabled", QString(), QJsonValue(true)},
        {"posLiveResourceTableEnabled", QJsonValue::Null, QJsonValue(true)},
        {"posDisplayProductStock", QJsonValue::Null, QJsonValue(true)},
        {"posDisplayProductStock", false, QJsonValue(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- "
                     + QJsonDocument(QJsonArray{c.answer}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(settingValueToWrite(QString::fromLatin1(c.key), c.answer), c.written);
    }
}

TEST(SettingsRules, WritesOnlyWhatTheAnswerHoldsAndOnlySettingKeys)
{
    TempStore store;
    Box& config = configBox();
    config.put(QStringLiteral("posTicketImage"), QStringLiteral("from-last-start"));
    config.put(QStringLiteral("posButtonSoundEnabled"), true);
    config.put(QStringLiteral("BASE_URL"), QStringLiteral("https://server.example"));

    writeSettings(config, QJsonObject{
                              {QStringLiteral("posButtonSoundEnabled"), QJsonValue::Null},
                              {QStringLiteral("posLiveEnabled"), QJsonValue::Null},
                              {QStringLiteral("timezone"), QStringLiteral("Europe/Paris")},
                              {QStringLiteral("BASE_URL"), QStringLiteral("https://elsewhere.example")},
                          });

    EXPECT_FALSE(config.contains(QStringLiteral("posButtonSoundEnabled"))) << "null leaves no value";
    EXPECT_EQ(config.get(QStringLiteral("posLiveEnabled")), QJsonValue(true));
    EXPECT_EQ(config.get(QStringLiteral("timezone")), QJsonValue(QStringLiteral("Europe/Paris")));
    EXPECT_EQ(config.get(QStringLiteral("posTicketImage")), QJsonValue(QStringLiteral("from-last-start")))
        << "a key the answer leaves out keeps the last start's value";
    EXPECT_EQ(config.get(QStringLiteral("BASE_URL")), QJsonValue(QStringLiteral("https://server.example")))
        << "a settings answer never overwrites the configuration file's keys";
}
