#pragma once
// The till's two sounds, both only when the organisation turned "posButtonSoundEnabled" on: the short
// harp when another device hands it work (lines to prepare, an order to print), and the bip when a
// cash payment is validated. The player is a seam: the ui installs the one that reaches the audio
// output at start-up (ui/shell/sound_output.h); until then, and in tests, a request is only written to
// the debug log.

#include <QString>

#include <functional>

// The resource paths of the sounds shipped with the app (the bip is written by scripts/gen_bip_sound.py).
inline constexpr char kHarpSound[] = ":/sounds/harp.wav";
inline constexpr char kBipSound[] = ":/sounds/bip.wav";

// Plays the sound asset at the resource path it is given, once.
using SoundPlayer = std::function<void(const QString& asset)>;

// Replaces the player (an empty one: the default again). Reset after each test.
void setSoundPlayer(SoundPlayer player);

// Plays the harp sound once when the config box's "posButtonSoundEnabled" is true (missing counts
// as false); true when the sound was asked for.
bool playButtonSound();

// Plays the bip once when the same setting is on; true when the sound was asked for.
bool playCashBip();
