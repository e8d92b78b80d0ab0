#pragma once
// The linked products offered as extra lines by the wizards: one card per candidate
// ({"product", "quantity", "pos_picked_up_later"}) with minus and plus controls and, in the row design,
// the pick-up-later choice once the quantity is above 0. The owner keeps the candidates and passes
// them again after each change (setSelections repaints in place).

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class OrderProductPickUpLater;

class ProductCard : public QWidget
{
    Q_OBJECT
public:
    // `design`: "v1" (a row) or "v2" (a card with the picture, tags and price).
    ProductCard(QJsonObject selection, QString design, QWidget* parent = nullptr);
    void setSelection(const QJsonObject& selection);
    const QJsonObject& selection() const { return m_selection; }

Q_SIGNALS:
    void plus();
    void minus();
    void pickUpLater(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showImage();
    QJsonObject m_selection;
    QString m_design;
    QLabel* m_quantity = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_price = nullptr;
    QWidget* m_pickUpBox = nullptr;
    OrderProductPickUpLater* m_pickUp = nullptr;
};

class LinkedProducts : public QWidget
{
    Q_OBJECT
public:
    // `mode`: "list" (rows under the title "order.additional_products") or "grid" (two columns of cards).
    LinkedProducts(QJsonArray selections, QString mode = QStringLiteral("list"), QWidget* parent = nullptr);
    void setSelections(const QJsonArray& selections);
    const QList<ProductCard*>& cards() const { return m_cards; }

Q_SIGNALS:
    // The candidate and its new quantity (minus only from a quantity above 0).
    void plusTapped(const QJsonObject& selection, int quantity);
    void minusTapped(const QJsonObject& selection, int quantity);
    void pickUpLaterTapped(const QJsonObject& selection, bool value);

private:
    QJsonArray m_selections;
    QList<ProductCard*> m_cards;
};

// The price a "v2" card shows for a product: its first price's amount, kept in a memory-only display
// cache beside the catalogue (the catalogue's records are never written).
qint64 defaultPriceAmountCharged(const QJsonObject& product);
