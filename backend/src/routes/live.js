'use strict';
// The live screen's requests and the resources' kiosks: the day's kept orders with their raw lines and
// what is left to pay, each resource with the day's orders placed at it, and the four actions on a
// resource's kiosk with the organisation's advertisements. Everything is computed from the order book
// on each request; a kiosk keeps only what it was last sent.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, badRequest, isPlainObject } = require('../http-helpers');
const { parisDay } = require('../orders/paris-time');
const P = require('../orders/pricing');

const DAY = /^\d{4}-\d{2}-\d{2}$/;
const KEPT = ['pending', 'on-hold', 'completed'];

const ADVERTISMENTS = [
  { _id: 'adv_happy_hour', name: 'Happy hour 18h-20h', icon: 'advertisments/happy-hour' },
  { _id: 'adv_birthday', name: 'Fêtez votre anniversaire', icon: 'advertisments/birthday' },
  { _id: 'adv_vr', name: "Nouvelle salle : l'Arène VR", icon: 'advertisments/arena-vr' },
  { _id: 'adv_gift', name: 'Offrez une partie', icon: 'advertisments/gift-card' },
];

// Seed: tables with and without seats, a room that needs the lounge, and an account that may only
// run sessions (it cannot add an order). Called from the catalogue seed.
function seedLive(data) {
  data.resources.push(
    { _id: 'res_table_6', type: 'table', name: 'Table 6', display_name: 'T6', color: '#0EA5E9', maximum_seats: 6, premise: 'prem_main' },
    { _id: 'res_table_high', type: 'table', name: 'Mange-debout', display_name: 'MD', color: '#A855F7', maximum_seats: 0, premise: 'prem_main' },
  );
  const quiz = data.rooms.find((r) => r._id === 'room_quiz');
  if (quiz) quiz.resources_needed = [{ resource: 'res_space_lounge' }];
  data.advertisments = ADVERTISMENTS.map((a) => ({ ...a }));
  data.accounts.push({
    _id: 'acc_max',
    username: 'max',
    color: 'rgb(13, 148, 136)',
    profiles: ['gamemaster'],
    pos_code: '678901',
    nfc_tag: null,
    user: { name: { first: 'Maxime', last: 'Roux', full: 'Maxime Roux' }, email: 'max@demo-escape.invalid' },
  });
}

// Seed of the day's orders the live screen shows: one at a table with lines not yet sent to the
// kitchen, two at the counter, an overpaid one, one without lines at a pager, and three sessions in a
// room that needs the lounge (one over, one under way, one to come).
function seedLiveOrders(book) {
  const now = book.now();
  const place = (order, resource, seats = null) => {
    order.resources_used.push({ resource, quantity: 1, method: 'teams' });
    if (seats !== null) order.seats = seats;
  };
  const pay = (order, cents) => book.addPayment(order._id, {
    mode: 'cash', amount: (cents / 100).toFixed(2), status: 'captured', balance: 'credit', on_site: true,
  }, { serial: order.pos_serial_number, account: order.created_by });
  const make = (lines, options = {}) => {
    const order = book.createOrder({ serial: 'VIRTUALDEVICE', account: 'acc_claire', ...options });
    if (lines.length) book.addLines(order._id, lines);
    return order;
  };

  const unsent = make([{ product: 'prd_espresso', price: 'prc_espresso', quantity: 2 }, { product: 'prd_soda', price: 'prc_soda', quantity: 1 }]);
  place(unsent, 'res_table_1', 3);
  const counterA = make([{ product: 'prd_latte', price: 'prc_latte', quantity: 1 }]);
  place(counterA, 'res_table_bar', 1);
  const counterB = make([{ product: 'prd_tea', price: 'prc_tea', quantity: 2 }]);
  place(counterB, 'res_table_bar', 2);
  pay(counterB, counterB.leftToPay);
  const overpaid = make([{ product: 'prd_soda', price: 'prc_soda', quantity: 2 }]);
  place(overpaid, 'res_table_4', 2);
  pay(overpaid, overpaid.leftToPay + 500);
  const empty = make([]);
  place(empty, 'res_pager_1');
  for (const order of [unsent, counterA, counterB, overpaid, empty]) book.recompute(order);

  const quiz = book.schedule.room('room_quiz');
  if (!quiz) return;
  const players = [{ _id: 'cc_adult', value: 3 }];
  for (const offset of [-2, 0, 2]) {
    const slot = book.schedule.slotAround(quiz, now, offset);
    if (!slot) continue;
    const order = make([]);
    try {
      book.saveBooking({ order: order._id, room: 'room_quiz', slot: slot._id, players });
    } catch (e) { /* a slot the day does not have: the session is left out */ }
  }
}

