#pragma once
// ZXing-C++ for the app and its tests, through this header only (scripts/check-format keeps it so).
// ZXing 1.4's Result::text() is an inline function whose return type depends on ZX_USE_UTF8: std::string
// with it, std::wstring without. Two files that disagree each emit their copy under the same symbol, the
// linker keeps one, and the other file's callers free a wide string as a narrow one (or read it as one).
// Here it is always UTF-8.

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8 1
#endif

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
