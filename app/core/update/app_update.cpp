#include "core/update/app_update.h"

#include "core/app_exit.h"
#include "core/clock.h"
#include "core/colors.h"
#include "core/config/deployment_settings.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/net/http_client.h"
#include "core/platform.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

#include <QCoroNetworkReply>

#include <stdexcept>

#ifdef Q_OS_WIN
// clang-format off
#include <windows.h>
#include <softpub.h>
#include <wintrust.h>
// clang-format on
#endif

namespace {

const QString kMetadataPath = QStringLiteral("/pos/output-metadata.json");

QString siteAddress(const QString& path)
{
    QString base = DeploymentSettings::current().downloadUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base.isEmpty() ? QString() : base + path;
}

// A request with nothing of ours on it: the download site is not the organisation's server.
QNetworkRequest plainRequest(const QString& address)
{
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(int(requestTimeout().count()));
    return request;
}

int versionPart(const QStringList& parts, qsizetype index)
{
    if (index >= parts.size())
        return 0;
    bool ok = false;
    const int value = parts[index].trimmed().toInt(&ok);
    return ok ? value : 0;
}

void logDownloadError(const QString& error)
{
    pushLog(QStringLiteral("DEBUG-POS: ERROR DOWNLOAD APP"), QJsonObject{{QStringLiteral("error"), error}});
}

} // namespace

bool isVersionLower(const QString& installed, const QString& published)
{
    const QStringList a = installed.split(u'.');
    const QStringList b = published.split(u'.');
    const qsizetype length = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const int mine = versionPart(a, i);
        const int theirs = versionPart(b, i);
        if (mine < theirs)
            return true;
        if (mine > theirs)
            return false;
    }
    return false;
}

QCoro::Task<bool> fetchAppUpdate()
{
    if (!isVirtualDevice())
        co_return false;
    const QString installed = jsonToText(configBox().get(QStringLiteral("version")));
    qInfo().noquote() << QStringLiteral("Current app version: ") + installed;

    const QString address = siteAddress(kMetadataPath);
    if (address.isEmpty()) {
        qInfo().noquote() << QStringLiteral("Error fetching metadata: no download site configured");
        co_return false;
    }
    QNetworkReply* reply = networkManager().get(plainRequest(address));
    co_await reply;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray bytes = reply->readAll();
    const QString errorText = reply->errorString();
    reply->deleteLater();

    if (!status.isValid()) {
        qInfo().noquote() << QStringLiteral("Error fetching metadata: ") + errorText;
        co_return false;
    }
    if (status.toInt() != 200) {
        qInfo().noquote() << QStringLiteral("Failed to fetch metadata: ") + QString::number(status.toInt());
        co_return false;
    }
    const QJsonValue metadata = QJsonDocument::fromJson(bytes).object();
    const QJsonArray elements = getIn(metadata, u"elements", QJsonArray()).toArray();
    if (elements.isEmpty()) {
        qInfo().noquote() << QStringLiteral("App is up to date.");
        co_return false;
    }
    const QString published = jsonToText(getIn(elements.first(), u"versionName", QStringLiteral("0.0.0")));
    if (isVersionLower(installed, published)) {
        qInfo().noquote() << QStringLiteral("A newer version is available: ") + published;
        co_return true;
    }
    qInfo().noquote() << QStringLiteral("App is up to date.");
    co_return false;
}

InstallerFile installerFile()
{
    if (platform().isDesktop())
        return {siteAddress(QStringLiteral("/pos/pos-8m.exe")), QStringLiteral("pos-8m.exe")};
    return {siteAddress(QStringLiteral("/pos/pos-8m-latest.apk")), QStringLiteral("pos-8m-latest.apk")};
}

