#pragma once
// What a list of single units shows and does (pay by lines, the order proof): the units as records,
// which are ticked or already paid, each one's price after line discounts, and a tap that ticks it.
// The unit list view (`LineUnitList`) draws any of them.

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

class UnitListSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual const QJsonObject& order() const = 0;
    virtual const QJsonArray& rows() const = 0;
    int rowCount() const { return int(rows().size()); }
    virtual bool isTicked(int row) const = 0;
    // A paid unit is dimmed and has no tick box.
    virtual bool isPaid(int row) const = 0;
    // The unit's price after line discounts, cents.
    virtual qint64 priceAt(int row) const = 0;
    virtual void toggle(int row) = 0;

Q_SIGNALS:
    void changed();
    // The rows were read again (before the `changed` that follows).
    void rowsRebuilt();
    // One row's tick changed (cheaper to redraw than the whole list).
    void rowToggled(int row);
};
