#pragma once
// The short harp sound a till makes when another device hands it work (lines to prepare, an order
// to print). The sound is a seam: the ui installs the player that reaches the audio output at
// start-up (ui/shell/sound_output.h); until then, and in tests, the request is only written to the
// debug log.

#include <QString>

#include <functional>

// The resource path of the harp sound shipped with the app.
inline constexpr char kHarpSound[] = ":/sounds/harp.wav";

// Plays the sound asset at the resource path it is given, once.
using SoundPlayer = std::function<void(const QString& asset)>;

// Replaces the player (an empty one: the default again). Reset after each test.
void setSoundPlayer(SoundPlayer player);

// Plays the harp sound once when the config box's "posButtonSoundEnabled" is true (missing counts
// as false); true when the sound was asked for.
bool playButtonSound();
