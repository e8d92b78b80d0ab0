#pragma once
// The route controllers of the order screens: each builds its screen for this device's layout (a
// blank page on a model without one).

class QWidget;

struct OrderPageController
{
    static QWidget* render();
};

struct OrderCreatePageController
{
    static QWidget* render();
};

struct OrderListPageController
{
    static QWidget* render();
};

// Registers "/order", "/order-create" and "/orders" with the shell.
void registerOrderPages();
