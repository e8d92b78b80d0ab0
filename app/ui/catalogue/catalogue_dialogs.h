#pragma once
// The wizards the catalogue's taps open (add product, room offers, add slot), registered into
// `domainDialogs()` so that the domain's tap rules open them without knowing their widgets.

// Registers the add-product, offers and add-slot wizards into `domainDialogs()`.
void registerCatalogueDialogs();
