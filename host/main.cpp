// The desktop program: makes the application object, chooses the platform profile, runs the app's
// start-up, then the event loop.
#include "core/platform.h"
#include "ui/shell/init_app.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pos"));
    QApplication::setApplicationVersion(QStringLiteral(APP_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Point of sale"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);

    PlatformProfile profile;
    profile.desktop = true;
    // The demo and the tests keep their documents apart from the user's own.
    profile.documentsFolder = qEnvironmentVariable("POS_DOCUMENTS_DIR");
    platform().setProfile(profile);

    return runApp(application);
}
