'use strict';
// The booking detail's share of the seed.

const { seedMoment } = require('../orders/paris-time');

const user = (given, family, email, phone) => ({
  name: { given_name: given, family_name: family, full: `${given} ${family}` },
  email,
  phone_mobile: phone,
});

// A six-place booking of the pirates' room in two teams (four named, two unnamed), its order with icon
// lines, comments and a linked order left to pay.
function seedBookingDetail(book, data) {
  const now = seedMoment(book.now());
  const room = book.schedule.room('room_pirates');
  if (!room) return null;
  const taken = (slot) => book.bookings.some((b) => b.slot === slot._id && b.status !== 'cancelled');
  const slot = [1, -1, 4, 5, 6, -3].map((o) => book.schedule.slotAround(room, now, o)).find((s) => s && !taken(s));
  if (!slot) return null;

  const customer = {
    _id: 'cus_booking_detail',
    user: { name: { given_name: 'Inès', family_name: 'Garnier', full: 'Inès Garnier' }, email: 'ines.garnier@example.invalid', phone_mobile: null },
    tags: ['tag_vip', 'tag_new'],
  };
  const order = book.createOrder({ serial: 'VIRTUALDEVICE', account: 'acc_claire', customer });
  const created = new Date(now.getTime() - 95 * 60e3).toISOString();
  const booking = book.saveBooking({
    order: order._id, room: room._id, slot: slot._id,
    players_category: [{ customer_category: 'cc_adult', players: 4 }, { customer_category: 'cc_child', players: 2 }],
    room_attributes: { attr_difficulty: 'av_difficulty_hard' },
  });
  book.addLines(order._id, [
    { product: 'prd_burger', price: 'prc_burger', quantity: 2 },
    { product: 'prd_soda', price: 'prc_soda', quantity: 3 },
    { product: 'prd_juice', price: 'prc_juice', quantity: 1 },
    { product: 'prd_burger', price: 'prc_burger', quantity: 1 },
    { product: 'prd_cake', price: 'prc_cake', quantity: 1 },
  ]);
  // The lines carry their product's alert icon as the real server sends it: the drinks share one icon
  // and colour, the cake shows its price's name.
  const catalogue = (id) => (data.products || []).find((p) => p._id === id) || {};
  const drinks = { fa_icon: 'fas fa-glass-water', fa_icon_color: '#0ea5e9' };
  for (const line of order.lines) {
    if (!line.product) continue;
    const p = catalogue(line.product._id);
    line.product = { ...line.product, fa_icon: p.fa_icon || '', fa_icon_color: p.fa_icon_color || null, display_price_name: p.display_price_name === true };
    if (line.product._id === 'prd_soda' || line.product._id === 'prd_juice') Object.assign(line.product, drinks);
    if (line.product._id === 'prd_cake') line.product.display_price_name = true;
  }
  order.observations = 'Prévoir 2 chaises hautes';
  order.public_observations = 'Anniversaire surprise &amp; gâteau';
  order.created_on = created;
  order.updated_on = created;
  order.play_date = created;
  book.recompute(order);

  const places = [
    { account: { user: user('Léa', 'Fontaine', 'lea.fontaine@example.invalid', '+33 6 11 22 33 44') }, is_checkin_ready: true, nfc_tag: 'NFC-0001' },
    null,
    { account: {}, accountData: { user: user('Marc', 'Durand', 'marc.durand@example.invalid', null) }, is_checkin_ready: false, nfc_tag: '' },
    { account: { user: user('Zoé', 'Lambert', '', '+33 6 55 66 77 88') }, is_checkin_ready: true, nfc_tag: 'NFC-0004' },
    { accountData: { user: user('Hugo', 'Petit', null, null) }, is_checkin_ready: false },
    { account: { user: user('Nina', 'Roux', 'nina.roux@example.invalid', null) }, is_checkin_ready: true, nfc_tag: 'NFC-0006' },
  ];
  Object.assign(booking, {
    observations: 'Groupe &amp; animateur : prévoir l&#39;accueil à 10 min',
    players: places,
    session: { status: 'ended', time: 3725, score: 840, success: true, rating_game_master: true },
    // "mbr_guest" is a game master who is not among the organisation's members.
    game_master: ['acc_lea', 'mbr_guest', 'acc_claire'],
    attachments: [{ _id: 'att_1', url: '/attachments/1.jpg' }, { _id: 'att_2', url: '/attachments/2.jpg' }, { _id: 'att_3', url: '/attachments/3.jpg' }],
    terminal_code: 'T-4821',
    team_name: 'Les Corsaires',
    nfc_tag: 'NFC-TEAM-01',
    created_on: created,
    team_bookings: [
      { _id: `${booking._id}_t1`, team_name: 'Les Corsaires', room_players: 4, players: places.slice(0, 4), nfc_tag: 'NFC-TEAM-01' },
      { _id: `${booking._id}_t2`, team_name: '', room_players: 2, players: places.slice(4), nfc_tag: '' },
    ],
  });
  booking.teams = 2;

  if (!data.orderComments) data.orderComments = [];
  const at = (minutes) => new Date(now.getTime() - minutes * 60e3).toISOString();
  data.orderComments.push(
    { _id: 'com_bd_1', order: order._id, message: 'Client rappelé pour confirmer', created_on: at(80), sender: { color: 'rgb(225, 29, 72)', user: { name: { full: 'Claire Martin' } } } },
    { _id: 'com_bd_2', order: order._id, message: 'Gâteau livré à 14 h', created_on: at(30), sender: { color: '#2563eb', user: { name: { full: 'Hugo Bernard' } } } },
  );

  const linked = book.createSubOrder(order._id, { serial: 'VIRTUALDEVICE', account: 'acc_claire' });
  book.addLines(linked._id, [{ product: 'prd_beer', price: 'prc_beer_50cl', quantity: 2 }]);
  linked.created_on = at(20);
  return { order, booking, linked };
}

module.exports = { seedBookingDetail };