module.exports = function liveRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;
  const today = () => parisDay(book().now());
  const kiosks = () => (book().kiosks = book().kiosks || {});

  // Kept orders created or played on `day`, newest first.
  const keptOrdersOf = (day, limit = 100) => book().ordersOfDay(day, { limit: 100000 })
    .filter((o) => KEPT.includes(o.status))
    .slice(0, limit);

  router.get('/orders/live', auth, (req, res) => {
    const day = req.query.play_date === undefined ? today() : String(req.query.play_date);
    if (!DAY.test(day)) return badRequest(res, 'Date attendue (AAAA-MM-JJ)');
    const limit = Math.max(1, Math.min(500, Number(req.query.limit) || 100));
    const orders = keptOrdersOf(day, limit).map((o) => ({
      ...book().orderView(o),
      resources_used: o.resources_used || [],
      seats: o.seats ?? null,
      leftToPay: o.leftToPay,
      leftToPayFormatted: P.formatMoney(o.leftToPay),
    }));
    res.json({ success: true, orders });
  });

  router.get('/resources/availability', auth, (req, res) => {
    const type = typeof req.query.type === 'string' && req.query.type !== '' ? req.query.type : null;
    const day = keptOrdersOf(today(), 100000);
    const resources = state.data.resources
      .filter((r) => !type || r.type === type)
      .map((r) => ({
        ...r,
        orders: day.filter((o) => (o.resources_used || []).some((u) => u.resource === r._id)).map((o) => book().orderSummary(o)),
      }));
    res.json({ success: true, resources });
  });

  router.get('/kiosk/advertisments/listing', auth, (req, res) => {
    res.json({ success: true, advertisments: state.data.advertisments || [] });
  });

  // A kiosk action on a known resource with a plain-object body; `act` answers or refuses.
  const kioskAction = (suffix, act) => router.post(`/kiosk/resources/:id/${suffix}`, auth, (req, res) => {
    const resource = state.data.resources.find((r) => r._id === req.params.id);
    if (!resource) return refuse(res, 'Ressource inconnue');
    const b = req.body === undefined ? {} : req.body;
    if (!isPlainObject(b)) return badRequest(res, 'Corps JSON attendu');
    const refusal = act(resource, b);
    if (refusal) return refuse(res, refusal);
    return res.json({ success: true, kiosk: kiosks()[resource._id] });
  });

  const kioskOf = (resource) => (kiosks()[resource._id] = kiosks()[resource._id] || { order: null, message: null, advertisment: null });

  kioskAction('order-redirect', (resource, b) => {
    const id = b.orderId;
    if (typeof id !== 'string') return '"orderId" attendu (texte)';
    if (id !== '' && !book().order(id)) return 'Commande introuvable';
    kioskOf(resource).order = id === '' ? null : id;
    return null;
  });
  kioskAction('order-clear', (resource) => {
    Object.assign(kioskOf(resource), { order: null, message: null, advertisment: null });
    return null;
  });
  kioskAction('send-message', (resource, b) => {
    if (typeof b.message !== 'string') return '"message" attendu (texte)';
    kioskOf(resource).message = b.message;
    return null;
  });
  kioskAction('advertisments', (resource, b) => {
    const ad = b.advertisment;
    const listed = isPlainObject(ad) && (state.data.advertisments || []).find((a) => a._id === ad._id);
    if (!listed) return 'Publicité inconnue';
    kioskOf(resource).advertisment = listed._id;
    return null;
  });

  return router;
};

module.exports.seedLive = seedLive;
module.exports.seedLiveOrders = seedLiveOrders;
