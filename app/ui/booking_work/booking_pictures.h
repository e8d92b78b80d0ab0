#pragma once
// The pictures and session sub-view: on the left the first header, two tabs (the session form, the
// list of pictures with its count) and the page chosen; on the right the other two headers and the
// picture panel (the chosen picture as a PDF document, print, cast to the customer display, the thanks
// e-mail). The picture is downloaded when the view opens and when another one is chosen; a cast
// toggle downloads nothing.

#include "ui/booking_work/booking_work_page.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QBuffer;
class QPdfDocument;
class QPushButton;

// The list of pictures: one row per attachment, "booking.session_picture_number" with its position.
class BuildAttachmentLines final : public QWidget
{
    Q_OBJECT
public:
    BuildAttachmentLines(const QString& selected, const QJsonArray& attachments,
                         std::function<void(const QJsonObject&)> onSelect, QWidget* parent = nullptr);
};

class DialogBookingAttachmentData final : public BookingWorkPage
{
    Q_OBJECT
public:
    enum class Page { Session = 0, Pictures = 1 };
    enum class Picture { Loading, None, Failed, Shown };

    DialogBookingAttachmentData(QJsonObject slotData, QJsonObject booking, Page firstPage, std::function<void()> onBack,
                                std::function<void()> onClose, QWidget* parent = nullptr);

    Page page() const { return m_page; }
    void setPage(Page page);
    const QString& selectedAttachment() const { return m_selected; }
    void choose(const QJsonObject& attachment);
    bool castInProgress() const { return m_cast; }
    void toggleCast();
    void sendThanks();
    Picture picture() const { return m_picture; }
    const QByteArray& pictureBytes() const { return m_bytes; }
    // The sub-view's copy of the booking (a session save updates it).
    const QJsonObject& bookingCopy() const { return m_booking; }

protected:
    void showLoaded() override;

private:
    void showPage();
    void showPanel();
    void downloadPicture();

    Page m_page;
    QString m_selected;
    bool m_cast = false;
    Picture m_picture = Picture::Loading;
    QByteArray m_bytes;
    quint64 m_download = 0;
    QBoxLayout* m_pageSlot = nullptr;
    QBoxLayout* m_panelSlot = nullptr;
    QPushButton* m_sessionTab = nullptr;
    QPushButton* m_picturesTab = nullptr;
    QPointer<QPdfDocument> m_document;
    QPointer<QBuffer> m_buffer;
};
