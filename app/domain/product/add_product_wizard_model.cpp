#include "domain/product/add_product_wizard_model.h"

#include "core/json_path.h"
#include "domain/cart/cart.h"
#include "domain/cart/product_taps.h"
#include "domain/lookups.h"
#include "domain/product/product_choices.h"

#include <optional>

AddProductWizardModel::AddProductWizardModel(QJsonObject product, bool phone, QObject* parent)
    : QObject(parent), m_product(std::move(product)), m_phone(phone)
{
    // The order of the start values: quantity, pick-up later, attributes and defaults, price, linked.
    m_quantity = int(getInNumber(m_product, u"public_shop_minimum", 1));
    if (!m_phone)
        m_pickedUpLater = getInBool(m_product, u"pos_pick_up_later_default_value");
    const QJsonValue id = m_product.value(u"_id");
    m_productHasAttributes = !product_choices::attributesOfProduct(id).isEmpty();
    m_attributes = product_choices::defaultAttributeValues(id);
    const QJsonArray prices = m_product.value(u"prices").toArray();
    if (!prices.isEmpty() && !usesDynamicPrice())
        m_price = prices.first().toObject();
    m_linked = LinkedProductsChoice::of(m_product);
}

bool AddProductWizardModel::usesDynamicPrice() const { return getInBool(m_product, u"use_dynamic_price"); }

bool AddProductWizardModel::offersPickUpLater() const { return !m_phone && getInBool(m_product, u"pos_pick_up_later"); }

void AddProductWizardModel::tapAttribute(const QJsonObject& attribute, const QJsonObject& value, bool wasSelected)
{
    if (m_inProgress)
        return;
    m_attributes = product_choices::applyAttributeTap(m_attributes, attribute, value, wasSelected);
    Q_EMIT changed();
}

void AddProductWizardModel::setAttributeText(const QString& attributeId, const QString& text)
{
    if (m_inProgress)
        return;
    m_attributes = product_choices::applyAttributeText(m_attributes, attributeId, text);
    Q_EMIT changed();
}

void AddProductWizardModel::selectPrice(const QJsonObject& price)
{
    if (m_inProgress)
        return;
    m_price = price;
    Q_EMIT changed();
}

void AddProductWizardModel::setQuantity(int quantity)
{
    if (m_inProgress || quantity < 0)
        return;
    m_quantity = quantity;
    Q_EMIT changed();
}

void AddProductWizardModel::setPickedUpLater(bool on)
{
    if (m_inProgress || m_phone)
        return;
    m_pickedUpLater = on;
    Q_EMIT changed();
}

void AddProductWizardModel::setLinkedQuantity(const QJsonValue& productId, int quantity)
{
    if (!m_inProgress && m_linked.setQuantity(productId, quantity))
        Q_EMIT changed();
}

void AddProductWizardModel::setLinkedPickedUpLater(const QJsonValue& productId, bool on)
{
    if (m_inProgress)
        return;
    m_linked.setPickedUpLater(productId, on);
    Q_EMIT changed();
}

void AddProductWizardModel::previousStep()
{
    if (m_inProgress || m_step == Step::Attributes)
        return;
    m_step = Step::Attributes;
    Q_EMIT changed();
}

QString AddProductWizardModel::attributesTitle() const { return product_choices::attributesTitle(m_attributes); }

QString AddProductWizardModel::summary() const
{
    if (m_attributes.isEmpty())
        return {};
    return QString::number(m_quantity) + QStringLiteral("x  ") + attributesTitle();
}

AddProductWizardModel::ValidateAction AddProductWizardModel::validateAction() const
{
    if (m_inProgress)
        return ValidateAction::Disabled;
    if (!m_phone && m_step == Step::Attributes && m_linked.offered())
        return ValidateAction::NextStep;
    // A line of nothing is refused here rather than sent to be priced at 0.
    return m_quantity > 0 ? ValidateAction::Validate : ValidateAction::Disabled;
}

std::optional<QCoro::Task<bool>> AddProductWizardModel::validate()
{
    switch (validateAction()) {
    case ValidateAction::Disabled:
        return std::nullopt;
    case ValidateAction::NextStep:
        m_step = Step::LinkedProducts;
        Q_EMIT changed();
        return std::nullopt;
    case ValidateAction::Validate:
        break;
    }
    m_inProgress = true;
    Q_EMIT changed();
    return addWizardLines(buildLine(), estimateItem(), m_linked.selections());
}

QJsonObject AddProductWizardModel::buildLine() const
{
    QJsonObject line{{QStringLiteral("product"), m_product.value(u"_id")},
                     {QStringLiteral("type"), m_product.value(u"type")},
                     {QStringLiteral("line_type"), QStringLiteral("product")},
                     {QStringLiteral("product_attributes"), m_attributes},
                     {QStringLiteral("price"), m_price.value(u"_id").toString()},
                     {QStringLiteral("quantity"), m_quantity}};
    if (!m_phone)
        line.insert(u"pos_picked_up_later", m_pickedUpLater);
    if (usesDynamicPrice())
        line.remove(u"price");
    return line;
}

QJsonObject AddProductWizardModel::estimateItem() const
{
    QJsonObject item{{QStringLiteral("quantity"), m_quantity},
                     {QStringLiteral("product"), m_product.value(u"_id")},
                     {QStringLiteral("product_attributes"), m_attributes},
                     {QStringLiteral("price"), m_price.value(u"_id").toString()}};
    if (usesDynamicPrice())
        item.remove(u"price");
    return item;
}

QJsonObject pricedWizardLine(QJsonObject line, double amount)
{
    const double quantity = getInNumber(line, u"quantity", 0);
    line.insert(u"amount_charged", amount);
    line.insert(u"unit_amount_charged", quantity > 0 ? amount / quantity : 0.0);
    line.insert(u"auto_amount", true);
    return line;
}

QCoro::Task<bool> addWizardLines(QJsonObject line, QJsonObject item, QJsonArray linked)
{
    const QJsonArray items{item};
    const std::optional<QJsonObject> answer = co_await estimateCart(items);
    const double amount = answer ? getInNumber(*answer, u"result.cart.amount_charged", 0) : 0;
    cartAddLine(pricedWizardLine(std::move(line), amount));
    if (!linked.isEmpty())
        co_await processAddLinkedProducts(linked);
    co_return true;
}
