#pragma once
// The booking's documents: the organisation's templates, each made into a PDF of the booking by the
// server. One flag serves every template of the block, so one document is fetched at a time and a tap
// while it runs does nothing.

#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class BookingDocuments : public QObject
{
    Q_OBJECT
public:
    BookingDocuments(QString bookingId, QJsonArray templates, QObject* parent = nullptr);

    const QJsonArray& templates() const { return m_templates; }
    bool printInProgress() const { return m_inProgress; }

    // GET "/bookings/<id>/pdf" with "template" = `templateId`, unless a download runs: the bytes, or
    // nothing (a failure is already reported; a tap during a download sends nothing). The flag is down
    // again when it completes.
    QCoro::Task<std::optional<QByteArray>> download(QString templateId);

Q_SIGNALS:
    void changed();

private:
    QString m_bookingId;
    QJsonArray m_templates;
    bool m_inProgress = false;
};
