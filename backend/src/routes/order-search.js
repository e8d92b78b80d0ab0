'use strict';
// The search of past orders by reference or customer, and the seeded family of linked orders (a main
// order and two sub-orders) that the linked-orders views show.
const express = require('express');
const { userAuth } = require('../auth');
const { parisDay, parisInstant } = require('../orders/paris-time');

const MAX_ORDERS = 200;

const lower = (v) => (typeof v === 'string' ? v.toLowerCase() : '');

// The customer as the search grid reads it: its company flags spelled out.
function searchCustomer(customer) {
  if (!customer) return null;
  const company = customer.company || null;
  return {
    ...customer,
    is_company: Boolean(company),
    is_public_administration: Boolean(company && company.is_public_administration),
  };
}

// A main order made at 08:30 (Paris) with two sub-orders, the one of 10:00 made before the one of
// 09:00, so that the views' sorting by creation shows. The 10:00 one is paid.
function seedLinkedOrders(book) {
  const day = parisDay(book.now());
  const at = (hour, minute = 0) => parisInstant(day, hour * 60 + minute).toISOString();
  const customer = book.customers.find((c) => c._id === 'cus_tagged') || null;
  const main = book.createOrder({ serial: 'VIRTUALDEVICE', account: 'acc_claire', customer });
  book.addLines(main._id, [{ product: 'prd_espresso', price: 'prc_espresso', quantity: 2 }]);
  const late = book.createSubOrder(main._id, { serial: 'VIRTUALDEVICE', account: 'acc_claire' });
  book.addLines(late._id, [{ product: 'prd_soda', price: 'prc_soda', quantity: 1 }]);
  book.addPayment(late._id, { mode: 'cash', amount: (late.leftToPay / 100).toFixed(2), status: 'captured', balance: 'credit', on_site: true },
    { serial: 'VIRTUALDEVICE', account: 'acc_claire' });
  const early = book.createSubOrder(main._id, { serial: 'VIRTUALDEVICE', account: 'acc_claire' });
  book.addLines(early._id, [{ product: 'prd_mug', price: 'prc_mug', quantity: 1 }]);
  const stamps = [[main, 'F-MAIN', at(8, 30)], [late, 'F-SUB-10', at(10)], [early, 'F-SUB-09', at(9)]];
  for (const [order, reference, created] of stamps) {
    order.reference = reference;
    order.created_on = created;
    order.updated_on = created;
    order.play_date = created;
    book.recompute(order);
    for (const p of book.paymentsOf(order)) { p.created_on = created; p.date = created; }
    for (const e of order.events) e.date = created;
  }
}

module.exports = function orderSearchRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;

  router.get('/orders/search/json', auth, (req, res) => {
    const q = lower(typeof req.query.q === 'string' ? req.query.q : '').trim();
    if (!q) return res.json({ success: true, orders: [] });
    const customerText = (o) => (o.customer ? [o.customer.user && o.customer.user.name && o.customer.user.name.full, o.customer.user && o.customer.user.email, o.customer.company && o.customer.company.name] : []);
    const orders = book().orders
      .filter((o) => lower(o.reference).includes(q) || customerText(o).some((t) => lower(t).includes(q)))
      .slice(0, MAX_ORDERS)
      .map((o) => {
        return {
          _id: o._id,
          reference: o.reference,
          status: o.status,
          locked: Boolean(o.locked),
          date: o.created_on,
          created_on: o.created_on,
          play_date: o.play_date || o.created_on,
          lines: o.lines.map((l) => ({ _id: l._id, slot: l.slot || null, booking: l.booking || null })),
          customer: searchCustomer(o.customer),
          amount_charged: o.amount_charged,
          source: o.source || null,
        };
      });
    return res.json({ success: true, orders });
  });

  return router;
};
module.exports.seedLinkedOrders = seedLinkedOrders;
