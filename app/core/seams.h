#pragma once
// The process-wide parts that tests replace (the clock, the way out, hooks, remembered state of a
// singleton) each register once how they go back to their defaults. The test sandbox runs every
// registered reset when a test ends, so no fixture has to remember which globals it touched.

#include <functional>

// Adds `reset` to the registry; returns true so that it can initialise a file-level constant:
//     const bool kRegistered = registerSeamReset([] { ... });
bool registerSeamReset(std::function<void()> reset);

// Runs every registered reset, in the order they were registered.
void resetSeams();
