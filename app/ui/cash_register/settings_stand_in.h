#pragma once
// Until the settings screen has its tabs, "/settings" shows this stand-in: the settings bar and title,
// then one button per cash register page (the actions page and the close of day on the large layout,
// the X ticket on both), each page shown in place under the title with a way back to the buttons.

// Registers the stand-in on "/settings" (after the placeholders, which it replaces).
void registerCashRegisterSettingsStandIn();
