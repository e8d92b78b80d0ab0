#include "domain/booking_detail/booking_documents.h"

#include "core/net/api_helper.h"
#include "core/net/api_path.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::StringLiterals;

BookingDocuments::BookingDocuments(QString bookingId, QJsonArray templates, QObject* parent)
    : QObject(parent), m_bookingId(std::move(bookingId)), m_templates(std::move(templates))
{}

QCoro::Task<std::optional<QByteArray>> BookingDocuments::download(QString templateId)
{
    if (m_inProgress)
        co_return std::nullopt;
    m_inProgress = true;
    Q_EMIT changed();
    QPointer<BookingDocuments> self(this);
    const QString path = apiPath({u"bookings"_s, m_bookingId, u"pdf"_s});
    const QJsonObject query{{u"template"_s, templateId}};
    std::optional<QByteArray> bytes = co_await baseApi().getBytes(path, query);
    if (self) {
        m_inProgress = false;
        Q_EMIT changed();
    }
    co_return bytes;
}
