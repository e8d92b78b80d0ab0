#pragma once
// What the booking's work sub-views share: the load of the booking's order (and pictures) with the
// loader meanwhile, the booking detail's failure state when it brought nothing (retry, back, close),
// the three header blocks, and the back and close buttons at the bottom right.

#include "domain/booking_detail/booking_work.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// A sub-view's bottom row: `leading` then "planning.back_booking" and "general.close", right-aligned.
QWidget* subViewBackCloseRow(std::function<void()> onBack, std::function<void()> onClose,
                             const QList<QWidget*>& leading = {});

class BookingWorkPage : public QWidget
{
    Q_OBJECT
public:
    const BookingWorkData& data() const { return m_data; }

protected:
    BookingWorkPage(QJsonObject slotData, QJsonObject booking, std::function<void()> onBack,
                    std::function<void()> onClose, bool withAttachments, QWidget* parent);
    // Builds the loaded content into body(); called after each load that brought data.
    virtual void showLoaded() = 0;
    // Loads again (the loader shows until it ends).
    void load();
    QVBoxLayout* body() const { return m_body; }
    const QJsonObject& slotData() const { return m_slotData; }
    const QJsonObject& booking() const { return m_booking; }
    QWidget* firstHeader() const;
    QWidget* secondHeader() const;
    QWidget* thirdHeader() const;
    // "planning.back_booking" and "general.close", right-aligned.
    QWidget* backCloseRow();

    QJsonObject m_booking;

private:
    void showFailure();

    QJsonObject m_slotData;
    std::function<void()> m_onBack;
    std::function<void()> m_onClose;
    bool m_withAttachments = false;
    BookingWorkData m_data;
    QVBoxLayout* m_body = nullptr;
};
