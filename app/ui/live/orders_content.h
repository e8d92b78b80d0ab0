#pragma once
// The live screen's current orders: one row of order cards, or with the waiting-preparation switch
// on, of preparation cards for the orders whose lines wait. The orders come with their display lines
// already parsed by the load (LivePageState), so a redraw or a switch parses nothing.

#include <QJsonArray>

class QWidget;

// The orders the view shows: all of them, or only those with a line waiting for preparation.
QJsonArray ordersShown(const QJsonArray& orders, bool onlyWaitingPreparation);

// The row of cards over `orders`, each 250 pixels wide and as tall as the view.
QWidget* makeOrdersContent(const QJsonArray& orders, bool onlyWaitingPreparation);
