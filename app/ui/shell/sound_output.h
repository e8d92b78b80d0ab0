#pragma once
// The app's sounds on the device's audio output.

// Installs the player the domain's sounds go through (domain/realtime/button_sound.h): each asset is
// loaded once and played on the default audio output. Without an output the sound is simply not heard.
void installSoundOutput();
