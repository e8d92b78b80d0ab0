#pragma once
#include <windows.h>

#include <string>

// A diagnostic text for the debugger's output, with its line feed.
inline void debugText(const std::string& text) { OutputDebugStringA((text + "\n").c_str()); }
