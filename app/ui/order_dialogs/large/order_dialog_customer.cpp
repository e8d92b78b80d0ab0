#include "ui/order_dialogs/order_dialog_customer.h"
#include "ui/common/layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace large {

// Tiles side by side, the fields paired on lines, a tag grid of three columns, and the search offers
// to take a text that found nothing as the e-mail.
OrderDialogCustomer::OrderDialogCustomer(OrderCustomerDialogInputs inputs, QWidget* parent)
    : OrderDialogCustomerBase(std::move(inputs), 3, true, parent)
{
    const Parts& p = parts();
    std::vector<ui::Item> tiles;
    for (QPushButton* tile : p.tiles)
        tiles.emplace_back(tile, 1);
    p.menu->setLayout(ui::vbox({ui::hbox(tiles, {.spacing = 16}), ui::stretch()}));
    const auto pair = [](QWidget* left, QWidget* right) {
        return ui::hbox({ui::Item(left, 1), ui::Item(right, 1)}, {.spacing = 16});
    };
    p.form->setLayout(ui::vbox({pair(captioned(QStringLiteral("customer.fields.family_name"), p.familyName),
                                     captioned(QStringLiteral("customer.fields.given_name"), p.givenName)),
                                pair(p.emailSwitch, captioned(QStringLiteral("customer.fields.email"), p.email)),
                                pair(captioned(QStringLiteral("customer.fields.phone_mobile"), p.mobile),
                                     captioned(QStringLiteral("customer.fields.postal_code"), p.postalCode)),
                                captioned(QStringLiteral("customer.fields.source"), p.source),
                                pair(captioned(QStringLiteral("customer.fields.company_name"), p.companyName),
                                     captioned(QStringLiteral("customer.fields.vat_number"), p.vatNumber))},
                               {.spacing = 10}));
}

} // namespace large
