#include "ui/catalogue/catalogue_dialogs.h"

#include "ui/offers/dialog_order_add_offers.h"
#include "ui/product/add_product_wizard.h"
#include "ui/slots/add_slot_wizard.h"

#include "domain/domain_dialogs.h"

void registerCatalogueDialogs()
{
    DomainDialogs& dialogs = domainDialogs();
    dialogs.addProduct = [](QJsonObject product, bool phoneSheet) {
        return presentAddProductWizard(std::move(product), phoneSheet);
    };
    dialogs.addOffers = [](QJsonObject room, QJsonObject product) { return openOffersWizard(room, {}, product); };
    dialogs.addSlot = [](QJsonObject room, bool phoneSheet) { return openAddSlotWizard(std::move(room), phoneSheet); };
}
