#pragma once
// The state and rules of a package's choices, shared by the add-package wizard (both layouts) and the
// package-line editor: the package's items prepared as the model's own copies, one choice per item,
// the choice being customised, and every customisation (quantity, product attribute values, pick-up
// later, slot, players, room attributes). The views only show it and forward taps; every change goes
// through here and ends with one `changed()`.
//
// The cached catalogue package is never written: the items are copied and resolved once, when the
// model is made, so a second opening of the same package starts exactly like the first.
//
// Within the model's life each entry remembers what was chosen for it: a product picked again comes
// back with the attribute values chosen before; a room picked again starts without slot and players,
// with its default room attributes.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

namespace packages {

// A "weight" read as a whole number: missing, null, empty or not a whole number count as 0.
int weightOf(const QJsonValue& record);
// `list` sorted by ascending weight; equal weights keep their order.
QJsonArray sortedByWeight(const QJsonArray& list);

struct Catalogue
{
    QJsonArray products;
    QJsonArray rooms;
};
// The products and rooms boxes' lists.
Catalogue catalogueFromBoxes();

// The package's items as the package views show them: sorted by weight (items and their entries),
// every entry's product or room resolved from the catalogue (by id or by an already resolved
// record) into a choice record with the package's own price. `phone` leaves the pick-up-later
// default off. An entry whose record is not in the catalogue keeps what it had.
QJsonArray preparePackageItems(const QJsonObject& package, bool phone, const Catalogue& catalogue);

// {"customer_category", "players"} per category in order of first appearance, from one id per player.
QJsonArray playersByCategory(const QJsonArray& flatPlayers);
// {attribute id: value} from {"attribute", "value"} elements; a later element of an attribute wins.
QJsonObject roomAttributesMap(const QJsonArray& elements);

} // namespace packages

class PackageSelectionModel : public QObject
{
    Q_OBJECT
public:
    // `items`: prepared items (preparePackageItems); an item's "lineData" is its pre-selected choice.
    PackageSelectionModel(QJsonObject package, QJsonArray items, bool phone, QObject* parent = nullptr);

    const QJsonObject& package() const { return m_package; }
    const QJsonArray& items() const { return m_items; }
    bool isPhone() const { return m_phone; }
    qsizetype itemCount() const { return m_items.size(); }
    QJsonObject item(qsizetype index) const { return m_items.at(index).toObject(); }
    QJsonArray entriesOf(qsizetype itemIndex) const;
    // The entry's product record, or its room record when it has none.
    QJsonObject entryRecord(qsizetype itemIndex, qsizetype entryIndex) const;
    static QString entryTitle(const QJsonObject& entry);

    // The item's choice (an empty object when it has none).
    QJsonObject choice(qsizetype itemIndex) const;
    bool hasChoice(qsizetype itemIndex) const { return !choice(itemIndex).isEmpty(); }
    // The choice being customised, and its item (-1 when none).
    qsizetype currentItem() const { return m_current; }
    QJsonObject currentChoice() const { return m_current < 0 ? QJsonObject() : choice(m_current); }
    // Whether anything was picked or changed since the model was made.
    bool touched() const { return m_touched; }
    bool isItemProductSelected(qsizetype itemIndex, qsizetype entryIndex) const;
    // Whether a tap on the tile picks (large layout: not on the item's choice while it is current).
    bool tileTapActive(qsizetype itemIndex, qsizetype entryIndex) const;

    // A tap on an entry. A product entry keeps what was chosen for it before in this model.
    void pick(qsizetype itemIndex, qsizetype entryIndex);
    // The item's edit icon: its choice becomes the current one.
    void editItem(qsizetype itemIndex);
    // Customisation of the current choice.
    void setQuantity(int quantity);
    void tapProductAttribute(const QJsonObject& attribute, const QJsonObject& value, bool wasSelected);
    void setProductAttributes(const QJsonArray& attributesUsed);
    // The text of a free-text attribute of the product `productId` chosen in item `itemIndex` (blank:
    // no answer). A field reports when it is left, which may be after another choice became current.
    void setProductAttributeText(qsizetype itemIndex, const QJsonValue& productId, const QString& attributeId,
                                 const QString& text);
    void setPickedUpLater(bool on);
    void selectSlot(const QJsonObject& slot);
    void clearSlot();
    // {"players": {category id: count}} as the players view reports it.
    void setPlayers(const QJsonObject& players);
    void tapRoomAttribute(const QJsonObject& value, bool wasSelected);
    void setRoomAttributeText(const QString& attributeId, const QString& text);

    // The summary of one choice: product attribute values; or slot, players and room attributes.
    static QString choiceDescription(const QJsonObject& choice);
    // Whether the choice needs the customisation sheet on the phone (attributes or a room).
    static bool needsCustomisation(const QJsonObject& choice);

    // Every item has a complete choice (a room: with a slot and at least one player).
    bool isComplete() const;
    // What is missing, naming the first item that lacks something; empty when complete.
    QString missingText() const;

    // The sub-lines of the package's cart line: {"orderLines": product sub-lines, "slotLines": room
    // sub-lines}, in item order.
    QJsonObject subLines() const;
    // The package's cart line around the sub-lines, at `amount` cents.
    QJsonObject cartLine(qint64 amount) const;

Q_SIGNALS:
    void changed();

private:
    QJsonObject& currentRef();
    void store(qsizetype itemIndex, QJsonObject choice);
    void setDefaultAttributes(QJsonObject& choice) const;
    void finish();
    QString memoryKey(qsizetype itemIndex, const QJsonObject& record) const;

    QJsonObject m_package;
    QJsonArray m_items;
    bool m_phone = false;
    QList<QJsonObject> m_choices;
    qsizetype m_current = -1;
    bool m_touched = false;
    // Per entry: the product attribute values last chosen for it.
    QHash<QString, QJsonArray> m_memory;
};
