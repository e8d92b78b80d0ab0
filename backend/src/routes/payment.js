'use strict';
// The checks a payment goes through before the order model records it, and the request keys that
// make a repeated post answer the first answer again instead of recording twice. The order model
// (src/orders/model.js) records the payment and works the totals out from what it holds.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse } = require('../http-helpers');

// The payment modes of the till: colours, which modes open a card terminal or the cash drawer,
// the check with its number, the culture pass, the holiday vouchers and a mode kept off the till.
function seedPayment(data) {
  const modes = data.paymentModes;
  const colors = {
    cash: '#10B981', 'credit-card': '#3B82F6', check: '#8B5CF6', 'gift-voucher': '#EC4899',
    coupon: '#F59E0B', 'pass-culture': '#6366F1', 'meal-voucher': '#64748B',
  };
  for (const mode of modes) {
    mode.pos_allowed = mode.reference !== 'meal-voucher';
    mode.color = colors[mode.reference] || '#6B7280';
    mode.pos_payment_gateway_opening = mode.reference === 'credit-card';
    mode.pos_cash_drawer_opening = mode.reference === 'cash';
  }
  const check = modes.find((m) => m.reference === 'check');
  if (check) { check.modeReferenceEnabled = true; check.modeReferenceName = 'Numéro de chèque'; }
  const add = (mode) => { if (!modes.some((m) => m.reference === mode.reference)) modes.push(mode); };
  // The catalogue's own culture-pass entry has an older reference the till does not know: one tile
  // for the pass, the one below.
  const legacyPass = modes.findIndex((m) => m.reference === 'pass-culture');
  if (legacyPass >= 0) modes.splice(legacyPass, 1);
  add({ _id: 'pm_ancv', reference: 'ancv', name: 'Chèques-Vacances', system: true, enabled: true, weight: 8,
    pos_allowed: true, color: '#0EA5E9', pos_payment_gateway_opening: true, pos_cash_drawer_opening: false });
  add({ _id: 'pm_alma', reference: 'alma', name: 'Paiement fractionné', system: false, enabled: true, weight: 9,
    pos_allowed: true, color: '#F97316', pos_payment_gateway_opening: true, pos_cash_drawer_opening: false });
  add({ _id: 'pm_passculture', reference: 'passculture', name: 'pass Culture', system: true, enabled: true, weight: 10,
    pos_allowed: true, color: '#A855F7', pos_payment_gateway_opening: false, pos_cash_drawer_opening: false });
  data.paymentRequestKeys = {};
}

// Orders of the payment screens beside the day's: partly paid in cash with a refused card, a card
// imprint held ("charged"), a locked payment, and an order at two tables and the lounge (4 + 6 seats
// offered; the lounge is no table).
function seedPaymentOrders(book) {
  const who = { serial: 'VIRTUALDEVICE', account: 'acc_claire' };
  const make = (lines) => {
    const order = book.createOrder(who);
    book.addLines(order._id, lines);
    return order;
  };
  const pay = (order, body) => book.addPayment(order._id, { on_site: true, balance: 'credit', status: 'captured', ...body }, who);

  const partly = make([{ product: 'prd_burger', price: 'prc_burger', quantity: 2 }]);
  pay(partly, { mode: 'cash', amount: '10.0' });
  pay(partly, { mode: 'credit-card', amount: '19.0', status: 'failed' });

  const imprint = make([{ product: 'prd_latte', price: 'prc_latte', quantity: 3 }]);
  pay(imprint, { mode: 'credit-card', amount: '12.6', status: 'charged', is_cardprint: true, provider: 'nepting' });

  const locked = make([{ product: 'prd_soda', price: 'prc_soda', quantity: 4 }]);
  const { payment } = pay(locked, { mode: 'check', amount: '7.0', mode_reference: '0001234' });
  payment.locked = true;

  const tables = make([{ product: 'prd_tea', price: 'prc_tea', quantity: 6 }]);
  for (const resource of ['res_table_2', 'res_table_3', 'res_space_lounge']) {
    tables.resources_used.push({ resource, quantity: 1, method: 'teams' });
  }
  tables.seats = 4;
}

function amountCents(value) {
  if (typeof value !== 'string' && typeof value !== 'number') return null;
  const text = String(value).trim().replace(',', '.');
  if (!/^-?\d+(\.\d+)?$/.test(text)) return null;
  return Math.round(Number(text) * 100);
}

module.exports = function paymentRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);

  router.post('/orders/:id/payment-json', auth, (req, res, next) => {
    const keys = state.data.paymentRequestKeys || (state.data.paymentRequestKeys = {});
    const key = req.get('Idempotency-Key');
    if (key && keys[key]) return res.json(keys[key].answer);

    const b = req.body || {};
    const rights = state.permissionsOf(req.account).pos || [];
    if (!rights.includes('addPayment')) return refuse(res, 'Droit insuffisant pour ajouter un paiement');
    const cents = amountCents(b.amount);
    if (cents === null || cents < 0) return refuse(res, 'Montant du paiement invalide');
    if (cents === 0) return refuse(res, 'Le montant doit être supérieur à 0');
    const mode = state.data.paymentModes.find((m) => m.reference === b.mode && m.enabled !== false);
    if (!mode) return refuse(res, 'Mode de paiement inconnu');
    if (mode.pos_allowed === false) return refuse(res, "Ce mode de paiement n'est pas autorisé sur la caisse");
    const order = state.orderBook.order(req.params.id);
    if (order && order.locked) return refuse(res, 'Cette commande est verrouillée');
    if (order && (order.source === 'public' || !order.source) && order.expires_on) {
      return refuse(res, 'Cette commande est un panier client en attente');
    }
    if (key) {
      // The first answer that recorded the payment is kept for the repeats of the same attempt.
      const json = res.json.bind(res);
      res.json = (answer) => {
        if (answer && answer.success === true) keys[key] = { answer };
        return json(answer);
      };
    }
    return next();
  });

  return router;
};

// Test only: sets fields of an order (a lock, a customer cart on hold) and works its totals out again.
module.exports.testRoutes = function paymentTestRoutes(state) {
  const router = express.Router();
  router.post('/__test/orders/:id/set', (req, res) => {
    const order = state.orderBook.order(req.params.id);
    if (!order) return res.status(404).json({ error: 'Commande introuvable' });
    Object.assign(order, req.body || {});
    state.orderBook.recompute(order);
    return res.json({ success: true });
  });
  return router;
};

module.exports.seedPayment = seedPayment;
module.exports.seedPaymentOrders = seedPaymentOrders;
