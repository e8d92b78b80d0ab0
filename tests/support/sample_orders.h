#pragma once
// An order as the back-end sends it with a slot of 3 adults and 1 child, a birthday package (its
// room for 2 + 2, a cake with a typed message, five sodas) and one player alone on a slot, one ticket
// per player; and the catalogue it reads. For the tests of the order's rows and their pictures.

#include "core/store/hive_helper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <utility>

namespace sample_orders {

inline const QJsonObject kRoom{{"_id", "room_pirates"}, {"name", "Pirates"}};
inline const QJsonObject kTicket{{"_id", "tp"}, {"name", "Session"}, {"type", "ticket"}};

inline QJsonObject booking(const char* id, int players)
{
    return QJsonObject{{"_id", id}, {"start", "2030-01-08T13:00:00.000Z"}, {"room_players", players}};
}

// One line of a booking: `quantity` players of `category`, the price of one and the line's amount.
inline QJsonObject bookingLine(const char* id, const char* group, const QJsonObject& of, const char* category,
                               int quantity, qint64 unit, qint64 amount, QJsonObject more = {})
{
    QJsonObject l{{"_id", id},
                  {"group_uuid", group},
                  {"origin", "main"},
                  {"product", kTicket},
                  {"product_type", "ticket"},
                  {"quantity", quantity},
                  {"customer_category", category},
                  {"price", QJsonObject{{"amount_charged", unit}, {"mode", "sales"}, {"customer_category", category}}},
                  {"amount_charged", amount},
                  {"unit_amount_charged", unit},
                  {"room", kRoom},
                  {"slot", "s_" + QString(group)},
                  {"booking", of}};
    for (auto it = more.begin(); it != more.end(); ++it)
        l.insert(it.key(), it.value());
    return l;
}

inline QJsonObject inPackage() { return QJsonObject{{"package", "pkg"}, {"package_uuid", "pu"}}; }

// A product of the package: its package price for one, `quantity` times.
inline QJsonObject packageProductLine(const char* id, const char* product, const char* name, int quantity, qint64 unit,
                                      QJsonArray attributes = {})
{
    QJsonObject l{{"_id", id},
                  {"group_uuid", "g_pkg"},
                  {"origin", "main"},
                  {"product", QJsonObject{{"_id", product}, {"name", name}, {"type", "product"}}},
                  {"product_type", "product"},
                  {"quantity", quantity},
                  {"price", QJsonObject{{"amount_charged", unit}, {"mode", "sales"}}},
                  {"amount_charged", unit * quantity},
                  {"unit_amount_charged", unit},
                  {"product_attributes", attributes}};
    const QJsonObject package = inPackage();
    for (auto it = package.begin(); it != package.end(); ++it)
        l.insert(it.key(), it.value());
    return l;
}

// The catalogue, customer categories and cake message attribute the lines name.
inline void seedCatalogue()
{
    productsBox().put("list", QJsonArray{kTicket, QJsonObject{{"_id", "pkg"}, {"name", "Formule anniversaire"}},
                                         QJsonObject{{"_id", "cake"}, {"name", "Gâteau"}},
                                         QJsonObject{{"_id", "soda"}, {"name", "Soda"}}});
    customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}},
                                                   QJsonObject{{"_id", "cc_child"}, {"name", "Enfant"}}});
    attributesBox().put(
        "list",
        QJsonArray{QJsonObject{{"_id", "a_msg"}, {"name", "Message"}, {"display", "text"}, {"product", "cake"}}});
}

// The raw lines, in the order the back-end keeps them.
inline QJsonArray slotPackageAndTicketLines()
{
    return QJsonArray{
        // A slot of 3 adults and 1 child.
        bookingLine("a", "g_slot", booking("b1", 4), "cc_adult", 3, 2800, 8400),
        bookingLine("c", "g_slot", booking("b1", 4), "cc_child", 1, 2200, 2200),
        // A package: its room for 2 + 2 (its price on the first line), a cake with a message, 5 sodas.
        bookingLine("pa", "g_pkg", booking("b2", 4), "cc_adult", 2, 15000, 15000, inPackage()),
        bookingLine("pc", "g_pkg", booking("b2", 4), "cc_child", 2, 15000, 0, inPackage()),
        packageProductLine("cake", "cake", "Gâteau", 1, 0,
                           QJsonArray{QJsonObject{{"attribute", "a_msg"}, {"value", "Bravo Zoe"}}}),
        packageProductLine("soda", "soda", "Soda", 5, 200),
        // One player alone on a slot.
        bookingLine("one", "g_one", booking("b3", 1), "cc_adult", 1, 2800, 2800),
    };
}

// The order's "events" (one "ticket_add" per player, on the player's line); the ticket records go
// to the order box as a fetch puts them there.
inline QJsonArray ticketEvents()
{
    QJsonArray events;
    QJsonArray records;
    for (const auto& [lineId, count] :
         {std::pair{"a", 3}, std::pair{"c", 1}, std::pair{"pa", 2}, std::pair{"pc", 2}, std::pair{"one", 1}}) {
        for (int i = 0; i < count; ++i) {
            const QString ticket = QString(lineId) + "_t" + QString::number(i);
            events.append(QJsonObject{{"line", lineId}, {"event", "ticket_add"}, {"event_result_id", ticket}});
            records.append(QJsonObject{{"_id", ticket}});
        }
    }
    orderBox().put("tickets", records);
    return events;
}

} // namespace sample_orders
