#include "ui/product/product_choice_parts.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/product/add_product_wizard_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/touch_scroll.h"
#include "ui/product/linked_products.h"
#include "ui/product/product_choosers.h"
#include "ui/product/quantity_selector.h"

#include <QLabel>

using namespace Qt::StringLiterals;

QScrollArea* choiceScroll(QWidget* content, const QString& objectName)
{
    auto* scroll = ui::scrollArea(content, {.objectName = objectName, .horizontal = Qt::ScrollBarAlwaysOff});
    return scroll;
}

namespace {
QLabel* heading(const QString& key)
{
    return ui::label(i18n(key), ui::TextRole::Title,
                     {.objectName = u"heading_"_s + key, .pixelSize = 17, .weight = QFont::DemiBold});
}
} // namespace

QHBoxLayout* choiceColumns(const ProductChoiceParts& parts)
{
    QWidget* left = parts.attributes
                        ? static_cast<QWidget*>(choiceScroll(parts.attributes, u"attributesScroll"_s))
                        : ui::label(i18n(u"general.no_options"_s), ui::TextRole::Muted,
                                    {.objectName = u"noOptions"_s, .alignment = Qt::AlignCenter, .pixelSize = 18});
    auto* right = new QWidget;
    std::vector<ui::Item> rightItems;
    if (parts.prices) {
        rightItems.emplace_back(heading(u"order.select_price"_s));
        rightItems.emplace_back(parts.prices);
    }
    rightItems.emplace_back(heading(u"general.quantity"_s));
    rightItems.emplace_back(parts.quantity);
    if (parts.pickUpLater) {
        rightItems.emplace_back(heading(u"product.pick_up_later"_s));
        rightItems.emplace_back(parts.pickUpLater);
    }
    rightItems.emplace_back(ui::stretch());
    right->setLayout(ui::vbox(rightItems, {.margins = {10, 0, 10, 0}, .spacing = 10}));
    return ui::hbox({ui::Item(left, 1), ui::Item(choiceScroll(right, u"choicesScroll"_s), 1)}, {.spacing = 16});
}

ProductChoiceParts makeWizardParts(AddProductWizardModel* model, ProductChoiceColumns columns)
{
    ProductChoiceParts parts;
    const QJsonObject& product = model->product();
    if (!model->usesDynamicPrice()) {
        parts.prices = new OrderProductPrices(product, model->priceSelected(), false, columns.prices);
        QObject::connect(parts.prices, &OrderProductPrices::selected, model, &AddProductWizardModel::selectPrice);
    }
    parts.quantity = new QuantitySelector({.value = model->quantity(),
                                           .crossAxisCount = columns.quantity,
                                           .maximum = 10,
                                           .minimum = 0,
                                           .firstValue = 0,
                                           .spacing = 10});
    QObject::connect(parts.quantity, &QuantitySelector::changed, model, &AddProductWizardModel::setQuantity);
    if (model->productHasAttributes()) {
        parts.attributes =
            new OrderProductAttributes(product, model->attributesSelected(), {.crossAxisCount = columns.attributes});
        QObject::connect(parts.attributes, &OrderProductAttributes::valueTapped, model,
                         &AddProductWizardModel::tapAttribute);
        QObject::connect(parts.attributes, &OrderProductAttributes::textEntered, model,
                         &AddProductWizardModel::setAttributeText);
    }
    if (model->offersPickUpLater()) {
        parts.pickUpLater = new OrderProductPickUpLater(model->isPickedUpLater());
        QObject::connect(parts.pickUpLater, &OrderProductPickUpLater::changed, model,
                         &AddProductWizardModel::setPickedUpLater);
    }
    if (model->hasLinkedProducts()) {
        parts.linked = new LinkedProducts(model->linkedProductsSelected(), u"list"_s);
        QObject::connect(parts.linked, &LinkedProducts::plusTapped, model, [model](const QJsonObject& s, int q) {
            model->setLinkedQuantity(getIn(s, u"product._id"), q);
        });
        QObject::connect(parts.linked, &LinkedProducts::minusTapped, model, [model](const QJsonObject& s, int q) {
            model->setLinkedQuantity(getIn(s, u"product._id"), q);
        });
        QObject::connect(
            parts.linked, &LinkedProducts::pickUpLaterTapped, model,
            [model](const QJsonObject& s, bool v) { model->setLinkedPickedUpLater(getIn(s, u"product._id"), v); });
    }
    return parts;
}

void syncWizardParts(const ProductChoiceParts& parts, const AddProductWizardModel& model)
{
    if (parts.prices)
        parts.prices->setSelected(model.priceSelected());
    parts.quantity->setValue(model.quantity());
    if (parts.attributes)
        parts.attributes->setSelection(model.attributesSelected());
    if (parts.pickUpLater)
        parts.pickUpLater->setValue(model.isPickedUpLater());
    if (parts.linked)
        parts.linked->setSelections(model.linkedProductsSelected());
}
