#pragma once
// The top bar of the large order screens: the order's own bar, given fresh inputs each time the
// current order or its payments change.

class QWidget;

QWidget* createOrderBar(QWidget* parent);
