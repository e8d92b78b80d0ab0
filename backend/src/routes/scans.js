'use strict';
// What the scan dialogs read and record: a ticket as the door reads it (what it admits to, its
// categories, its validity without booking, its last entry and its order), stock movements of a
// product. The scan fixtures (tickets with stable references, coupons with an end, gift vouchers with
// their use counts and sending) are seeded in src/seed/scans.js.
// How many uses a record has left is counted in src/orders/uses.js.
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest, isPlainObject, refuse } = require('../http-helpers');
const { ModelError } = require('../orders/model');
const { usesLeft, isPast } = require('../orders/uses');

const MOVEMENT_TYPES = ['in', 'out', 'diff'];

const nameOf = (record, extra = {}) => (record ? { _id: record._id, name: record.name, ...extra } : undefined);

// What a ticket admits to, as the door reads it: {"_id", "name", "ticket_has_duration",
// "ticket_min_exit_duration"} (the minimum only where the record sets it).
function admission(record) {
  if (!record) return undefined;
  const out = { _id: record._id, name: record.name, ticket_has_duration: record.ticket_has_duration === true };
  if (record.ticket_min_exit_duration !== undefined && record.ticket_min_exit_duration !== null) {
    out.ticket_min_exit_duration = record.ticket_min_exit_duration;
  }
  return out;
}

function ticketView(book, data, ticket) {
  const order = book.order(ticket.order);
  const line = order ? order.lines.find((l) => l._id === ticket.line) : null;
  const booking = ticket.booking ? book.bookings.find((b) => b._id === ticket.booking) : null;
  const products = data.products || [];
  // Room bookings record the room itself as the ticket's product.
  const product = products.find((p) => p._id === ticket.product) || null;
  const roomId = booking ? booking.room : product ? product.room : ticket.product;
  const room = roomId ? book.schedule.room(roomId) : null;
  const customerCategory = (data.customerCategories || []).find((c) => c._id === ticket.customer_category);
  const entries = (ticket.events || []).filter((e) => e.type === 'entry');
  const view = {
    ...ticket,
    product: admission(product),
    room: admission(room),
    category: line && line.price ? nameOf(line.price) : undefined,
    customer_category: nameOf(customerCategory),
    last_redeemed: entries.length ? entries[entries.length - 1].start : null,
    order: order ? { _id: order._id, reference: order.reference, status: order.status, play_date: order.play_date } : null,
  };
  for (const key of Object.keys(view)) if (view[key] === undefined) delete view[key];
  return view;
}

// A ticket by its id or its printed reference (any case).
function findTicket(book, key) {
  const upper = String(key).toUpperCase();
  return book.tickets.find((t) => t._id === key || (typeof t.reference === 'string' && t.reference.toUpperCase() === upper)) || null;
}

function ticketDetail(state, key) {
  const book = state.orderBook;
  const ticket = findTicket(book, key);
  if (!ticket) throw new ModelError('Ticket not found');
  const order = book.order(ticket.order);
  return { ticket: ticketView(book, state.data, ticket), order: order ? book.orderView(order) : null };
}

function applyMovement(product, type, quantity) {
  const stock = Number.isFinite(Number(product.stock)) ? Number(product.stock) : 0;
  if (type === 'in') return stock + quantity;
  if (type === 'out') return stock - quantity;
  return quantity;
}

function scansRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state, { allowDevice: true });

  router.post('/pos/products/:id/stock-movements', auth, (req, res) => {
    const b = req.body;
    if (!isPlainObject(b)) return badRequest(res, 'Corps JSON attendu');
    if (!MOVEMENT_TYPES.includes(b.type)) return badRequest(res, '"type" doit valoir "in", "out" ou "diff"');
    if (!Number.isInteger(b.quantity) || b.quantity < 0) return badRequest(res, '"quantity" doit être un entier positif ou nul');
    if (b.description !== undefined && typeof b.description !== 'string') return badRequest(res, '"description" doit être un texte');
    const product = (state.data.products || []).find((p) => p._id === req.params.id);
    if (!product) return refuse(res, 'Produit introuvable');
    if (product.has_stock_management !== true) return refuse(res, "Ce produit n'a pas de gestion de stock");
    const before = Number.isFinite(Number(product.stock)) ? Number(product.stock) : 0;
    product.stock = applyMovement(product, b.type, b.quantity);
    const movement = {
      _id: `stm_${String((state.data.stockMovements || []).length + 1).padStart(4, '0')}`,
      product: product._id,
      type: b.type,
      quantity: b.quantity,
      description: b.description === undefined ? '' : b.description,
      stock_before: before,
      stock_after: product.stock,
      created_on: new Date().toISOString(),
    };
    (state.data.stockMovements || (state.data.stockMovements = [])).push(movement);
    return res.json({ success: true, movement, product });
  });

  return router;
}

module.exports = scansRoutes;
module.exports.ticketDetail = ticketDetail;
module.exports.findTicket = findTicket;
// The uses rule, read here by the tests of the scan dialogs.
module.exports.usesLeft = usesLeft;
module.exports.isPast = isPast;
