'use strict';
// The payment screens' share of the seed.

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

module.exports = { seedPayment, seedPaymentOrders };
