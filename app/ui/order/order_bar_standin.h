#pragma once
// The top bar of the large order screens until the order's own bar exists: the navigation row the
// other main screens carry.

class QWidget;

QWidget* createOrderBar(QWidget* parent);
