// The harp and the cash bip reach the audio output through the player the ui installs: one sound effect per
// asset, loaded from the app's resources and kept for the next push.
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "domain/realtime/button_sound.h"
#include "ui/shell/sound_output.h"

#include <QCoreApplication>
#include <QSoundEffect>

#include <gtest/gtest.h>

TEST(SoundOutput, TheHarpIsLoadedOnceFromTheResourcesAndPlayed)
{
    TempStore store;
    installSoundOutput();
    configBox().put("posButtonSoundEnabled", true);

    ASSERT_TRUE(playButtonSound());
    ASSERT_TRUE(playButtonSound());
    const QList<QSoundEffect*> effects = QCoreApplication::instance()->findChildren<QSoundEffect*>();
    ASSERT_EQ(effects.size(), 1) << "the second push reuses the loaded sound";
    EXPECT_EQ(effects.first()->source(), QUrl(QStringLiteral("qrc:/sounds/harp.wav")));
    // The WAV decodes (whether a device is there to hear it or not).
    ASSERT_TRUE(testenv::waitFor([&] { return effects.first()->status() != QSoundEffect::Loading; }));
    EXPECT_NE(effects.first()->status(), QSoundEffect::Error) << "the shipped asset is a sound the output can load";

    // The cash bip goes the same way, as an effect of its own.
    ASSERT_TRUE(playCashBip());
    QSoundEffect* bip = nullptr;
    for (QSoundEffect* effect : QCoreApplication::instance()->findChildren<QSoundEffect*>())
        if (effect->source() == QUrl(QStringLiteral("qrc:/sounds/bip.wav")))
            bip = effect;
    ASSERT_NE(bip, nullptr);
    ASSERT_TRUE(testenv::waitFor([&] { return bip->status() != QSoundEffect::Loading; }));
    EXPECT_NE(bip->status(), QSoundEffect::Error);
}
