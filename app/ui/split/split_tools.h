#pragma once
// The views of the calculation tools over their layout-free models (app/domain/split): equal shares and
// the drawer listing them, pay by lines, and the calculator. Each ends in a `FreeAmount` that records the
// payment; the helper panel (large) and the phone's choice sheet host them.

#include "ui/split/calculator.h"
#include "ui/split/lines_tool.h"
#include "ui/split/shares_tool.h"
