#pragma once
// The linked products a wizard offers beside its item (a product, a room's slot, a package, the offers
// of a flow) and the user's choice of them. One value for the four wizards: they read it, change it
// through its two setters and hand its selections to the cart with their line.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringView>

class LinkedProductsChoice
{
public:
    LinkedProductsChoice() = default;

    // From `record`'s "linked_products" (entries naming a "product"): one selection per product the
    // catalogue holds, {"product": the catalogue product, "quantity": 0, "pos_picked_up_later": the
    // product's `laterDefaultKey` flag}; products the catalogue does not hold are left out.
    static LinkedProductsChoice of(const QJsonObject& record,
                                   QStringView laterDefaultKey = u"pos_pick_up_later_default_value");

    // Whether the record lists linked products (even when none of them is in the catalogue): the
    // wizards show their linked-products step then.
    bool offered() const { return m_offered; }
    const QJsonArray& selections() const { return m_selections; }

    // Sets the quantity of the product's selection. A negative quantity changes nothing: false.
    bool setQuantity(const QJsonValue& productId, int quantity);
    void setPickedUpLater(const QJsonValue& productId, bool on);

private:
    void set(const QJsonValue& productId, const QString& key, const QJsonValue& value);

    bool m_offered = false;
    QJsonArray m_selections;
};
