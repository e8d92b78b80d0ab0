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

bool playButtonSound()
{
    if (!settings::buttonSoundEnabled())
        return false;
    player()(QString::fromLatin1(kHarpSound));
    return true;
}
