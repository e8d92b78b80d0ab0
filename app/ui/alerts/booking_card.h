#pragma once
// A booking as the planning shows it, in short: the room, the times, the customer and the players.
// A plain stand-in until the planning's own card exists. A tile button: a tap, Space or Enter clicks.

#include "ui/common/tile_button.h"

#include <QJsonObject>

class BookingCard final : public TileButton
{
    Q_OBJECT
public:
    explicit BookingCard(QJsonObject booking, QWidget* parent = nullptr);

    const QJsonObject& booking() const { return m_booking; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_booking;
};
