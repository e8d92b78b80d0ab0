'use strict';
// The cash registers (payment storage locations): what each one holds, computed on every answer from
// its last check and the movements after it; the movements themselves (captured payments of the
// location's devices, transfers between locations); the checks of the amounts; the lock of a business
// day with its Z ticket (the day's answer also lists its card payments still pending, counted nowhere);
// the X ticket's listing and its two PDF reports. The books and their rules are in
// src/cash-register/model.js. Refusals are HTTP 200 {"success": false, "error"}.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, badRequest, requireQuery, isPlainObject, requireAllPos, requestKeyOnce } = require('../http-helpers');
const { parisDay } = require('../orders/paris-time');
const { sendPdf } = require('../pdf');
const { books, movementsOf, locationView, movementCents, businessDay } = require('../cash-register/model');
const { accountView } = require('../accounts');
const { storedCents } = require('../values');
const clock = require('../clock');

const isDay = (text) => typeof text === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(text) && !Number.isNaN(Date.parse(`${text}T00:00:00Z`));

module.exports = function cashRegisterRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  // Every listed right is needed.
  const manage = [auth, requireAllPos(state, 'posManagement')];
  const advanced = [auth, requireAllPos(state, 'posManagement', 'advancedPosManagement')];
  const findLocation = (id) => (state.data.storageLocations || []).find((l) => l._id === id) || null;

  // A post carrying a request key answers its first accepted answer again instead of recording twice.
  const once = requestKeyOnce(state, 'cash-register');

  router.get('/pos/payment-storage/locations/:id/movements', ...manage, (req, res) => {
    const location = findLocation(req.params.id);
    if (!location) return refuse(res, 'Emplacement de paiement introuvable');
    const start = req.query.start;
    if (start !== undefined && !isDay(start)) return badRequest(res, 'Paramètre "start" invalide');
    const movements = movementsOf(state, location._id)
      .filter((m) => !start || parisDay(new Date(m.created_on)) >= start)
      .reverse();
    return res.json({ success: true, movements });
  });

  router.post('/pos/payment-storage/locations/:id/movements', ...manage, once, (req, res) => {
    const b = req.body || {};
    const from = findLocation(req.params.id);
    if (!from) return refuse(res, 'Emplacement de paiement introuvable');
    const to = findLocation(b.payment_storage_location_to);
    if (!to) return refuse(res, 'Emplacement de destination introuvable');
    if (to._id === from._id) return refuse(res, "La destination doit être différente de l'origine");
    if (b.payment_storage_location_from !== undefined && b.payment_storage_location_from !== from._id) {
      return refuse(res, "L'origine ne correspond pas à l'emplacement");
    }
    if (!(state.data.paymentModes || []).some((m) => m.reference === b.payment_mode)) return refuse(res, 'Mode de paiement inconnu');
    const amount = movementCents(b.amount);
    if (amount === null) return refuse(res, 'Le montant doit être supérieur à 0 avec au plus deux décimales');
    const held = locationView(state, from).amount_details.find((d) => d.mode === b.payment_mode)?.amount ?? 0;
    if (amount > held) return refuse(res, "Le montant dépasse ce que contient l'emplacement dans ce mode");
    const transfer = {
      _id: `mvt_${clock.nowMs().toString(36)}${books(state).transfers.length}`,
      created_on: clock.now().toISOString(),
      date: typeof b.date === 'string' ? b.date : null,
      amount,
      payment_mode: b.payment_mode,
      from: from._id,
      to: to._id,
      description: typeof b.description === 'string' ? b.description : '',
      pos_serial_number: b.pos_serial_number ?? null,
      account: accountView(req.account),
    };
    books(state).transfers.push(transfer);
    return res.json({ success: true, movement: transfer });
  });

  router.post('/pos/payment-storage/locations/:id/amount-details', ...manage, once, (req, res) => {
    const location = findLocation(req.params.id);
    if (!location) return refuse(res, 'Emplacement de paiement introuvable');
    const b = req.body || {};
    if (!isPlainObject(b.amount_details)) return refuse(res, 'Montants manquants');
    for (const { mode } of locationView(state, location).amount_details) {
      if (!isPlainObject(b.amount_details[mode])) return refuse(res, `Montant manquant pour le mode ${mode}`);
    }
    for (const [mode, entry] of Object.entries(b.amount_details)) {
      const n = isPlainObject(entry) ? entry.new_amount : undefined;
      if (!Number.isInteger(n) || n < 0) return refuse(res, `Montant invalide pour le mode ${mode}`);
    }
    // A check counts what the location holds when it is made: every movement it knows of lies before
    // it. (Before dawn the seeded day's records are dated later the same day.)
    const now = clock.now().toISOString();
    const latest = movementsOf(state, location._id).reduce((t, m) => (m.created_on > t ? m.created_on : t), '');
    const check = {
      _id: `chk_${clock.nowMs().toString(36)}`,
      created_on: latest > now ? latest : now,
      account: accountView(req.account),
      amount_details: Object.entries(b.amount_details).map(([mode, e]) => ({
        mode, amount: e.new_amount, expected: storedCents(e.amount), details: isPlainObject(e.details) ? e.details : {},
      })),
      observations: typeof b.observations === 'string' ? b.observations : '',
    };
    (books(state).checks[location._id] ||= []).push(check);
    return res.json({ success: true, lastHistory: check });
  });

  // ---- the day ----

  const dayPayments = (day) => state.orderBook.payments
    .filter((p) => p.status === 'captured' && parisDay(new Date(p.charged_on || p.created_on)) === day)
    .map((p) => {
      const order = state.orderBook.order(p.order);
      return { ...p, charged_on: p.charged_on || p.created_on, order: order ? { _id: order._id, reference: order.reference } : null, customer: order?.customer ?? null };
    });
  const dayOrders = (day) => state.orderBook.orders
    .filter((o) => o.origin !== 'sub' && o.status !== 'cancelled' && parisDay(new Date(o.created_on)) === day)
    .map((o) => ({
      _id: o._id, reference: o.reference, date: o.created_on, play_date: o.play_date, customer: o.customer,
      amount_charged: o.amount_charged, status: o.status,
    }));

  router.get('/pos/lock/day', ...advanced, requireQuery('start'), (req, res) => {
    const day = req.query.start;
    if (!isDay(day)) return badRequest(res, 'Paramètre "start" invalide');
    if (books(state).lockedDays.includes(day)) return refuse(res, 'La journée est déjà clôturée');
    const payments = dayPayments(day);
    const orders = dayOrders(day);
    return res.json({
      success: true,
      payments,
      sumPayments: payments.reduce((s, p) => s + (p.balance === 'debit' ? -p.amount : p.amount), 0),
      orders,
      sumOrders: orders.reduce((s, o) => s + (o.amount_charged || 0), 0),
    });
  });

  router.post('/pos/lock/day', ...advanced, (req, res) => {
    const { start, end } = req.body || {};
    if (!isDay(start) || start !== end) return badRequest(res, 'Une seule journée attendue: "start" et "end" égaux');
    const register = books(state);
    if (register.lockedDays.includes(start)) return refuse(res, 'La journée est déjà clôturée');
    if (start > businessDay(clock.now())) return refuse(res, 'Impossible de clôturer une journée future');
    const payments = dayPayments(start);
    for (const p of state.orderBook.payments) if (payments.some((q) => q._id === p._id)) p.locked = true;
    register.lockedDays.push(start);
    register.zTickets.push({
      day: start,
      at: clock.now().toISOString(),
      by: req.account._id,
      payments: payments.length,
      sumPayments: payments.reduce((s, p) => s + (p.balance === 'debit' ? -p.amount : p.amount), 0),
    });
    return res.json({ success: true });
  });

  // ---- the X ticket ----

  const listed = (q) => state.orderBook.payments.filter((p) => {
    const day = parisDay(new Date(p.charged_on || p.created_on));
    if (q.status && p.status !== q.status) return false;
    if (q.pos_serial_number && p.pos_serial_number !== q.pos_serial_number) return false;
    if (q.start && day < q.start) return false;
    if (q.end && day > q.end) return false;
    return true;
  });
  const signed = (p) => (p.balance === 'debit' ? -p.amount : p.amount);

  router.get('/payments/listing', ...advanced, (req, res) => {
    const payments = listed(req.query);
    const amountByMode = {};
    const amountByProviders = {};
    for (const p of payments) {
      amountByMode[p.mode] = (amountByMode[p.mode] || 0) + signed(p);
      if (p.provider) amountByProviders[p.provider] = (amountByProviders[p.provider] || 0) + signed(p);
    }
    return res.json({ success: true, payments, amountByMode, amountByProviders });
  });

  const money = (c) => `${(c / 100).toFixed(2).replace('.', ',')} €`;
  router.get('/statistics/accounting/x/day/payments', ...advanced, requireQuery('date'), async (req, res, next) => {
    try {
      const serial = req.query.pos_serial_number || '';
      const payments = listed({ status: 'captured', pos_serial_number: serial, start: req.query.date, end: req.query.date });
      const byMode = new Map();
      for (const p of payments) byMode.set(p.mode, (byMode.get(p.mode) || 0) + signed(p));
      await sendPdf(res, [{
        title: `Ticket X du ${req.query.date}`,
        subtitle: serial ? `Caisse ${serial}` : 'Toutes les caisses',
        lines: [...[...byMode].map(([mode, c]) => `${mode} : ${money(c)}`),
          { text: `Total : ${money(payments.reduce((s, p) => s + signed(p), 0))}`, bold: true }],
      }], { title: 'Ticket X par paiement', fileName: `x-paiements-${req.query.date}.pdf` });
    } catch (e) { next(e); }
  });

  router.get('/statistics/accounting/x/day/sales', ...advanced, requireQuery('date'), async (req, res, next) => {
    try {
      const orders = dayOrders(req.query.date);
      await sendPdf(res, [{
        title: `Ventes du ${req.query.date}`,
        lines: [...orders.map((o) => `${o.reference} : ${money(o.amount_charged || 0)}`),
          { text: `Total : ${money(orders.reduce((s, o) => s + (o.amount_charged || 0), 0))}`, bold: true }],
      }], { title: 'Ticket X par vente', fileName: `x-ventes-${req.query.date}.pdf` });
    } catch (e) { next(e); }
  });

  return router;
};

// Read by the tests beside the routes.
module.exports.movementCents = movementCents;
module.exports.businessDay = businessDay;
