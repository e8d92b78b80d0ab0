#include "pos_config.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pos-config"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runPosConfig(QCoreApplication::arguments(), out, err);
}
