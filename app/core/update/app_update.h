#pragma once
// Self-update of the devices without terminal hardware: the download site publishes the newest
// version ("/pos/output-metadata.json") and the installers ("/pos/pos-8m-latest.apk",
// "/pos/pos-8m.exe"). A downloaded installer is only handed to the system after its signature holds:
// on Windows we check its Authenticode signature ourselves; an Android package is checked by the
// system's package installer; elsewhere nothing is run at all, the file is saved and its folder shown.

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>

// True when `installed` is lower than `published`: both split on ".", a part that is not a number
// and a missing part count as 0, compared part by part from the left.
bool isVersionLower(const QString& installed, const QString& published);

// True when the download site publishes a newer version than the config box's "version". Always
// false on a terminal (it never asks), when the site is not configured or cannot be read.
QCoro::Task<bool> fetchAppUpdate();

// An installer on the download site and the name it is saved under.
struct InstallerFile
{
    QString url;
    QString fileName;
};

// The Windows installer on a desktop, the Android package otherwise.
InstallerFile installerFile();

// What the download and hand-over may touch outside the app; tests replace them.
struct UpdateHooks
{
    // The folder installers are saved in; an empty text stops the download.
    std::function<QString()> downloadFolder;
    // Opens an address with the system's handler (a file, or a folder to show); false on failure.
    std::function<bool(const QUrl&)> openUrl;
};

// How long the app stays once the installer runs, before it quits (on the app's clock).
inline constexpr std::chrono::milliseconds kInstallerQuitDelay{1000};

// The process-wide hooks; the shell sets `openUrl` (the system handler lives in the GUI library).
UpdateHooks& updateHooks();
// The user's downloads folder ("/storage/emulated/0/Download" on an Android terminal).
QString defaultDownloadFolder();

enum class InstallerOutcome {
    Opened,      // the verified installer was started; the app quits shortly
    FolderShown, // saved; nothing is run on this system, the folder was shown
    Failed,      // logged ("DEBUG-POS: ERROR DOWNLOAD APP")
};

// Downloads `file` into the download folder (replacing a file of that name), reporting the received
// fraction (0..1) to `progress` while `context` lives, then verifies and hands it over.
QCoro::Task<InstallerOutcome> downloadAndOpenInstaller(InstallerFile file, std::function<void(double)> progress,
                                                       QObject* context);

// Whether `path` may be run: on Windows its Authenticode signature must verify; elsewhere we never
// run a downloaded file ourselves, so nothing passes.
bool installerSignatureValid(const QString& path);
