#pragma once
// The large booked-event dialog's display modes: what its content is, and the operations the large
// booking detail and the sub-views call to switch it. Layout-free; the dialog rebuilds its content on
// `changed`. Leaving "slot" discards the booking detail, so coming back to it loads afresh.

#include "core/device.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

// Which variant the booked-event dialog opens on this device: large on an "E800" or "E700" model or
// a tablet-like virtual device, phone on a phone-layout device, none otherwise.
Layout bookedDialogLayout();

class BookedDialogModes : public QObject
{
    Q_OBJECT
public:
    // What the content area shows.
    enum class Content { Slot, Attachments, SessionForm, NfcTags, Teams, Empty };

    explicit BookedDialogModes(QObject* parent = nullptr);

    const QString& displayMode() const { return m_displayMode; }
    const QString& subDisplayMode() const { return m_subDisplayMode; }
    // The booking and sub-bookings the detail handed over at the last switch to "nfc_tag" or "teams".
    const QJsonObject& bookingData() const { return m_bookingData; }
    const QJsonArray& subBookings() const { return m_subBookings; }
    // The content of the current modes; any display mode but the five gives Empty.
    Content content() const;
    static Content contentOf(const QString& displayMode, const QString& subDisplayMode);

    void onOpenAttachments();
    void onOpenSessionForm();
    void onOpenTeams(const QJsonObject& booking, const QJsonArray& subBookings);
    // The mode text and the player index are not used.
    void onOpenNfcTags(const QJsonObject& booking, const QJsonArray& subBookings, const QString& mode = QString(),
                       int playerIndex = -1);
    // Every sub-view's back action: "slot" again; the sub-mode and the handed-over booking stay.
    void onBack();
    // Sets the display mode as it is (a text the dialog does not know shows an empty area).
    void setDisplayMode(const QString& mode);

Q_SIGNALS:
    void changed();

private:
    QString m_displayMode = QStringLiteral("slot");
    QString m_subDisplayMode = QStringLiteral("attachments");
    QJsonObject m_bookingData;
    QJsonArray m_subBookings;
};
