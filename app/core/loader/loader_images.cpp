#include "core/loader/loader_images.h"

#include "core/config/deployment_settings.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/net/api_path.h"
#include "core/net/http_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace loaderimages {

namespace {

const QString kUploadPath = QStringLiteral("/brackwell/image/upload/");
const QString kIconTransformation = QStringLiteral("w_150,ar_16:9,c_fill,g_center");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// Work shared by the icon workers: the records, the next one to look at, the folder.
struct IconJob
{
    QJsonArray records;
    qsizetype next = 0;
    QString folder;
};

QCoro::Task<void> iconWorker(std::shared_ptr<IconJob> job, int lane)
{
    while (job->next < job->records.size()) {
        const qsizetype index = job->next++;
        QJsonObject record = job->records.at(index).toObject();
        const QString icon = getInString(record, u"icon");
        if (icon.isEmpty())
            continue;
        const std::optional<QString> url = imageUrl(kIconTransformation, icon, QStringLiteral(".webp"));
        if (!url) {
            pushLog(QStringLiteral("POS: icon skipped"), QJsonObject{{QStringLiteral("icon"), icon}});
            continue;
        }
        const std::optional<QByteArray> bytes = co_await fetchImage(*url, lane);
        if (!bytes)
            continue; // already reported; the record simply has no icon
        const QString path =
            QDir(job->folder).filePath(safeFileStem(getInString(record, u"_id")) + QStringLiteral(".webp"));
        if (!writeFile(path, *bytes)) {
            pushLog(QStringLiteral("POS: icon not written"), QJsonObject{{QStringLiteral("path"), path}});
            continue;
        }
        record.insert(QStringLiteral("icon_path"), path);
        job->records.replace(index, record);
    }
}

} // namespace

std::optional<QString> imageUrl(const QString& transformation, const QString& identifier, const QString& extension)
{
    const QStringList segments = identifier.split(u'/');
    QStringList encoded;
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return std::nullopt;
        encoded.append(encodePathSegment(segment));
    }
    QString host = DeploymentSettings::current().imageHost;
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + kUploadPath + transformation + u'/' + encoded.join(u'/') + extension;
}

QString safeFileStem(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    if (plain.match(text).hasMatch())
        return text;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void recreateFolder(const QString& folder)
{
    QDir dir(folder);
    if (dir.exists())
        dir.removeRecursively(); // a file left over only costs disk space; the new ones overwrite it
    QDir().mkpath(folder);
}

StagedFolder::StagedFolder(QString folder) : m_folder(std::move(folder)), m_staging(m_folder + QStringLiteral(".new"))
{
    recreateFolder(m_staging);
}

bool StagedFolder::commit()
{
    QDir old(m_folder);
    if (old.exists() && !old.removeRecursively())
        return false;
    m_committed = QDir().rename(m_staging, m_folder);
    return m_committed;
}

StagedFolder::~StagedFolder()
{
    if (!m_committed)
        QDir(m_staging).removeRecursively();
}

QCoro::Task<std::optional<QByteArray>> fetchImage(QString url, int lane)
{
    HttpRequest request;
    request.lane = lane;
    request.absoluteUrl = QUrl(url, QUrl::StrictMode);
    request.responseType = ResponseType::Bytes;
    const HttpResult result = co_await sendRequest(std::move(request));
    if (!result.ok())
        co_return std::nullopt;
    co_return result.bytes;
}

QCoro::Task<QJsonArray> addIcons(QJsonArray records, QString folder)
{
    recreateFolder(folder);
    auto job = std::make_shared<IconJob>();
    job->records = std::move(records);
    job->folder = std::move(folder);
    std::vector<QCoro::Task<void>> workers;
    const int count = int(std::min<qsizetype>(kIconParallelism, std::max<qsizetype>(1, job->records.size())));
    workers.reserve(count);
    for (int i = 0; i < count; ++i)
        workers.push_back(iconWorker(job, 1 + i % (kNetworkLanes - 1)));
    for (auto& worker : workers)
        co_await worker;
    co_return job->records;
}

} // namespace loaderimages
