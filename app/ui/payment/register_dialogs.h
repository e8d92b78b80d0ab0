#pragma once
// Plugs the payment and order dialogs into the interface the domain opens dialogs through.

void registerDomainDialogs();
