'use strict';
// The culture-pass bookings (check, validate, keep a booking code) and the e-mailed payment proof.
// The bookings live in the state ("data.passcultureBookings"), made on first use after each reset; a
// validated booking is used up. Each e-mail sent is kept in "data.paymentMails" for the tests.
const express = require('express');
const { sendMail } = require('../outbox');
const { userAuth } = require('../auth');
const { refuse } = require('../http-helpers');
const clock = require('../clock');

// Each code's check answer, and how its validation and keep requests answer.
const SEEDED_BOOKINGS = [
  { code: 'PC-1250', check: { price: 12.5, offerName: 'Escape game découverte', bookingId: 'bk_pc_1250' } },
  { code: 'PC-10X3', check: { price: 10, quantity: 3, offerName: 'Laser game x3', bookingId: 'bk_pc_10x3' } },
  // 4.1 x 3 is 12.299999999999999 in floating point: the till must post 12.3.
  { code: 'PC-41X3', check: { price: 4.1, quantity: 3, offerName: 'Atelier x3', bookingId: 'bk_pc_41x3' } },
  { code: 'PC-NOACCOUNT', checkError: 'NO_PASSCULTURE' },
  { code: 'PC-FREE', check: { price: 0, offerName: 'Visite offerte' } },
  { code: 'PC-REFUSED-KEPT', check: { price: 8 }, validateError: 'Réservation annulée par le bénéficiaire' },
  { code: 'PC-REFUSED-LOST', check: { price: 8 }, validateError: 'Réservation annulée par le bénéficiaire',
    keepError: 'Réservation introuvable chez pass Culture' },
];

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

module.exports = function passproofRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);

  const bookings = () => {
    if (!state.data.passcultureBookings) {
      state.data.passcultureBookings = SEEDED_BOOKINGS.map((b) => ({ ...b, used: false, kept: 0 }));
    }
    return state.data.passcultureBookings;
  };
  const mails = () => {
    if (!state.data.paymentMails) state.data.paymentMails = [];
    return state.data.paymentMails;
  };
  const tokenOf = (req) => (typeof req.query.token === 'string' ? req.query.token : '');
  const find = (token) => bookings().find((b) => b.code === token);

  router.get('/payments/passculture/check-token', auth, (req, res) => {
    const booking = find(tokenOf(req));
    if (!booking) return refuse(res, 'Code de réservation inconnu');
    if (booking.checkError) return refuse(res, booking.checkError);
    if (booking.used) return refuse(res, 'Réservation déjà validée');
    return res.json({ success: true, ...booking.check });
  });

  router.get('/payments/passculture/validate-token', auth, (req, res) => {
    const booking = find(tokenOf(req));
    if (!booking || booking.checkError) return refuse(res, 'Code de réservation inconnu');
    if (booking.used) return refuse(res, 'Réservation déjà validée');
    if (booking.validateError) return refuse(res, booking.validateError);
    booking.used = true;
    return res.json({ success: true, validatedAt: clock.now().toISOString(), bookingId: booking.check.bookingId || null });
  });

  router.get('/payments/passculture/keep-token', auth, (req, res) => {
    const booking = find(tokenOf(req));
    if (!booking) return refuse(res, 'Code de réservation inconnu');
    if (booking.keepError) return refuse(res, booking.keepError);
    booking.kept += 1;
    return res.json({ success: true });
  });

  router.get('/payments/:paymentId/email', auth, (req, res) => {
    const to = typeof req.query.to === 'string' ? req.query.to : '';
    const payment = state.orderBook.payments.find((p) => p._id === req.params.paymentId);
    if (!payment) return refuse(res, 'Paiement introuvable');
    if (!EMAIL.test(to)) return refuse(res, 'Adresse e-mail invalide');
    mails().push({ payment: payment._id, to, at: clock.now().toISOString() });
    sendMail(state, { kind: 'payment-proof', payment: payment._id, to });
    return res.json({ success: true });
  });

  return router;
};
