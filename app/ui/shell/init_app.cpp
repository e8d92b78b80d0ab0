#include "ui/shell/init_app.h"
#include <QApplication>
int runApp(QApplication& application) { return application.exec(); }
