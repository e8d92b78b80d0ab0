#pragma once
// The offer tiles of the offers wizard: one tile per offer (picture, name, tags, default price, and
// minus / quantity / plus), laid out two per row. The grid keeps its tiles while the offers shown stay
// the same and only updates their quantities, so a tap on plus repaints one number.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QGridLayout;

class RoomOffer : public QWidget
{
    Q_OBJECT
public:
    RoomOffer(QJsonObject offer, int quantity, std::function<void(QChar sign)> onChange, QWidget* parent = nullptr);
    const QJsonObject& offer() const { return m_offer; }
    void setQuantity(int quantity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showImage();
    QJsonObject m_offer;
    QLabel* m_quantity = nullptr;
    QLabel* m_image = nullptr;
};

class RoomOffers : public QWidget
{
    Q_OBJECT
public:
    // `quantityOf` gives the quantity the wizard holds for an offer id.
    RoomOffers(std::function<int(const QString&)> quantityOf, std::function<void(QJsonObject, QChar)> onChange,
               QWidget* parent = nullptr);
    // Shows `offers` (rebuilding the tiles only when the list changed) with their current quantities.
    void setOffers(const QJsonArray& offers);
    const QList<RoomOffer*>& tiles() const { return m_tiles; }

private:
    std::function<int(const QString&)> m_quantityOf;
    std::function<void(QJsonObject, QChar)> m_onChange;
    QJsonArray m_offers;
    QList<RoomOffer*> m_tiles;
    QGridLayout* m_grid = nullptr;
};
