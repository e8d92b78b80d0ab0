#pragma once
// The choosers a product wizard or editor shows, made for one model and kept in step with it: each
// tap goes to the model, each `changed()` of the model repaints the parts in place (no rebuild), so a
// tap costs the tiles that change.

#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>

class LinkedProducts;
class QHBoxLayout;
class OrderProductAttributes;
class OrderProductPickUpLater;
class OrderProductPrices;
class QuantitySelector;

struct ProductChoiceParts
{
    OrderProductPrices* prices = nullptr; // null for a dynamic-price product
    QuantitySelector* quantity = nullptr;
    OrderProductAttributes* attributes = nullptr;   // null without attributes
    OrderProductPickUpLater* pickUpLater = nullptr; // null when not offered
    LinkedProducts* linked = nullptr;               // null without linked products
};

// Column counts of the two layouts.
struct ProductChoiceColumns
{
    int attributes = 5;
    int prices = 5;
    int quantity = 7;
};

// A vertical scroll area over `content`, touch-scrolled, without frame.
QScrollArea* choiceScroll(QWidget* content, const QString& objectName);

// The two columns the large wizard and the line editor show side by side: the attribute chooser (or
// "no options") on the left; price, quantity and pick-up later, under their headings, scrolling on the
// right.
QHBoxLayout* choiceColumns(const ProductChoiceParts& parts);

class AddProductWizardModel;

// The wizard's parts, connected to `model`.
ProductChoiceParts makeWizardParts(AddProductWizardModel* model, ProductChoiceColumns columns);
// Repaints the parts from the model's state.
void syncWizardParts(const ProductChoiceParts& parts, const AddProductWizardModel& model);
