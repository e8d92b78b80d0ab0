#pragma once
// The start-up of the app, before the first frame: event bus, translations, local store, the
// configuration file's presence, then the root view.

#include <QSize>
#include <QString>

class QApplication;
class MainWindow;

struct StartupResult
{
    bool ok = false;
    QString error; // what stopped the start-up, for the user
    bool hasConfigFile = false;
};

// Every step that must succeed before the view tree starts. Throws nothing.
StartupResult initApp();

// Plugs the real-time connection and the update check into the start-up loading.
void installStartupHooks();

// What the start does for the requests still waiting for the card terminal's answer (which its clearing
// leaves): the recorders of refunds and card imprint closings listen again, each kind of request whose
// time to be answered passed is forgotten (one sent "later than now", the clock set back since, counts
// from now), and so are the applied results of the terminal kept past their time.
void resumeAwaitedTerminalAnswers();

// Builds the root view: the routed application on "/splash" when the configuration file exists,
// otherwise the provisioning screen.
void startViewTree(MainWindow& window, bool hasConfigFile);

// initApp, the root view in a window of `windowSize` (the terminal's screen, or a desktop window),
// and the event loop; returns the process's exit code. With `screen` the window is a phone terminal's
// screen and keeps that size (MainWindow::keepScreenSize).
int runApp(QApplication& application, QSize windowSize = QSize(1280, 720), bool screen = false);
