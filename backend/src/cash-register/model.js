'use strict';
// The books of the cash registers (payment storage locations): what each one holds, computed from its
// last check and the movements after it; the movements themselves (captured payments of the location's
// devices, transfers between locations); the card payments of a day still pending; how a movement's
// amount and a business day are read.
//
// Amounts are integer cents everywhere but in a movement body, whose "amount" is a decimal text in
// currency units as the till types it.
const { parisDay, parisParts, shiftDay } = require('../orders/paris-time');
const { accountView } = require('../accounts');
const { centsOfUnits, storedCents } = require('../values');
const { seedCashRegister } = require('../seed/cash-register');

const books = (state) => {
  if (!state.data.cashRegister) seedCashRegister(state.data);
  return state.data.cashRegister;
};

const locationOfSerial = (state, serial) => state.deviceBySerial(serial)?.payment_storage_location ?? null;
const locationName = (state, id) => (state.data.storageLocations || []).find((l) => l._id === id)?.name ?? '';
const lastCheck = (state, id) => {
  const checks = books(state).checks[id] || [];
  return checks.length ? checks[checks.length - 1] : null;
};

// Every movement of a location, oldest first.
function movementsOf(state, id) {
  const out = [];
  const book = state.orderBook;
  for (const p of book.payments) {
    if (p.status !== 'captured' || locationOfSerial(state, p.pos_serial_number) !== id) continue;
    const order = book.order(p.order);
    const common = {
      created_on: p.created_on,
      payment_mode: p.mode,
      order: order ? { _id: order._id, reference: order.reference } : null,
      payment: { _id: p._id, amount: p.amount, metadata: p.metadata ?? null },
      request_account: accountView(state.accountById(p.created_by)),
      description: '',
      payment_storage_location: id,
    };
    const received = storedCents(p.metadata?.amount_received);
    const returned = storedCents(p.metadata?.amount_returned);
    if (p.mode === 'cash' && p.balance !== 'debit' && received > 0 && returned > 0) {
      out.push({ ...common, _id: `mv_${p._id}_in`, amount: received, type: 'in' });
      out.push({ ...common, _id: `mv_${p._id}_back`, amount: -returned, type: 'out' });
    } else if (p.balance === 'debit') {
      out.push({ ...common, _id: `mv_${p._id}`, amount: -p.amount, type: 'out' });
    } else {
      out.push({ ...common, _id: `mv_${p._id}`, amount: p.amount, type: 'in' });
    }
  }
  for (const t of books(state).transfers) {
    if (t.from !== id && t.to !== id) continue;
    const common = {
      created_on: t.created_on,
      payment_mode: t.payment_mode,
      order: null,
      payment: null,
      request_account: t.account,
      description: t.description,
      payment_storage_location_from: { _id: t.from, name: locationName(state, t.from) },
      payment_storage_location_to: { _id: t.to, name: locationName(state, t.to) },
    };
    if (t.from === id) out.push({ ...common, _id: `${t._id}_out`, amount: -t.amount, type: 'out', payment_storage_location: id });
    if (t.to === id) out.push({ ...common, _id: `${t._id}_in`, amount: t.amount, type: 'in', payment_storage_location: id });
  }
  return out.sort((a, b) => (a.created_on < b.created_on ? -1 : a.created_on > b.created_on ? 1 : 0));
}

// A location as every answer gives it: the last check's counted amounts (the seed's before any check;
// 0 for a mode reset at each check) plus the movements recorded after that check.
function locationView(state, location) {
  if (!location) return location;
  const check = lastCheck(state, location._id);
  const byMode = new Map();
  const modes = state.data.paymentModes || [];
  if (check) {
    for (const d of check.amount_details) {
      const reset = modes.find((m) => m.reference === d.mode)?.pos_closing_reset_amount === true;
      byMode.set(d.mode, reset ? 0 : storedCents(d.amount));
    }
  } else {
    for (const d of location.amount_details || []) byMode.set(d.mode, (byMode.get(d.mode) || 0) + storedCents(d.amount));
  }
  for (const m of movementsOf(state, location._id)) {
    if (check && m.created_on <= check.created_on) continue;
    byMode.set(m.payment_mode, (byMode.get(m.payment_mode) || 0) + m.amount);
  }
  const amountDetails = [...byMode].map(([mode, amount]) => ({ mode, amount }));
  return { ...location, amount: amountDetails.reduce((s, d) => s + d.amount, 0), amount_details: amountDetails };
}

const lastHistoryOf = (state, id) => {
  const check = lastCheck(state, id);
  return check ? { ...check } : null;
};

// A movement amount: a decimal above 0 with at most two decimals, "." as separator; cents or null.
const movementCents = (value) => centsOfUnits(value, { comma: false, decimals: 2, positive: true });

// The Paris business day of an instant: the day starts when Paris clocks show 04:00, also on the nights
// summer time starts or ends (then 04:00 is three or five hours after midnight).
const businessDay = (date) => {
  const day = parisDay(date);
  return parisParts(date).hour < 4 ? shiftDay(day, -1) : day;
};

module.exports = { books, movementsOf, locationView, lastHistoryOf, movementCents, businessDay };
