#pragma once
// A planning day for the widget tests and pictures: four rooms with free slots, bookings (paid,
// unpaid, played, a warning), a closed slot, unavailable slots, overlapping bookings, markers of every
// kind, and the rooms, members and tags they name.

#include "core/store/hive_helper.h"
#include "domain/planning/calendar_events.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace planning_samples {

inline QJsonArray rooms()
{
    return QJsonArray{
        QJsonObject{{"_id", "room_pirates"},
                    {"name", "Pirates"},
                    {"pos_display_name", "Pirates"},
                    {"color", "#0F766E"},
                    {"premise", "prem_main"},
                    {"customer_categories_allowed",
                     QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"default_players", 4}}}}},
        QJsonObject{{"_id", "room_bank"}, {"name", "La Banque"}, {"color", "#1D4ED8"}, {"premise", "prem_main"}},
        QJsonObject{{"_id", "room_lab"},
                    {"name", "Laboratoire"},
                    {"pos_display_name", "Labo"},
                    {"color", "#7C3AED"},
                    {"premise", "prem_main"}},
        QJsonObject{{"_id", "room_laser"},
                    {"name", "Laser game"},
                    {"color", "#DC2626"},
                    {"premise", "prem_annex"},
                    {"customer_categories_allowed",
                     QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"default_players", 4}},
                                QJsonObject{{"customer_category", "cc_child"}, {"default_players", 4}}}}},
    };
}

inline QJsonArray premises()
{
    return QJsonArray{QJsonObject{{"_id", "prem_main"}, {"name", "Centre"}, {"color", "rgb(99, 102, 241)"}},
                      QJsonObject{{"_id", "prem_annex"}, {"name", "Annexe"}, {"color", "rgb(245, 158, 11)"}}};
}

// Rooms, premises, members and tags in their boxes.
inline void fillBoxes()
{
    roomsBox().put("list", rooms());
    premisesBox().put("list", premises());
    configBox().put("members",
                    QJsonArray{QJsonObject{{"_id", "acc_claire"},
                                           {"color", "rgb(225, 29, 72)"},
                                           {"user", QJsonObject{{"name", QJsonObject{{"full", "Claire Martin"}}}}}},
                               QJsonObject{{"_id", "acc_hugo"},
                                           {"color", "rgb(37, 99, 235)"},
                                           {"user", QJsonObject{{"name", QJsonObject{{"full", "Hugo Bernard"}}}}}}});
    tagsBox().put("list", QJsonArray{QJsonObject{{"_id", "tag_vip"}, {"name", "VIP"}, {"color", "#EAB308"}},
                                     QJsonObject{{"_id", "tag_bday"}, {"name", "Anniversaire"}, {"color", "#EC4899"}}});
}

