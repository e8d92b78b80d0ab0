'use strict';
// Sending an order on: the public cart the customer completes, the payment link of a pending payment,
// the customer's notifications. What would be mailed goes to the outbox (state.outbox, shown by
// GET /__test/state) instead. Also the reading of a ship date typed on a till.
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { refuse, isPlainObject } = require('../http-helpers');
const { parisInstant } = require('../orders/paris-time');
const { modelAnswer: run } = require('./model-answer');
const { ModelError } = require('../orders/model');
const P = require('../orders/pricing');
const clock = require('../clock');

const fail = (message) => { throw new ModelError(message); };

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

// Whole minutes above 0, as a number or a text of digits; null otherwise.
function wholeMinutes(value) {
  const text = typeof value === 'number' ? String(value) : typeof value === 'string' ? value.trim() : '';
  if (!/^\d+$/.test(text)) return null;
  const minutes = Number(text);
  return minutes > 0 ? minutes : null;
}

// "yyyy-MM-dd HH:mm[:ss[.zzz]]" is a Paris wall-clock time; anything else is read as JavaScript reads
// a date (an ISO instant with its zone). Null when it is no date.
function shipInstant(text) {
  if (typeof text !== 'string') return null;
  const m = /^(\d{4}-\d{2}-\d{2})[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?$/.exec(text.trim());
  if (m) {
    const [, day, hh, mm, ss = '0', ms = '0'] = m;
    if (Number(hh) > 23 || Number(mm) > 59 || Number(ss) > 59) return null;
    const [y, mo, d] = day.split('-').map(Number);
    if (new Date(Date.UTC(y, mo - 1, d)).getUTCDate() !== d || mo < 1 || mo > 12) return null;
    const at = parisInstant(day, Number(hh) * 60 + Number(mm));
    return new Date(at.getTime() + Number(ss) * 1000 + Number(ms.padEnd(3, '0')));
  }
  const when = new Date(text);
  return Number.isNaN(when.getTime()) ? null : when;
}

function customerEmail(order) {
  const email = order && order.customer && order.customer.user && order.customer.user.email;
  return typeof email === 'string' && email ? email : '';
}

module.exports = function sendingRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const right = (action) => requirePermission(state, ['pos', action]);
  const book = () => state.orderBook;
  const mail = (entry) => state.outbox.push({ ...entry, at: clock.now().toISOString() });

  router.post('/orders/:id/switch-to-public-cart', auth, right('editOrder'), (req, res) => run(res, () => {
    const b = isPlainObject(req.body) ? req.body : {};
    const to = typeof b.to === 'string' ? b.to.trim() : '';
    if (!EMAIL.test(to)) fail('Adresse e-mail invalide');
    const minutes = wholeMinutes(b.expires_on_minutes);
    if (minutes === null) fail('Durée de validité invalide (minutes entières supérieures à 0)');
    const order = book().mustOrder(req.params.id);
    if (order.locked) fail('Cette commande est verrouillée');
    if (['cancelled', 'refunded', 'failed'].includes(order.status)) fail('Cette commande ne peut plus être envoyée');
    if (order.lines.length === 0) fail('La commande est vide');
    const expiresOn = new Date(book().now().getTime() + minutes * 60e3).toISOString();
    book().change(order._id, (o) => {
      o.source = 'public';
      o.status = 'on-hold';
      o.expires_on = expiresOn;
    });
    const url = `https://shop.demo-escape.invalid/cart/${order.uuid}`;
    mail({ kind: 'cart', to, order: order._id, url, expires_on: expiresOn });
    return { order: book().orderSummary(order), url };
  }));

  // A link payment ("expires_time" set) is checked here before the payment routes record it.
  router.post('/orders/:id/payment-json', auth, (req, res, next) => {
    const b = isPlainObject(req.body) ? req.body : {};
    if (b.expires_time === undefined || b.expires_time === null) return next();
    if (wholeMinutes(b.expires_time) === null) return refuse(res, 'Durée de validité invalide (minutes entières supérieures à 0)');
    const order = book().order(req.params.id);
    const cents = P.parsePaymentAmount(b.amount);
    if (order && cents !== null && cents > order.leftToPay) return refuse(res, 'Le montant dépasse le reste à payer');
    return next();
  });

  router.get('/payments/:paymentId/link', auth, right('addPayment'), (req, res) => {
    const payment = book().payments.find((p) => p._id === req.params.paymentId);
    if (!payment) return refuse(res, 'Paiement introuvable');
    if (payment.status !== 'pending') return refuse(res, "Ce paiement n'attend plus de lien");
    const order = book().order(payment.order);
    const to = customerEmail(order);
    if (!to) return refuse(res, "Le client de la commande n'a pas d'adresse e-mail");
    const url = `https://pay.demo-escape.invalid/${order ? order.uuid : 'order'}/${payment._id}`;
    payment.link = url;
    mail({ kind: 'payment_link', to, order: payment.order, payment: payment._id, url, expires_time: payment.expires_time ?? null });
    return res.json({ success: true, url, link: url, payment });
  });

  router.post('/orders/:id/notify', auth, right('editOrder'), (req, res) => run(res, () => {
    const order = book().mustOrder(req.params.id);
    const to = customerEmail(order);
    if (!to) fail("Le client de la commande n'a pas d'adresse e-mail");
    const bookings = book().bookingsOf(order).filter((b) => b.status !== 'cancelled');
    const vouchers = book().giftVouchers.filter((v) => v.order === order._id && v.status !== 'cancelled');
    if (bookings.length === 0 && vouchers.length === 0) fail('Rien à envoyer pour cette commande');
    for (const booking of bookings) mail({ kind: 'booking_confirmation', to, order: order._id, booking: booking._id });
    for (const voucher of vouchers) mail({ kind: 'gift_voucher', to, order: order._id, gift_voucher: voucher._id });
    return { sent: bookings.length + vouchers.length };
  }));

  return router;
};

module.exports.shipInstant = shipInstant;
module.exports.wholeMinutes = wholeMinutes;
