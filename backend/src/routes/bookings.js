'use strict';
// Bookings that are no order change: closing a slot and reopening it, the bookings of a
// slot, one booking with its package's other bookings, and its team name. The model
// (src/orders/bookings-tickets.js) announces each change as "booking:updated".
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { badRequest, bodyOf } = require('../http-helpers');
const { modelAnswer: answer } = require('./model-answer');

module.exports = function bookingRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const right = (action) => requirePermission(state, ['pos', action]);
  const book = () => state.orderBook;
  const body = bodyOf;

  router.get('/slots/:id/bookings', auth, (req, res) => answer(res, () => book().slotBookings(req.params.id)));

  router.post('/bookings/closing-json', auth, right('closeSlot'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (!Array.isArray(b.rooms)) return badRequest(res, '"rooms" attendu (liste)');
    return answer(res, () => ({ booking: book().closeRooms(b, { account: req.account ? req.account._id : null }) }));
  });

  router.post('/bookings/:id/closing-remove-json', auth, right('openSlot'), (req, res) => {
    if (!body(req, res)) return undefined;
    return answer(res, () => ({ booking: book().reopenRooms(req.params.id) }));
  });

  router.post('/bookings/:id/team-name-json', auth, right('addBooking'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (typeof b.team_name !== 'string') return badRequest(res, '"team_name" attendu (texte)');
    return answer(res, () => book().setTeamName(req.params.id, b.team_name));
  });

  router.get('/bookings/:id', auth, (req, res) => answer(res, () => book().bookingDetail(req.params.id)));

  return router;
};
