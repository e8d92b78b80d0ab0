#pragma once
// The short harp sound a till makes when another device hands it work (lines to prepare, an order
// to print). The sound is a seam: this build has no audio back-end (Qt Multimedia is not part of
// it), so the default player only records the request in the debug log; a host with audio, or a
// test, installs its own player.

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
