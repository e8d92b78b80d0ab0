#pragma once
// The choosers of one product's options, embedded by the add-product wizard and the line editors:
// attribute values, prices and the pick-up-later pair. None keeps a selection: the owner passes its
// current choice in (setSelection / setSelected / setValue, which repaint in place) and hears taps.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMargins>
#include <QWidget>

#include <optional>

class ChoiceTile;
class QLineEdit;

// Yes / no tiles; a tap on the tile of the current choice does nothing.
class OrderProductPickUpLater : public QWidget
{
    Q_OBJECT
public:
    explicit OrderProductPickUpLater(bool value, QWidget* parent = nullptr);
    void setValue(bool value);

Q_SIGNALS:
    void changed(bool value);

private:
    bool m_value = false;
    ChoiceTile* m_yes = nullptr;
    ChoiceTile* m_no = nullptr;
};

struct OrderProductAttributesOptions
{
    int crossAxisCount = 4;
    QMargins containerPadding{20, 0, 20, 0};
    // With it (and a product that may be picked up later) the pick-up-later pair is shown on top.
    bool showPickUpLater = false;
};

// One titled tile grid per attribute of the product, or a text field for a free-text attribute (its
// text reported when the field is left or Enter pressed). Value tiles carry a badge with the value's
// price ("product.included" at 0).
class OrderProductAttributes : public QWidget
{
    Q_OBJECT
public:
    // `selection`: the chosen {"attribute", "value"}; when empty, the product's "attributes_used".
    OrderProductAttributes(QJsonObject product, QJsonArray selection, OrderProductAttributesOptions options = {},
                           QWidget* parent = nullptr);

    void setSelection(const QJsonArray& selection);
    bool hasAttribute(const QJsonValue& attributeId, const QJsonValue& valueId) const;
    // The tile of a value, for tests and pictures.
    ChoiceTile* tileOf(const QString& valueId) const;
    // The field of a free-text attribute, or nothing.
    QLineEdit* textFieldOf(const QString& attributeId) const;

Q_SIGNALS:
    void valueTapped(const QJsonObject& attribute, const QJsonObject& value, bool wasSelected);
    // The text of a free-text attribute, as typed (the owner applies it with applyAttributeText).
    void textEntered(const QString& attributeId, const QString& text);
    void pickUpLaterChanged(bool value);

private:
    struct Tile
    {
        QJsonObject attribute;
        QJsonObject value;
        ChoiceTile* tile = nullptr;
    };
    struct TextField
    {
        QString attributeId;
        QLineEdit* field = nullptr;
    };
    QJsonArray selectionList() const;

    QJsonObject m_product;
    QJsonArray m_selection;
    QList<Tile> m_tiles;
    QList<TextField> m_fields;
};

// One tile per price of the product; five and an overflow tile from six prices on, unless all are
// asked for. The overflow tile opens the all-prices dialog.
class OrderProductPrices : public QWidget
{
    Q_OBJECT
public:
    OrderProductPrices(QJsonObject product, QJsonObject selected, bool showAll, int crossAxisCount,
                       QWidget* parent = nullptr);

    void setSelected(const QJsonObject& price);
    ChoiceTile* overflowTile() const { return m_overflow; }
    const QList<ChoiceTile*>& priceTiles() const { return m_tiles; }

    // The dialog of every price; completes with the price chosen there, or nothing when closed.
    static QCoro::Task<std::optional<QJsonObject>> askAllPrices(QJsonObject product, QJsonObject selected);
    // Columns of the all-prices dialog: 2 on the small "A920" terminal, 3 elsewhere.
    static int allPricesColumns();

Q_SIGNALS:
    void selected(const QJsonObject& price);

private:
    void refresh();
    QJsonObject m_product;
    QJsonObject m_selected;
    QJsonArray m_shown;
    QList<ChoiceTile*> m_tiles;
    ChoiceTile* m_overflow = nullptr;
};

class AllPricesDialog : public SuperDialog
{
    Q_OBJECT
public:
    AllPricesDialog(QJsonObject product, QJsonObject selected, QWidget* parent = nullptr);
    const QJsonObject& chosen() const { return m_chosen; }

private:
    QJsonObject m_chosen;
};
