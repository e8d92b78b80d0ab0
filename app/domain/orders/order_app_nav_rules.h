#pragma once
// What the order's top bar shows, decided from values read once: the comment text and its mark, the
// public-cart and removal conditions, and the entries of its action menu in each layout. Pure
// functions, so that the menus are tested as tables; the bar only arranges what they give.

#include "core/device.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The order's comment: its "observations" with character references decoded, or when that is empty
// its "public_observations" decoded the same way.
QString orderCommentText(const QJsonObject& order);

// The comment mark: a comment text; on large screens also the order's "has_comment" (the till's own
// note sets it without a text).
bool orderHasComment(const QJsonObject& order, Layout layout);

// A public cart waiting for its customer: "source" is "public" (missing counts as public) and
// "expires_on" is present.
bool isWaitingPublicCart(const QJsonObject& order);

// An order the bar may offer to remove: not locked, no line, nothing paid (`alreadyPaid` in cents).
// The order screens add their own conditions (the right to edit, no public cart on large screens).
bool orderIsRemovable(const QJsonObject& order, qint64 alreadyPaid);

struct OrderAppNavMenuContext
{
    bool isPublicCart = false;
    bool canRemoveOrder = false;
    bool orderHasComment = false;
    bool hasTerminals = false;     // the devices box's "list" holds other terminals
    bool automaticCast = false;    // the config box's posOrderAutomaticalCast
    bool castShowsSummary = false; // the customer display shows the order's summary
};

// One entry of the menu; an empty value is a divider. `highlighted` entries are drawn in the primary
// colour.
struct OrderAppNavMenuEntry
{
    QString value;
    QString labelKey;
    bool highlighted = false;
    bool isDivider() const { return value.isEmpty(); }
    bool operator==(const OrderAppNavMenuEntry&) const = default;
};

// The menus, top to bottom; the rights are read here (hasPermission).
QList<OrderAppNavMenuEntry> phoneOrderAppNavMenu(const OrderAppNavMenuContext& context);
QList<OrderAppNavMenuEntry> largeOrderAppNavMenu(const OrderAppNavMenuContext& context);
