#include "domain/booking_detail/booked_dialog_modes.h"

using namespace Qt::StringLiterals;

Layout bookedDialogLayout() { return currentLayout(); }

BookedDialogModes::BookedDialogModes(QObject* parent) : QObject(parent) {}

BookedDialogModes::Content BookedDialogModes::contentOf(const QString& displayMode, const QString& subDisplayMode)
{
    if (displayMode == u"slot")
        return Content::Slot;
    if (displayMode == u"attachments") {
        if (subDisplayMode == u"attachments")
            return Content::Attachments;
        if (subDisplayMode == u"session")
            return Content::SessionForm;
        return Content::Empty;
    }
    if (displayMode == u"nfc_tag")
        return Content::NfcTags;
    if (displayMode == u"teams")
        return Content::Teams;
    return Content::Empty;
}

BookedDialogModes::Content BookedDialogModes::content() const { return contentOf(m_displayMode, m_subDisplayMode); }

void BookedDialogModes::onOpenAttachments()
{
    m_displayMode = u"attachments"_s;
    m_subDisplayMode = u"attachments"_s;
    Q_EMIT changed();
}

void BookedDialogModes::onOpenSessionForm()
{
    m_displayMode = u"attachments"_s;
    m_subDisplayMode = u"session"_s;
    Q_EMIT changed();
}

void BookedDialogModes::onOpenTeams(const QJsonObject& booking, const QJsonArray& subBookings)
{
    m_displayMode = u"teams"_s;
    m_bookingData = booking;
    m_subBookings = subBookings;
    Q_EMIT changed();
}

void BookedDialogModes::onOpenNfcTags(const QJsonObject& booking, const QJsonArray& subBookings, const QString&, int)
{
    m_displayMode = u"nfc_tag"_s;
    m_bookingData = booking;
    m_subBookings = subBookings;
    Q_EMIT changed();
}

void BookedDialogModes::onBack() { setDisplayMode(u"slot"_s); }

void BookedDialogModes::setDisplayMode(const QString& mode)
{
    m_displayMode = mode;
    Q_EMIT changed();
}
