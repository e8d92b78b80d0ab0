#pragma once
// Handing the validated cart to the current order: the one routine every order screen and the phone
// add-line page call when they hear `CartSave`.
//
// The posts run in the order the server needs them: each slot line (a booking) on its own, then the
// package product lines, then the plain product lines, each followed by a fetch of the order (which
// keeps the cart: it is the same order). Each validated line is taken out of the cart once a part of
// it has reached the order. The hand-over stops at the first post that is not accepted (refused, or
// no answer that says what was done) and leaves in the cart, as they were validated, the lines none of
// whose parts reached the order (putting them back when the creation of the order emptied the cart):
// nothing the user typed is lost and nothing is posted twice. Lines added to the cart meanwhile stay.
// A post of lines or of a slot whose answer never came is settled from the order read again (the
// lines keep their group ids across tries: found there, they reached the order) and the cashier is
// told what was found; such a post not shown yet ends the hand-over "to check", not failed: it may
// still land, so the caller says no failure over the words already told. The hand-over tried again
// reads the order first and posts only what it does not hold. Printing to the preparation devices and
// the route that follows stay with the caller, which opens no route unless all was done.

#include "core/events.h"

#include <QString>

#include <QCoroTask>

struct CartHandOverResult
{
    enum class Status {
        Done,
        Failed,         // the server refused a post (or nothing could be sent): the caller tells it
        ToCheck,        // a post got no answer that says what was done: already told to check
        AlreadyRunning, // another hand-over runs: nothing sent
    };
    Status status = Status::Done;
    // The server's "error" text of the post that was refused (empty when it gave none).
    QString error;

    bool ok() const { return status == Status::Done; }
};

// Posts `save`'s lists to the current order as above. Refused (AlreadyRunning, nothing sent) while
// another hand-over runs; `CartHandOverState` tells the screens whether one runs.
QCoro::Task<CartHandOverResult> handOverCart(CartSave save);

// The players list of a slot line as the booking route takes it: the line's "players" when present
// and not empty, otherwise its "players_category" entries, each kept when it has an "_id" and
// otherwise made {"_id": its "customer_category", "value": its "players"}.
QJsonArray slotLinePlayers(const QJsonObject& slotLine);
