#include "domain/realtime/button_sound.h"

#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSound, "pos.sound")

void logOnly(const QString& asset) { qCDebug(lcSound) << "sound requested, no player installed:" << asset; }

SoundPlayer& player()
{
    static SoundPlayer current = logOnly;
    return current;
}

const bool kRegistered = registerSeamReset([] { player() = logOnly; });

} // namespace

void setSoundPlayer(SoundPlayer newPlayer) { player() = newPlayer ? std::move(newPlayer) : SoundPlayer(logOnly); }

namespace {

bool playWhenEnabled(const char* asset)
{
    if (!settings::buttonSoundEnabled())
        return false;
    player()(QString::fromLatin1(asset));
    return true;
}

} // namespace

bool playButtonSound() { return playWhenEnabled(kHarpSound); }

bool playCashBip() { return playWhenEnabled(kBipSound); }
