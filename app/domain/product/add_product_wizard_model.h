#pragma once
// The state and rules of the add-product wizard, shared by the large dialog and the phone sheet: the
// chosen price, quantity, attribute values, pick-up-later flag and linked-product quantities, the
// large layout's two steps, and the lines built on validation. The views only show it and forward
// taps; every change goes through here and ends with one `changed()`.
//
// The validation is a domain task that takes copies of what it needs, so it runs to its end even if
// the view that started it is closed meanwhile.

#include "domain/cart/linked_products.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

class AddProductWizardModel : public QObject
{
    Q_OBJECT
public:
    enum class Step { Attributes, LinkedProducts };
    // What the validate button does at this moment.
    enum class ValidateAction { NextStep, Validate, Disabled };

    // `phone`: the one-page sheet, which offers no pick-up-later choice and has no steps.
    AddProductWizardModel(QJsonObject product, bool phone, QObject* parent = nullptr);

    const QJsonObject& product() const { return m_product; }
    bool isPhone() const { return m_phone; }
    int quantity() const { return m_quantity; }
    const QJsonObject& priceSelected() const { return m_price; }
    const QJsonArray& attributesSelected() const { return m_attributes; }
    bool productHasAttributes() const { return m_productHasAttributes; }
    bool isPickedUpLater() const { return m_pickedUpLater; }
    bool hasLinkedProducts() const { return m_linked.offered(); }
    const QJsonArray& linkedProductsSelected() const { return m_linked.selections(); }
    Step step() const { return m_step; }
    bool inProgress() const { return m_inProgress; }
    bool usesDynamicPrice() const;
    // The pick-up-later choice is offered (large layout, product that allows it).
    bool offersPickUpLater() const;

    void tapAttribute(const QJsonObject& attribute, const QJsonObject& value, bool wasSelected);
    void setAttributeText(const QString& attributeId, const QString& text);
    void selectPrice(const QJsonObject& price);
    void setQuantity(int quantity);
    void setPickedUpLater(bool on);
    // Every candidate of that product id takes the quantity / the flag.
    void setLinkedQuantity(const QJsonValue& productId, int quantity);
    void setLinkedPickedUpLater(const QJsonValue& productId, bool on);
    void previousStep();

    // "Size: L - Milk: Oat" over the chosen values.
    QString attributesTitle() const;
    // The line under the title on the linked-products step: "2x  Size: L"; empty without values.
    QString summary() const;

    ValidateAction validateAction() const;
    // The validate button: moves to the linked products, or starts the validation and gives its task
    // (true when the lines were added); nothing when the button does nothing now.
    std::optional<QCoro::Task<bool>> validate();

    // The cart line without its amounts, and the estimate item, as they are sent.
    QJsonObject buildLine() const;
    QJsonObject estimateItem() const;

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_product;
    bool m_phone = false;
    bool m_inProgress = false;
    Step m_step = Step::Attributes;
    int m_quantity = 1;
    QJsonObject m_price;
    QJsonArray m_attributes;
    bool m_productHasAttributes = false;
    bool m_pickedUpLater = false;
    LinkedProductsChoice m_linked;
};

// Prices `line` by the server's estimate of `item`, adds it to the cart, then adds the linked products
// raised above 0, one after the other. A failed estimate leaves the amounts at 0.
QCoro::Task<bool> addWizardLines(QJsonObject line, QJsonObject item, QJsonArray linked);

// The cart line once the estimate gave `amount` cents for it.
QJsonObject pricedWizardLine(QJsonObject line, double amount);
