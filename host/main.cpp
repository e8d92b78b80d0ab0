// The desktop program: makes the application object, runs the app's start-up, then the event loop.
#include "ui/shell/init_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return runApp(application);
}
