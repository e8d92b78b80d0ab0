#pragma once
// The planning, order list, settings and order screens until they exist (and the dashboard's and the
// live screen's bars, for the bars' pictures): the staging page of the route under the top bar of the
// device's layout, so that the bars' navigation works. The planning's bar is a stand-in that holds the alerts button
// for today, every premise and room selected; the order screens show the dashboard's bar.

#include <QString>
#include <QWidget>

// The page of `route` (one of those above) for the current layout.
QWidget* buildBarredPlaceholderPage(const QString& route);

// Registers the pages with the shell. Called before the real screens register theirs, which
// replace them.
void registerBarredPlaceholderPages();
