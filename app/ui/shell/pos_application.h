#pragma once
// The app's application object. An exception thrown out of an event handler (a button's slot, a
// timer, a paint) would otherwise cross Qt's event dispatch and end the process; on a terminal it is
// handed to crash reporting as a fatal framework error instead, and the app goes on. Where crash
// reporting is not started (desktops) nothing changes: the exception goes on its way.

#include <QApplication>

class PosApplication : public QApplication
{
public:
    PosApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