inline QJsonObject event(const QString& room, QDate day, int startMinutes, int minutes, const QString& className,
                         const QString& title, QJsonObject extra = {})
{
    auto at = [day](int m) {
        return QString("%1T%2:%3:00")
            .arg(day.toString("yyyy-MM-dd"))
            .arg(m / 60, 2, 10, QChar('0'))
            .arg(m % 60, 2, 10, QChar('0'));
    };
    QJsonObject out{{"roomId", room},
                    {"start", at(startMinutes)},
                    {"end", at(startMinutes + minutes)},
                    {"className", className},
                    {"title", title}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

inline QJsonObject booking(const QString& id, const QString& customer, QJsonObject extra = {})
{
    QJsonObject out{{"_id", id},
                    {"order", QJsonObject{{"_id", "ord_" + id}}},
                    {"observations", ""},
                    {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", customer}}}}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// Three tags with long names beside fillBoxes' two, for chip rows wider than their card.
inline void addLongTags()
{
    QJsonArray tags = tagsBox().get("list").toArray();
    tags.append(QJsonObject{{"_id", "tag_evjf"}, {"name", "Enterrement de vie de jeune fille"}, {"color", "#7C3AED"}});
    tags.append(QJsonObject{{"_id", "tag_school"}, {"name", "Groupe scolaire"}, {"color", "#0891B2"}});
    tags.append(QJsonObject{{"_id", "tag_loyal"}, {"name", "Client fidèle"}, {"color", "#16A34A"}});
    tagsBox().put("list", tags);
}

// Famille Roux's hour in the Pirates room from `startMinutes`, with one marker of every kind: NFC ready,
// unpaid, comment, observation, voucher, an attribute's icon and a game master (seven in all).
inline QJsonObject eventWithEveryMarker(QDate day, int startMinutes)
{
    return event("room_pirates", day, startMinutes, 60, "booked-event order-status unpaid-event", "Famille Roux",
                 {{"booking", booking("b1", "Famille Roux",
                                      {{"is_nfc_ready", true},
                                       {"observations", "Gâteau à 11 h"},
                                       {"game_master", QJsonArray{"acc_claire"}}})},
                  {"bookingIcons", QJsonArray{"ICON_COMMENT", "VOUCHER_USED"}},
                  {"eventIcons",
                   QJsonArray{QJsonObject{{"type", "attribute"}, {"icon", "fas fa-skull"}, {"color", "#dc2626"}}}}});
}

// The day's answer; with `shownRooms`, only their events, as the server filters them.
inline QJsonObject answer(QDate day, const QJsonArray& shownRooms = {})
{
    const QJsonObject privateSlot{{"_id", "s"}, {"room", "room_pirates"}, {"private", true}, {"maximum_players", 6}};
    QJsonArray events{
        QJsonObject{{"rendering", "background"},
                    {"className", "empty-event"},
                    {"start", day.toString("yyyy-MM-ddT08:00:00")},
                    {"end", day.toString("yyyy-MM-ddT22:00:00")}},
        event("room_pirates", day, 9 * 60, 60, "booked-event order-status played-event", "ICONS Bruno Lefèvre GROUPS",
              {{"booking",
                booking("b1", "Bruno Lefèvre", {{"is_nfc_ready", true}, {"game_master", QJsonArray{"acc_claire"}}})},
               {"slot", privateSlot},
               {"bookingIcons", QJsonArray{}},
               {"eventIcons",
                QJsonArray{QJsonObject{{"type", "attribute"}, {"icon", "fas fa-skull"}, {"color", "#dc2626"}}}}}),
        event("room_pirates", day, 10 * 60, 60, "booked-event order-status unpaid-event warning-event",
              "ICONS Chloé Garnier GROUPS",
              {{"booking", booking("b2", "Chloé Garnier", {{"observations", "Fauteuil roulant"}})},
               {"slot", privateSlot},
               {"bookingIcons", QJsonArray{"ICON_COMMENT"}}}),
        event("room_pirates", day, 11 * 60, 60, "empty-event unavailable-booking-delay", "ICONS 11:00 GROUPS",
              {{"slot", privateSlot}, {"disabledDetails", QJsonArray{"SLOT_PAST_FAILED"}}}),
        event("room_pirates", day, 12 * 60, 60, "empty-event", "ICONS 12:00 GROUPS",
              {{"slot", privateSlot}, {"disabledDetails", QJsonArray{}}}),
        event("room_pirates", day, 13 * 60, 60, "booked-event order-status", "ICONS David Fontaine GROUPS",
              {{"booking", booking("b3", "David Fontaine")},
               {"slot", privateSlot},
               {"bookingIcons", QJsonArray{"ICON_ONHOLD", "VOUCHER_USED"}},
               {"eventIcons",
                QJsonArray{QJsonObject{{"type", "product"}, {"icon", "fas fa-burger"}, {"color", "#f97316"}}}}}),
        event("room_pirates", day, 14 * 60, 60, "empty-event unavailable-resources", "ICONS 14:00 GROUPS",
              {{"slot", privateSlot}, {"disabledDetails", QJsonArray{"ROOM_MAINTENANCE", "CLOSING_FOUND"}}}),
        event("room_bank", day, 9 * 60, 90, "booked-event order-status", "ICONS Alice Moreau GROUPS",
              {{"booking", booking("b4", "Alice Moreau")},
               {"slot", QJsonObject{{"_id", "s4"}, {"room", "room_bank"}, {"private", true}}},
               {"bookingIcons", QJsonArray{}}}),
        event("room_bank", day, 10 * 60, 60, "booked-event order-status unpaid-event", "ICONS Team Photon GROUPS",
              {{"booking", booking("b5", "Team Photon")},
               {"slot", QJsonObject{{"_id", "s5"}, {"room", "room_bank"}, {"private", true}}},
               {"bookingIcons", QJsonArray{}}}),
        event("room_bank", day, 12 * 60, 120, "closing-event", "Fermé",
              {{"booking", QJsonObject{{"_id", "cls_1"},
                                       {"order", QJsonValue()},
                                       {"observations", "Maintenance &amp; nettoyage &eacute;clairage"}}}}),
        event("room_lab", day, 9 * 60 + 30, 75, "empty-event", "ICONS 09:30 GROUPS",
              {{"slot", QJsonObject{{"_id", "s6"}, {"room", "room_lab"}, {"private", true}}},
               {"disabledDetails", QJsonArray{}}}),
        event("room_lab", day, 10 * 60 + 45, 75, "booked-event order-status", "ICONS Les Lasers GROUPS",
              {{"booking", booking("b6", "Les Lasers")},
               {"slot", QJsonObject{{"_id", "s7"}, {"room", "room_lab"}, {"private", true}}},
               {"bookingIcons", QJsonArray{}}}),
        // A short booking with more markers than its tile holds: the row is cut at the tile's edge.
        event("room_lab", day, 12 * 60, 40, "booked-event order-status unpaid-event", "ICONS Famille Roux GROUPS",
              {{"booking",
                booking("b8", "Famille Roux", {{"is_nfc_ready", true}, {"game_master", QJsonArray{"acc_hugo"}}})},
               {"slot", QJsonObject{{"_id", "s8"}, {"room", "room_lab"}, {"private", true}}},
               {"bookingIcons", QJsonArray{"ICON_COMMENT", "VOUCHER_USED"}}}),
        event(
            "room_laser", day, 10 * 60, 20, "booked-event order-status unpaid-event", "GROUPS 2 · 10/20 ICONS",
            {{"booking", booking("b7", "Bruno Lefèvre")},
             {"slot",
              QJsonObject{{"_id", "laser-1000"}, {"room", "room_laser"}, {"private", false}, {"maximum_players", 20}}},
             {"bookingIcons", QJsonArray{}},
             {"nbPlayers", 10}}),
        event(
            "room_laser", day, 10 * 60 + 20, 20, "empty-event", "ICONS 10:20 GROUPS",
            {{"slot",
              QJsonObject{{"_id", "laser-1020"}, {"room", "room_laser"}, {"private", false}, {"maximum_players", 20}}},
             {"disabledDetails", QJsonArray{}}}),
    };
    if (!shownRooms.isEmpty()) {
        QJsonArray kept;
        for (const QJsonValue& e : events)
            if (!e.toObject().contains("roomId") || shownRooms.contains(e[u"roomId"]))
                kept.append(e);
        events = kept;
    }
    return QJsonObject{{"success", true}, {"eventsData", events}, {"minTime", "0.08:00:00"}, {"maxTime", "0.22:00:00"}};
}

// The answer to a planning request's body as the server gives it: the day of its "start", the events of
// its "rooms", and the free slots' "disabledDetails" only when "slotDisabledDetails" asks for them (the
// large layout's request does, the phone's does not).
inline QJsonObject answerTo(const QJsonObject& body)
{
    QJsonObject out =
        answer(QDate::fromString(body["start"].toString().left(10), "yyyy-MM-dd"), body["rooms"].toArray());
    if (body["slotDisabledDetails"].toBool())
        return out;
    QJsonArray events;
    for (const QJsonValue& e : out["eventsData"].toArray()) {
        QJsonObject event = e.toObject();
        event.remove("disabledDetails");
        events.append(event);
    }
    out["eventsData"] = events;
    return out;
}

} // namespace planning_samples
