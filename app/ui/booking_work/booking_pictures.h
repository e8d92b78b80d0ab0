#pragma once
// The pictures and session sub-view: on the left the first header, two tabs (the session form, the
// list of pictures with its count) and the page chosen; on the right the other two headers and the
// picture panel (the chosen picture in the shared PDF pane with print and cast to the customer display,
// and the thanks e-mail). The picture is downloaded when the view opens and when another one is
// chosen; a cast toggle downloads nothing.

#include "ui/booking_work/booking_work_page.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

class DocumentCast;
class QBoxLayout;
class QPushButton;
class ServerPdfPane;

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
    bool castInProgress() const;
    void sendThanks();
    Picture picture() const;
    const QByteArray& pictureBytes() const;
    // The sub-view's copy of the booking (a session save updates it).
    const QJsonObject& bookingCopy() const { return m_booking; }

protected:
    void showLoaded() override;

private:
    void showPage();
    QWidget* picturePanel();
    void downloadPicture();

    Page m_page;
    QString m_selected;
    DocumentCast* m_cast = nullptr;
    QBoxLayout* m_pageSlot = nullptr;
    ServerPdfPane* m_pane = nullptr;
    QPushButton* m_sessionTab = nullptr;
    QPushButton* m_picturesTab = nullptr;
};
