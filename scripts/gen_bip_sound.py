#!/usr/bin/env python3
"""Writes app/assets/sounds/bip.wav: the short key bip the cash step plays when a payment is added.

A 1.2 kHz sine of 90 ms, 16-bit mono at 22 050 Hz like the harp sound, with 5 ms fades at both ends
so that it starts and stops without a click. Computed here, no recorded sample: running the script
again gives the same bytes.

Usage: scripts/gen_bip_sound.py
"""

import math
import pathlib
import struct
import wave

OUT = pathlib.Path(__file__).resolve().parent.parent / "app/assets/sounds/bip.wav"

RATE = 22050
FREQUENCY = 1200.0
DURATION = 0.09
FADE = 0.005
VOLUME = 0.5


def samples():
    count = int(RATE * DURATION)
    fade = int(RATE * FADE)
    for i in range(count):
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        value = VOLUME * envelope * math.sin(2 * math.pi * FREQUENCY * i / RATE)
        yield int(round(value * 32767))


def main():
    frames = b"".join(struct.pack("<h", s) for s in samples())
    with wave.open(str(OUT), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main()
