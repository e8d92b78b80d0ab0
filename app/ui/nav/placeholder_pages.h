#pragma once
// The dashboard, live, planning, order list and settings screens until they exist: the staging page
// of the route under the top bar of the device's layout, so that the bars' navigation works. The
// planning's bar is a stand-in that holds the alerts button for today, every premise and room
// selected.

#include <QString>
#include <QWidget>

// The page of `route` (one of the five above) for the current layout.
QWidget* buildBarredPlaceholderPage(const QString& route);

// Registers the five pages with the shell.
void registerBarredPlaceholderPages();
