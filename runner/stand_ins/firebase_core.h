#pragma once
// Stand-in for the Firebase desktop SDK's core plugin, linked into the runner: the SDK is outside this
// system and not built here (nor its own dependencies).
#include "pos_engine.h"

extern "C" __declspec(dllexport) void FirebaseCorePluginCApiRegisterWithRegistrar(PosRegistrarRef registrar);
