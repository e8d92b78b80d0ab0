'use strict';
// The scan dialogs' share of the seed.

const { parisDay, parisInstant, shiftDay } = require('../orders/paris-time');
const clock = require('../clock');

const MINUTE = 60e3;
const DAY = 24 * 60 * MINUTE;

// Catalogue seeds (before the orders are made): rooms and products that time their tickets, coupons
// with an end and their uses allowed, gift vouchers with their record keys.
function seedScanCatalogue(data, now = clock.now()) {
  const today = parisDay(now);
  const laser = (data.rooms || []).find((r) => r._id === 'room_laser');
  // The room times its tickets; the minimum stay before an exit is the product's only.
  if (laser) laser.ticket_has_duration = true;
  const laserTicket = (data.products || []).find((p) => p._id === 'prd_ticket_laser');
  if (laserTicket) Object.assign(laserTicket, { ticket_has_duration: true, ticket_min_exit_duration: 45 });

  const coupon = (id) => (data.coupons || []).find((c) => c._id === id);
  const endOfToday = new Date(parisInstant(shiftDay(today, 1), 0).getTime() - MINUTE).toISOString();
  const inAYear = new Date(now.getTime() + 365 * DAY).toISOString();
  for (const [id, fields] of [
    ['cpn_welcome10', { max_redemptions: 1000, end: endOfToday }],
    ['cpn_student5', { max_redemptions: 100, end: inAYear }],
    ['cpn_gift20', { end: inAYear }],
    ['cpn_gift50', { end: inAYear }],
    ['cpn_expired', { end: '2024-01-01T00:00:00.000Z' }],
  ]) {
    const c = coupon(id);
    if (c) for (const [k, v] of Object.entries(fields)) if (c[k] === undefined || c[k] === null) c[k] = v;
  }
  if (data.coupons && !coupon('cpn_scan_lapsed')) {
    data.coupons.push({
      _id: 'cpn_scan_lapsed', reference: 'LAPSED5', name: 'Promo d’hier -5 €', color: '#94A3B8', category: 'pc_promo',
      percent_off: null, amount_off: 500, max_redemptions: 50, times_redeemed: 2, valid: true,
      end: new Date(parisInstant(today, 0).getTime() - MINUTE).toISOString(),
    });
  }

  // Each unusable coupon has one reason, the one its name gives: OLDPROMO is past its end with uses
  // left, USEDPROMO used up before its end.
  if (data.coupons && !coupon('cpn_scan_used')) {
    data.coupons.push({
      _id: 'cpn_scan_used', reference: 'USEDPROMO', name: 'Promo épuisée -15 %', color: '#94A3B8', category: 'pc_promo',
      percent_off: 15, amount_off: null, max_redemptions: 10, times_redeemed: 10, valid: true, end: inAYear,
    });
  }

  const vouchers = data.giftVouchers || (data.giftVouchers = []);
  const voucher = (id) => vouchers.find((v) => v._id === id);
  const keys = (v, fields) => {
    if (!v) return;
    const base = { amount_charged: v.amount_off, times_redeemed: 0, room_players: 0, sent_on: null };
    for (const [k, value] of Object.entries({ ...base, ...fields })) if (v[k] === undefined) v[k] = value;
  };
  keys(voucher('gv_demo_50'), { max_redemptions: 0, end: inAYear });
  keys(voucher('gv_demo_20'), { max_redemptions: 1, end: inAYear, room_players: 2 });
  keys(voucher('gv_demo_used'), { max_redemptions: 1, times_redeemed: 1, end: inAYear });
  keys(voucher('gv_demo_expired'), { max_redemptions: 1, end: v0End(voucher('gv_demo_expired')) });
  const extra = [
    {
      _id: 'gvs_sent', reference: 'GV-SCAN-SENT', name: 'Bon cadeau Pirates', amount_off: 8000, balance: 8000, valid: true,
      expires_on: null, customer: 'cus_alice', amount_charged: 8000, end: inAYear, times_redeemed: 1, max_redemptions: 2,
      room_players: 4, sent_on: '2026-07-01T10:00:00.000Z',
    },
    {
      _id: 'gvs_unlimited_lapsed', reference: 'GV-SCAN-LAPSED', name: 'Carte cadeau 40 €', amount_off: 4000, balance: 4000,
      valid: true, expires_on: null, customer: null, amount_charged: 4000, times_redeemed: 7, max_redemptions: 0,
      room_players: 0, sent_on: null, end: new Date(parisInstant(today, 0).getTime() - MINUTE).toISOString(),
    },
  ];
  for (const v of extra) if (!voucher(v._id)) vouchers.push(v);
}

function v0End(v) {
  return v && typeof v.expires_on === 'string' ? v.expires_on : '2024-01-01T00:00:00.000Z';
}

// Order seeds: stable references on tickets of the seeded orders (a paid booking, an unpaid one, a
// timed session) and a paid day pass without booking that allows any number of entries.
function seedScanTickets(book) {
  const byReference = (reference) => book.orders.find((o) => o.reference === reference) || null;
  const ticketsOf = (order) => (order ? book.tickets.filter((t) => t.order === order._id && t.status !== 'cancelled') : []);
  const name = (list, prefix) => list.forEach((t, i) => { t.reference = `${prefix}-${i + 1}`; });
  // C1001: the past session, paid; C1002: the session under way, not fully paid; C1010: the laser
  // game, paid, whose tickets last an hour.
  name(ticketsOf(byReference('C1001')), 'TK-PAID');
  name(ticketsOf(byReference('C1002')), 'TK-UNPAID');
  const timed = ticketsOf(byReference('C1010'));
  name(timed, 'TK-TIMED');
  for (const t of timed) t.ticket_duration = 60;

  // The day pass was sold yesterday, so today's listings and figures are those of the other seeds.
  const now = book.now();
  const order = book.createOrder({ account: 'acc_claire' });
  book.addLines(order._id, [{ product: 'prd_ticket_entry', price: 'prc_ticket_entry_adult', customer_category: 'cc_adult', quantity: 1 }]);
  book.addPayment(order._id, { mode: 'cash', amount: (order.leftToPay / 100).toFixed(2), status: 'captured', balance: 'credit', on_site: true }, { account: 'acc_claire' });
  const yesterday = new Date(now.getTime() - DAY).toISOString();
  order.created_on = yesterday;
  order.updated_on = yesterday;
  order.play_date = yesterday;
  for (const p of book.paymentsOf(order)) { p.created_on = yesterday; p.date = yesterday; }
  for (const e of order.events) e.date = yesterday;
  const today = parisDay(now);
  for (const t of ticketsOf(order)) {
    Object.assign(t, {
      reference: 'TK-DAYPASS',
      max_redemptions: 0,
      start: parisInstant(today, 0).toISOString(),
      end: new Date(parisInstant(shiftDay(today, 1), 0).getTime() - MINUTE).toISOString(),
    });
  }
}

module.exports = { seedScanCatalogue, seedScanTickets };
