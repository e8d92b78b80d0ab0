'use strict';
// The search of past orders by reference or customer (the linked orders it shows are seeded in
// src/seed/order-search.js).
const express = require('express');
const { userAuth } = require('../auth');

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
