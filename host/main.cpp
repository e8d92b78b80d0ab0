// The desktop program: makes the application object, chooses the platform profile, runs the app's
// start-up, then the event loop.
#include "core/platform.h"
#include "terminal_sim/scan_input.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/shell/init_app.h"
#include "ui/shell/pos_application.h"

#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv)
{
    PosApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pos"));
    QApplication::setApplicationVersion(QStringLiteral(APP_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Point of sale"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption deviceOption(QStringLiteral("device"),
                                          QStringLiteral("Run as a simulated terminal: A920, E800, MOBILE or TABLET."),
                                          QStringLiteral("model"));
    const QCommandLineOption serialOption(
        QStringLiteral("serial"), QStringLiteral("Serial number of the simulated terminal."), QStringLiteral("serial"));
    const QCommandLineOption journalOption(
        QStringLiteral("terminal-journal"),
        QStringLiteral("JSON-lines file of what the simulated terminal printed, showed and opened."),
        QStringLiteral("file"));
    const QCommandLineOption scanInputOption(
        QStringLiteral("scan-input"),
        QStringLiteral("Read scanned codes from the standard input, one per line (a stand-in for a scanner)."));
    parser.addOptions({deviceOption, serialOption, journalOption, scanInputOption});
    parser.process(application);

    PlatformProfile profile;
    profile.desktop = true;
    // The demo and the tests keep their documents apart from the user's own.
    profile.documentsFolder = qEnvironmentVariable("POS_DOCUMENTS_DIR");
    platform().setProfile(profile);

    // A simulated terminal stands in for the native side a real terminal would have.
    if (parser.isSet(deviceOption)
        && !installTerminalSimulator(parser.value(deviceOption), parser.value(serialOption),
                                     parser.value(journalOption))) {
        std::fprintf(stderr, "pos: unknown device model %s\n", qPrintable(parser.value(deviceOption)));
        return 2;
    }

    if (parser.isSet(scanInputOption))
        installScanInput(0, &application);

    // A phone-layout terminal shows its screen in portrait, at its logical size, and the window keeps
    // the screen's size as the device's own would.
    const QString model = parser.value(deviceOption).toUpper();
    const bool phone = model == u"A920" || model == u"MOBILE";
    return runApp(application, phone ? QSize(400, 760) : QSize(1280, 720), phone);
}
