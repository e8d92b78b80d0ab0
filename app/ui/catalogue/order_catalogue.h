#pragma once
// The catalogue region of the large order screens: the organisation's button pages when the
// grid-layout box holds at least one, otherwise the category browser.

#include <QWidget>

#include <functional>

QWidget* createOrderCatalogue(QWidget* parent);
// The same, with what runs after a pick went through a wizard or a request (the screen refreshes).
QWidget* createOrderCatalogue(QWidget* parent, std::function<void()> onAdded);
