#pragma once
// What the availability grid shows of a day's slots, computed for the owner's own list (the slot
// records are never written): which slots still have room, which are booked or disabled, the
// occupancy line, and the slot an automatic pick chooses.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Neither "booked" nor "disabled": a tap picks it at once.
bool slotAvailable(const QJsonValue& slot);
// Places (players or teams, by "booking_groupby_method") are left.
bool slotHasRoom(const QJsonValue& slot);

struct SlotTile
{
    QString time;      // the start, "jm" of the current language in Paris
    QString occupancy; // "taken / maximum"; empty when not shown (private, or no room left)
    bool teams = false;
    bool striped = false; // booked or disabled
    bool available = false;
};

SlotTile slotTile(const QJsonValue& slot);
QList<SlotTile> slotTiles(const QJsonArray& slotList);

// The index the automatic pick chooses: the first slot with room, neither booked nor disabled;
// nothing when no slot qualifies ("NOSLOT").
std::optional<int> autoPickIndex(const QJsonArray& slotList);

// The reason codes of a slot ("disabledDetails", empty when missing).
QStringList slotDetails(const QJsonValue& slot);
// The alert's lines: "slot.error_occurred" (translated) without codes, else "- " and each code's text.
QStringList alertLines(const QStringList& details);
