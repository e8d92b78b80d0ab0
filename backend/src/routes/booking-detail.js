'use strict';
// One booking as its detail reads it, and the booking's documents.
//
// GET "/bookings/<id>" (mounted in bookings.js) answers {"booking", "subBookings"}: the booking with its
// places ("players", one per place, null for a place nobody took), its stored session, game masters,
// attachments, terminal code, team name and tags, and its room with "minimum_players"; "subBookings"
// are the booking's teams, whose places add up to the booking's. GET "/bookings/<id>/pdf?template=<id>"
// makes a document of the booking from one of the organisation's templates.
//
// The detail's view is the order model's (src/orders/booking-detail.js).
const express = require('express');
const { userAuth } = require('../auth');
const { notFound } = require('../http-helpers');
const { sendPdf } = require('../pdf');
const { bookingDetailView } = require('../orders/booking-detail');
const { textOnly: text } = require('../values');

function bookingDetailRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;

  router.get('/bookings/:id/pdf', auth, async (req, res, next) => {
    try {
      const booking = book().bookings.find((b) => b._id === req.params.id);
      if (!booking) return notFound(res, 'Réservation introuvable');
      const templateId = typeof req.query.template === 'string' ? req.query.template : '';
      const template = (state.data.templates || []).find((t) => t._id === templateId);
      if (!template) return notFound(res, 'Modèle introuvable');
      const detail = bookingDetailView(book(), booking).booking;
      const order = book().order(booking.order);
      const customer = order && order.customer && order.customer.user && order.customer.user.name ? order.customer.user.name.full : '';
      const lines = [
        { text: detail.room && detail.room.name ? detail.room.name : '', bold: true },
        `Début : ${booking.start}`,
        `Joueurs : ${booking.room_players}`,
        `Client : ${customer}`,
        '',
        text(template.content).replace('{{customer}}', customer),
      ];
      return await sendPdf(res, [{ title: text(template.name), subtitle: order ? order.reference : '', lines }],
        { title: text(template.name), fileName: `booking-${booking._id}.pdf` });
    } catch (error) {
      return next(error);
    }
  });

  return router;
}

module.exports = bookingDetailRoutes;
// The detail's view, read here by the booking detail's tests.
module.exports.bookingDetailView = bookingDetailView;
