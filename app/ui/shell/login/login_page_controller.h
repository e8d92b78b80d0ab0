#pragma once
// Picks the PIN login screen's layout for this device: the large layout on E800/E700 terminals,
// tablets and desktops, the phone layout on phone-layout devices, an empty page for any other model.

class QWidget;

// The page builder of "/login".
QWidget* buildLoginPage();
