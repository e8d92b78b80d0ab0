#pragma once
// The cart's hand-over as the order panel's validation builds it from the lines validated: the lines
// to post by kind, and the validated lines as the cart then holds them (with the ids they are posted
// under, so that a hand-over tried again after a lost answer keeps them).

#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"

#include <QJsonArray>
#include <QJsonObject>

inline CartSave cartSaveOf(const QJsonArray& validated)
{
    const QJsonObject prepared = prepareCartLines(validated);
    CartSave save;
    save.cartLines = prepared[u"cartLines"].toArray();
    save.orderLines = prepared[u"orderLines"].toArray();
    save.slotLines = prepared[u"slotLines"].toArray();
    save.validatedLines = prepared[u"validatedLines"].toArray();
    return save;
}
