#pragma once
// What core and domain code may ask of the user interface. The shell implements it; tests install a
// recorder and assert on the banners shown and the routes opened.

#include "core/colors.h"

#include <QString>

class UiServices
{
public:
    virtual ~UiServices() = default;
    // One banner at a time: a new one replaces the one shown.
    virtual void showBanner(const QString& text, Argb color) = 0;
    // Replaces the whole navigation stack with the named route.
    virtual void navigate(const QString& route) = 0;
    virtual void closeTopDialog() = 0;
    virtual QString currentRoute() const = 0;
};

// The installed implementation; a silent one until the shell (or a test) installs its own.
UiServices& uiServices();
void setUiServices(UiServices* services);

// Shorthand used by every caller that reports a failure or a confirmation.
inline void alertBanner(const QString& text, Argb color) { uiServices().showBanner(text, color); }
