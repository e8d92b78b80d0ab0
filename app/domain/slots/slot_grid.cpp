#include "domain/slots/slot_grid.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/planning/slot_helpers.h"

#include <stdexcept>

bool slotAvailable(const QJsonValue& slot) { return !getInBool(slot, u"booked") && !getInBool(slot, u"disabled"); }

bool slotHasRoom(const QJsonValue& slot)
{
    const bool players = getInString(slot, u"booking_groupby_method") == u"players";
    return getInNumber(slot, players ? u"remainingPlayers" : u"remainingTeams", 0) != 0;
}

SlotTile slotTile(const QJsonValue& slot)
{
    SlotTile tile;
    if (const std::optional<QDateTime> start = instantOf(getIn(slot, u"start")))
        tile.time = formatSkeleton(*start, u"jm");
    tile.available = slotHasRoom(slot);
    tile.striped = !slotAvailable(slot);
    tile.teams = getInString(slot, u"booking_groupby_method") != u"players";
    if (!getInBool(slot, u"private") && tile.available)
        tile.occupancy = getSlotTitle(slot);
    return tile;
}

QList<SlotTile> slotTiles(const QJsonArray& slotList)
{
    QList<SlotTile> tiles;
    tiles.reserve(slotList.size());
    for (const QJsonValue& slot : slotList)
        tiles.append(slotTile(slot));
    return tiles;
}

std::optional<int> autoPickIndex(const QJsonArray& slotList)
{
    for (int i = 0; i < slotList.size(); ++i) {
        if (slotHasRoom(slotList[i]) && slotAvailable(slotList[i]))
            return i;
    }
    return std::nullopt;
}

QStringList slotDetails(const QJsonValue& slot)
{
    QStringList codes;
    for (const QJsonValue& code : getIn(slot, u"disabledDetails", QJsonArray()).toArray())
        codes.append(jsonToText(code));
    return codes;
}

QStringList alertLines(const QStringList& details)
{
    if (details.isEmpty())
        return {i18n(QStringLiteral("slot.error_occurred"))};
    QStringList lines;
    for (const QString& code : details)
        lines.append(QStringLiteral("- ") + detailText(code));
    return lines;
}
