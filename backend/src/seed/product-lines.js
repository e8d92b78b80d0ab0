'use strict';
// Demo data of the product wizard and the line editors: a menu with seven prices, attributes of
// every display (select, radio, text), a multiple-choice one, two defaults of one single-choice
// attribute, values priced 0 and 2,50 €, linked products and the pick-up-later option.

const MENU = 'prd_menu_player';

function valuePrice(id, amount) {
  // Values carry their price twice: as the catalogue lists it ("prices") and as the pricing reads it.
  return { amount_charged: amount, prices: [{ _id: `prc_${id}`, name: 'Supplément', amount_charged: amount, attribute_value: id }] };
}

function seedProductLines(data) {
  if (data.products.some((p) => p._id === MENU)) return;
  const names = ['Enfant', 'Étudiant', 'Adulte', 'Senior', 'Groupe', 'Happy hour', 'Soirée'];
  data.products.push({
    _id: MENU,
    reference: 'MENU-PLAYER',
    name: 'Menu joueur',
    pos_display_name: 'Menu joueur',
    type: 'product',
    color: '#7C3AED',
    category: 'cat_food',
    prices: names.map((name, i) => ({ _id: `prc_menu_${i + 1}`, name, amount_charged: 800 + i * 100 })),
    use_dynamic_price: false,
    linked_products: [{ product: 'prd_fries' }, { product: 'prd_soda' }, { product: 'prd_not_in_catalogue' }],
    pos_pick_up_later: true,
    pos_pick_up_later_default_value: false,
    public_shop_minimum: 1,
    ticket_has_slot: false,
    room: null,
    has_stock_management: false,
    stock: null,
    default_quantity_per_line_mode: 'unlimited',
    tax_percent: 10,
    tags: [],
    premises: [],
  });
  data.attributes.push(
    { _id: 'attr_menu_size', name: 'Taille', product: MENU, display: 'select', multiple_allowed: false, required: false, weight: 1 },
    { _id: 'attr_menu_sauce', name: 'Sauce', product: MENU, display: 'radio', multiple_allowed: false, required: false, weight: 2 },
    { _id: 'attr_menu_extras', name: 'Suppléments', product: MENU, display: 'select', multiple_allowed: true, required: false, weight: 3 },
    { _id: 'attr_menu_message', name: 'Message', product: MENU, display: 'text', multiple_allowed: false, required: false, weight: 4 },
  );
  const value = (id, attribute, name, extra = {}) => ({ _id: id, attribute, name, product: MENU, is_default: false, ...extra });
  data.attributeValues.push(
    value('av_menu_size_s', 'attr_menu_size', 'S'),
    value('av_menu_size_m', 'attr_menu_size', 'M', { is_default: true }),
    value('av_menu_size_l', 'attr_menu_size', 'L', { is_default: true, ...valuePrice('av_menu_size_l', 250) }),
    value('av_menu_sauce_ketchup', 'attr_menu_sauce', 'Ketchup', valuePrice('av_menu_sauce_ketchup', 0)),
    value('av_menu_sauce_bbq', 'attr_menu_sauce', 'Barbecue', valuePrice('av_menu_sauce_bbq', 250)),
    value('av_menu_extra_cheese', 'attr_menu_extras', 'Fromage', valuePrice('av_menu_extra_cheese', 250)),
    value('av_menu_extra_onions', 'attr_menu_extras', 'Oignons', valuePrice('av_menu_extra_onions', 0)),
    value('av_menu_extra_bacon', 'attr_menu_extras', 'Bacon', valuePrice('av_menu_extra_bacon', 250)),
  );
}

module.exports = { seedProductLines, MENU };
