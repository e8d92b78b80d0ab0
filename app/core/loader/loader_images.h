#pragma once
// Image files the start-up writes for later use: the icons of products, product categories and rooms
// (shown in the product grid), the customer display's images and the logo of printed tickets (both
// for the terminal's native side). Every name that comes from a record is made safe before it
// becomes part of an address or a file name.

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace loaderimages {

// How many icons are fetched at a time; the lists and files written are those of one at a time.
inline constexpr int kIconParallelism = 18; // six connections on each of the image lanes

// The image service's address of `identifier` with a transformation and an extension ("…/upload/
// <transformation>/<identifier><extension>"). The identifier may hold "/" (folders of the service);
// each of its segments is percent-encoded and a dot or empty segment gives nothing.
std::optional<QString> imageUrl(const QString& transformation, const QString& identifier, const QString& extension);

// A file name stem that stays inside its folder whatever the record holds: the text itself when it
// is made of letters, digits, "_" and "-" only (up to 100 characters), otherwise its SHA-256 in hex.
QString safeFileStem(const QString& text);

// Deletes `folder` with its contents (a failure is ignored) and creates it again with its parents.
void recreateFolder(const QString& folder);

// A folder rebuilt beside the one in use ("<folder>.new") that replaces it only when every file of it
// was written: a failed download keeps the files the device had.
class StagedFolder
{
public:
    explicit StagedFolder(QString folder);
    // Where the new files go.
    QString path() const { return m_staging; }
    // Puts the new folder in place of the old one; false (the old one kept) when that fails.
    bool commit();
    ~StagedFolder();

private:
    QString m_folder;
    QString m_staging;
    bool m_committed = false;
};

// GETs an image as bytes. A failure is reported once (log entry, red banner) and gives nothing.
QCoro::Task<std::optional<QByteArray>> fetchImage(QString url, int lane = 0);

// For each record with an "icon", fetches its icon into `folder` as "<_id>.webp" and sets the
// record's "icon_path"; records whose icon fails keep no path. Returns the list with the paths.
QCoro::Task<QJsonArray> addIcons(QJsonArray records, QString folder);

} // namespace loaderimages
