'use strict';
// The packages' share of the seed.

// A package whose items have weights "2", none and "10" (shown none, "2", "10") with calculated
// quantities, for the demo and the tests of the ordering.
function seedPackages(data) {
  const entry = (kind, id, weight, method = 'fixed', value = 1) => ({ [kind]: id, ...(weight === undefined ? {} : { weight }), default_quantity_method: method, default_quantity_value: value });
  data.products.push({
    _id: 'prd_pkg_party',
    reference: 'PKG-PARTY',
    name: 'Formule soirée',
    pos_display_name: 'Formule soirée',
    type: 'package',
    color: '#7C3AED',
    category: 'cat_packages',
    prices: [
      { _id: 'prc_pkg_party_laser', product: 'room_pirates', amount_charged: 12000 },
      { _id: 'prc_pkg_party_soda', product: 'prd_soda', amount_charged: 150 },
      { _id: 'prc_pkg_party_pizza', product: 'prd_pizza', amount_charged: 900 },
    ],
    use_dynamic_price: false,
    linked_products: [],
    pos_pick_up_later: false,
    pos_pick_up_later_default_value: false,
    pos_pick_up_later_package_default_value: false,
    public_shop_minimum: 1,
    ticket_has_slot: false,
    room: null,
    has_stock_management: false,
    stock: null,
    default_quantity_per_line_mode: 'unlimited',
    pos_is_printable: true,
    tax_percent: 10,
    tags: [],
    premises: [],
    items: [
      { _id: 'pki_party_drinks', name: 'Boissons', weight: '2', products: [entry('product', 'prd_soda', '2', 'calculated', 2), entry('product', 'prd_juice', '1', 'calculated', 2)] },
      { _id: 'pki_party_food', name: 'Repas', weight: '10', products: [entry('product', 'prd_pizza', 1, 'calculated', 1), entry('product', 'prd_burger', 2)] },
      { _id: 'pki_party_room', name: 'Salle', products: [entry('room', 'room_pirates'), entry('room', 'room_bank')] },
    ],
  });
}

module.exports = { seedPackages };
