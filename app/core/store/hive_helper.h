#pragma once
// Opens, closes and clears the app's 23 named boxes. Several helpers may exist; they all work on the
// same boxes, which the store finds by name.

#include "core/store/box_store.h"

#include <QMap>
#include <QStringList>

class HiveHelper
{
public:
    // The 23 box names in their fixed order.
    static const QStringList& boxNames();

    // Initialises the store in the store folder (documents, plus "pos" on a desktop) and opens every box.
    void init();
    void init(const QString& folder);
    void openBoxes();
    void setOpenBoxes(const QString& name);
    // Closes every box this helper opened, except "config" and "log".
    void closeBoxes();
    // Empties all 23 boxes (`all`) or every box but "config" and "log". Throws StoreError when one is
    // not open.
    void clearBoxes(bool all);
    // Empties one box; never fails.
    void clearBox(const QString& name) noexcept;
    // The open box of that name; throws StoreError when it is not open.
    Box& box(const QString& name) const;

    const QMap<QString, Box*>& opened() const { return m_opened; }

    // The folder of the boxes and of the configuration file.
    static QString storeFolder();

private:
    QMap<QString, Box*> m_opened;
};

// Box accessors, one per box but "resources" (which is opened and cleared, never read or written).
Box& configBox();
Box& logBox();
Box& accountBox();
Box& neptingBox();
Box& orderBox();
Box& cartBox();
Box& devicesBox();
Box& productsBox();
Box& paymentBox();
Box& premisesBox();
Box& roomsBox();
Box& paymentModesBox();
Box& customerCategoriesBox();
Box& productCategoriesBox();
Box& priceCategoriesBox();
Box& attributesBox();
Box& attributeValuesBox();
Box& tagsBox();
Box& templatesBox();
Box& floorPlansBox();
Box& gridLayoutsBox();
Box& couponsBox();
