#pragma once
// The catalogue region of the large order screens until the real catalogue exists: the products of
// the products box in a plain list; a tap adds the product's plain line to the cart.

class QWidget;

QWidget* createCatalogueStandin(QWidget* parent);
