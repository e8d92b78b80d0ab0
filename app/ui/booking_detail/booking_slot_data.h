#pragma once
// The booking detail shown in the booked-event dialog, in its two layouts over one BookingDetailModel:
// the loader until the first load ends, a failure state with "retry" and close when it brought nothing,
// then the booking. A later load keeps the shown data until its own arrives.
//
// large::DialogBookingSlotData shows three columns and carries the booking's actions (handed back to
// the dialog through its operations); phone::DialogBookingSlotData is read-only, with six collapsible
// panels built once from the first data (a toggle opens or closes its panel in 200 ms and reloads,
// refreshing only the headers and the reservist).

#include "domain/booking_detail/booking_detail_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QVBoxLayout;

class DialogBookingSlotDataBase : public QWidget
{
    Q_OBJECT
public:
    BookingDetailModel* model() const { return m_model; }

Q_SIGNALS:
    // The close button (of the loaded view or of the failure state) was pressed.
    void closeRequested();

protected:
    DialogBookingSlotDataBase(const QJsonObject& slotData, QWidget* parent);
    // Builds what the data shows; called on each new data.
    virtual void showData(const BookingDetailData& data) = 0;
    // The region the loaded view fills.
    QVBoxLayout* body() const { return m_body; }
    // A bar 50 high with the close button at its right end.
    QWidget* closeBar(QWidget* parent = nullptr);
    // Starts the first load (the twins call it once built).
    void start();

private:
    void follow();

    BookingDetailModel* m_model = nullptr;
    QVBoxLayout* m_body = nullptr;
    int m_shownVersion = 0;
    enum class Shown { Nothing, Loader, Failure, Data } m_showing = Shown::Nothing;
};

// The operations the large detail calls (the large dialog's).
struct BookingDetailOperations
{
    std::function<void()> onOpenAttachments;
    std::function<void()> onOpenSessionForm;
    std::function<void()> onOpenGameMasters;
    std::function<void(const QJsonObject& booking, const QJsonArray& subBookings)> onOpenTeams;
    std::function<void(const QJsonObject& booking, const QJsonArray& subBookings, const QString& mode, int index)>
        onOpenNfcTags;
};

namespace large {

class DialogBookingSlotData final : public DialogBookingSlotDataBase
{
    Q_OBJECT
public:
    DialogBookingSlotData(const QJsonObject& slotData, BookingDetailOperations operations, QWidget* parent = nullptr);

protected:
    void showData(const BookingDetailData& data) override;

private:
    QWidget* column1(const BookingDetailData& data, QWidget* parent);
    QWidget* column2(const BookingDetailData& data, QWidget* parent);
    QWidget* column3(const BookingDetailData& data, QWidget* parent);

    BookingDetailOperations m_operations;
};

} // namespace large

namespace phone {

class DialogBookingSlotData final : public DialogBookingSlotDataBase
{
    Q_OBJECT
public:
    explicit DialogBookingSlotData(const QJsonObject& slotData, QWidget* parent = nullptr);

    // The panels' flags, in their order; kept across reloads.
    QList<bool> expanded() const { return m_expanded; }
    // Taps a panel's header: flips its flag, opens or closes the panel's body (by its maximum height,
    // in 200 ms, from where it stands) and loads again.
    void toggle(int panel);

protected:
    void showData(const BookingDetailData& data) override;

private:
    void buildPanels(const BookingDetailData& data);
    void showPanels();
    void showHeader(int panel);
    // The body's height at the panel's width, once open.
    int fullHeight(int panel) const;
    void animatePanel(int panel);
    // At the end of a movement: an open body is free of the animated limit, a closed one hidden.
    void settlePanel(int panel);

    QBoxLayout* m_headersSlot = nullptr;
    QList<bool> m_expanded;
    QList<QWidget*> m_panelBodies;
    QList<QPushButton*> m_panelHeaders;
    QList<QLabel*> m_panelChevrons;
    QList<QPropertyAnimation*> m_panelAnimations;
};

} // namespace phone
