// The harp and the cash bip are asked for only when the organisation turned the button sound on; the
// assets they name are shipped in the app's resources.
#include "core/store/hive_helper.h"
#include "domain/realtime/button_sound.h"
#include "support/test_env.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>

TEST(ButtonSound, PlaysTheHarpOnceOnlyWhenTheSettingIsOn)
{
    struct Case
    {
        QJsonValue setting; // undefined: not in the config box
        bool plays;
    };
    const Case cases[] = {
        {QJsonValue::Undefined, false},
        {QJsonValue::Null, false},
        {false, false},
        {"false", false},
        {"yes", false},
        // A flag reads the same everywhere (flagOf): the text "true" and 1 are on too.
        {"true", true},
        {1, true},
        {true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonObject{{"setting", c.setting}}).toJson(QJsonDocument::Compact).toStdString());
        TempStore store;
        QStringList played;
        setSoundPlayer([&played](const QString& asset) { played << asset; });
        if (!c.setting.isUndefined())
            configBox().put("posButtonSoundEnabled", c.setting);

        EXPECT_EQ(playButtonSound(), c.plays);
        EXPECT_EQ(played, c.plays ? QStringList{QString::fromLatin1(kHarpSound)} : QStringList{});
    }
}

TEST(ButtonSound, TheSoundsAreShortWavesInTheResources)
{
    for (const char* asset : {kHarpSound, kBipSound}) {
        QFile sound(QString::fromLatin1(asset));
        ASSERT_TRUE(sound.open(QIODevice::ReadOnly)) << asset;
        const QByteArray head = sound.read(12);
        EXPECT_TRUE(head.startsWith("RIFF")) << asset;
        EXPECT_EQ(head.mid(8, 4), QByteArray("WAVE")) << asset;
        EXPECT_LT(sound.size(), 100 * 1024) << asset;
    }
}

TEST(ButtonSound, TheCashBipFollowsTheSameSetting)
{
    for (const bool on : {false, true}) {
        TempStore store;
        QStringList played;
        setSoundPlayer([&played](const QString& asset) { played << asset; });
        configBox().put("posButtonSoundEnabled", on);
        EXPECT_EQ(playCashBip(), on);
        EXPECT_EQ(played, on ? QStringList{QString::fromLatin1(kBipSound)} : QStringList{});
    }
}

TEST(ButtonSound, AReplacedPlayerEndsWithItsSandbox)
{
    auto calls = std::make_shared<int>(0);
    {
        TempStore store;
        setSoundPlayer([calls](const QString&) { ++*calls; });
        configBox().put("posButtonSoundEnabled", true);
        playButtonSound();
    }
    TempStore store;
    configBox().put("posButtonSoundEnabled", true);
    EXPECT_TRUE(playButtonSound());
    EXPECT_EQ(*calls, 1);
}
