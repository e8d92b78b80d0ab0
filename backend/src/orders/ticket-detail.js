'use strict';
// A ticket as the door reads it: what it admits to, its categories, its validity without booking, its
// last entry and its order.
const { ModelError } = require('./model');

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

module.exports = { ticketDetail, findTicket };
