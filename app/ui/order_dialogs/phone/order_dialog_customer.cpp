#include "ui/order_dialogs/order_dialog_customer.h"
#include "ui/common/layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace phone {

// One tile under the other, one field per line, a tag grid of two columns.
OrderDialogCustomer::OrderDialogCustomer(OrderCustomerDialogInputs inputs, QWidget* parent)
    : OrderDialogCustomerBase(std::move(inputs), 2, false, parent)
{
    const Parts& p = parts();
    std::vector<ui::Item> tiles;
    for (QPushButton* tile : p.tiles)
        tiles.emplace_back(tile);
    tiles.push_back(ui::stretch());
    p.menu->setLayout(ui::vbox(tiles, {.spacing = 12}));
    p.form->setLayout(ui::vbox({captioned(QStringLiteral("customer.fields.family_name"), p.familyName),
                                captioned(QStringLiteral("customer.fields.given_name"), p.givenName), p.emailSwitch,
                                captioned(QStringLiteral("customer.fields.email"), p.email),
                                captioned(QStringLiteral("customer.fields.phone_mobile"), p.mobile),
                                captioned(QStringLiteral("customer.fields.postal_code"), p.postalCode),
                                captioned(QStringLiteral("customer.fields.source"), p.source),
                                captioned(QStringLiteral("customer.fields.company_name"), p.companyName),
                                captioned(QStringLiteral("customer.fields.vat_number"), p.vatNumber)},
                               {.spacing = 8}));
}

} // namespace phone
