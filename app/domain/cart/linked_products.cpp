#include "domain/cart/linked_products.h"

#include "core/json_path.h"
#include "domain/lookups.h"

using namespace Qt::StringLiterals;

LinkedProductsChoice LinkedProductsChoice::of(const QJsonObject& record, QStringView laterDefaultKey)
{
    LinkedProductsChoice choice;
    const QJsonArray linked = record.value(u"linked_products"_s).toArray();
    choice.m_offered = !linked.isEmpty();
    for (const QJsonValue& entry : linked) {
        const QJsonValue product = getProduct(getIn(entry, u"product"));
        if (!product.isObject())
            continue;
        choice.m_selections.append(QJsonObject{{u"product"_s, product},
                                               {u"quantity"_s, 0},
                                               {u"pos_picked_up_later"_s, getInBool(product, laterDefaultKey)}});
    }
    return choice;
}

bool LinkedProductsChoice::setQuantity(const QJsonValue& productId, int quantity)
{
    if (quantity < 0)
        return false;
    set(productId, u"quantity"_s, quantity);
    return true;
}

void LinkedProductsChoice::setPickedUpLater(const QJsonValue& productId, bool on)
{
    set(productId, u"pos_picked_up_later"_s, on);
}

void LinkedProductsChoice::set(const QJsonValue& productId, const QString& key, const QJsonValue& value)
{
    for (qsizetype i = 0; i < m_selections.size(); ++i) {
        QJsonObject selection = m_selections.at(i).toObject();
        if (getIn(selection, u"product._id") == productId) {
            selection.insert(key, value);
            m_selections.replace(i, selection);
        }
    }
}