QString defaultDownloadFolder()
{
    if (!platform().isDesktop())
        return QStringLiteral("/storage/emulated/0/Download");
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

namespace {
UpdateHooks defaultUpdateHooks()
{
    return UpdateHooks{
        .downloadFolder = [] { return defaultDownloadFolder(); },
        // Set by the shell: the system's handler belongs to the GUI library.
        .openUrl = {},
    };
}

const bool kRegistered = registerSeamReset([] { updateHooks() = defaultUpdateHooks(); });
} // namespace

UpdateHooks& updateHooks()
{
    static UpdateHooks hooks = defaultUpdateHooks();
    return hooks;
}

QCoro::Task<InstallerOutcome> downloadAndOpenInstaller(InstallerFile file, std::function<void(double)> progress,
                                                       QObject* context)
{
    const UpdateHooks hooks = updateHooks();
    const QString folder = hooks.downloadFolder ? hooks.downloadFolder() : QString();
    if (folder.isEmpty()) {
        logDownloadError(QStringLiteral("no downloads folder"));
        co_return InstallerOutcome::Failed;
    }
    if (file.url.isEmpty()) {
        logDownloadError(QStringLiteral("no download site configured"));
        co_return InstallerOutcome::Failed;
    }
    const QString path = QDir(folder).filePath(file.fileName);
    // The installer only gets its real name once complete: a half-written file is never taken for it.
    const QString partPath = path + QStringLiteral(".part");
    QDir().mkpath(folder);
    if (QFile::exists(path) && !QFile::remove(path)) {
        logDownloadError(QStringLiteral("cannot replace ") + path);
        co_return InstallerOutcome::Failed;
    }
    QFile::remove(partPath);
    QFile out(partPath);
    if (!out.open(QIODevice::WriteOnly)) {
        logDownloadError(out.errorString());
        co_return InstallerOutcome::Failed;
    }

    QNetworkReply* reply = networkManager().get(plainRequest(file.url));
    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &out, &writeFailed] {
        const QByteArray chunk = reply->readAll();
        if (!writeFailed && out.write(chunk) != chunk.size())
            writeFailed = true;
    });
    if (progress && context) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, context, [progress](qint64 received, qint64 total) {
            if (total > 0)
                progress(double(received) / double(total));
        });
    }
    co_await reply;
    if (!writeFailed) {
        const QByteArray rest = reply->readAll();
        writeFailed = out.write(rest) != rest.size();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();
    out.close();

    QString failure;
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        failure = QStringLiteral("HTTP ") + QString::number(status.toInt());
    else if (error != QNetworkReply::NoError || !status.isValid())
        failure = errorText;
    else if (writeFailed)
        failure = out.errorString();
    else if (!QFile::rename(partPath, path))
        failure = QStringLiteral("cannot write ") + path;
    if (!failure.isEmpty()) {
        QFile::remove(partPath);
        logDownloadError(failure);
        co_return InstallerOutcome::Failed;
    }
    if (progress && context)
        progress(1.0);

#if defined(Q_OS_WIN) || defined(Q_OS_ANDROID)
#if defined(Q_OS_WIN)
    if (!installerSignatureValid(path)) {
        // Never leave an unverified program where the user could start it by hand.
        QFile::remove(path);
        logDownloadError(QStringLiteral("installer signature not valid"));
        alertBanner(i18n(QStringLiteral("update.signature_invalid")), banner_colors::red);
        co_return InstallerOutcome::Failed;
    }
#endif
    // An Android package is checked by the system's package installer before anything is installed.
    if (!hooks.openUrl || !hooks.openUrl(QUrl::fromLocalFile(path))) {
        logDownloadError(QStringLiteral("cannot open ") + path);
        co_return InstallerOutcome::Failed;
    }
    appclock::singleShot(kInstallerQuitDelay, QCoreApplication::instance(), [] { quitApplication(0); });
    co_return InstallerOutcome::Opened;
#else
    // This system has no installer of ours to run: the user gets the file and decides.
    if (hooks.openUrl)
        hooks.openUrl(QUrl::fromLocalFile(folder));
    co_return InstallerOutcome::FolderShown;
#endif
}

#ifdef Q_OS_WIN
bool installerSignatureValid(const QString& path)
{
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = file.c_str();

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;

    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return status == ERROR_SUCCESS;
}
#else
bool installerSignatureValid(const QString&) { return false; }
#endif
