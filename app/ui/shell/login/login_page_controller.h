#pragma once
// Picks the PIN login screen's layout for this device.

#include <QWidget>

namespace LoginPageController {
// The large layout on E800/E700 terminals, tablets and desktops; the phone layout on phone-layout
// devices; for any other model an empty page.
QWidget* render();
} // namespace LoginPageController

// The page builder of "/login".
QWidget* buildLoginPage();
