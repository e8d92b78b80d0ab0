'use strict';
// The offers' share of the seed: an offer room, its mode attribute and the offer products of two rooms.

function offer(id, room, name, category, price, tags, extra = {}) {
  return {
    _id: id, reference: id.toUpperCase(), name, pos_display_name: name, type: 'ticket', color: '#7C3AED',
    category: null, prices: [], use_dynamic_price: true, linked_products: [], pos_pick_up_later: false,
    pos_pick_up_later_default_value: false, public_shop_minimum: 1, ticket_has_slot: true, room,
    has_stock_management: false, stock: null, tax_percent: 20, premises: [],
    offer_room: room, customer_category: category, default_price_amount_charged: price, tags, ...extra,
  };
}

function seedOffers(data) {
  data.rooms.push({
    _id: 'room_arena', reference: 'arena', name: 'Arène Laser Live', pos_display_name: 'Arène Laser Live', color: '#0EA5E9',
    premise: 'prem_main', premises: ['prem_main'], duration: 90, use_offers: true, use_dynamic_price: true,
    pos_select_first_available_slot: false, booking_groupby_method: 'players', default_players: 2, minimum_players: 1,
    maximum_players: 30, linked_products: [{ product: 'prd_soda' }, { product: 'prd_removed' }, { product: 'prd_water' }],
    customer_categories_allowed: [{ customer_category: 'cc_adult', default_players: 2, minimum_players: 0, maximum_players: 30 }],
  });
  data.attributes.push({ _id: 'attr_arena_mode', name: 'Mode de jeu', room: 'room_arena', display: 'radio', multiple_allowed: false, required: false, weight: 1 });
  data.attributeValues.push(
    { _id: 'av_arena_classic', attribute: 'attr_arena_mode', name: 'Classique', room: 'room_arena', is_default: true },
    { _id: 'av_arena_zombie', attribute: 'attr_arena_mode', name: 'Zombies', room: 'room_arena', is_default: false },
  );
  data.products.push(
    offer('prd_offer_vr_adult', 'room_vr', 'Offre adulte', 'cc_adult', 1500, ['tag_new']),
    offer('prd_offer_vr_child', 'room_vr', 'Offre enfant', 'cc_child', 1200, ['tag_birthday']),
    offer('prd_offer_vr_student', 'room_vr', 'Offre étudiant', 'cc_student', 1300, ['tag_new', 'tag_company'], { icon: 'offer-vr-student' }),
    offer('prd_offer_vr_pass', 'room_vr', 'Pass découverte', 'cc_adult', 900, [], { ticket_has_slot: false }),
    offer('prd_offer_arena_adult', 'room_arena', 'Partie adulte', 'cc_adult', 2000, ['tag_vip']),
    offer('prd_offer_arena_child', 'room_arena', 'Partie enfant', 'cc_child', 1600, []),
  );
}

module.exports = { seedOffers };
