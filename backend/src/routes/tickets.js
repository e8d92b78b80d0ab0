'use strict';
// Tickets: reading one with its order, and recording entries and exits, one ticket at a
// time or a list at once (all or nothing; the exit of a list leaves out the tickets
// that are not inside). The model keeps "times_redeemed",
// "last_event_ticket_redeemed" and "events" (src/orders/bookings-tickets.js).
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest, isPlainObject, bodyOf } = require('../http-helpers');
const { modelAnswer: answer } = require('./model-answer');
const { ticketDetail } = require('../orders/ticket-detail');

module.exports = function ticketRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;
  const idsOf = (req, res) => {
    const b = req.body === undefined ? {} : req.body;
    if (!isPlainObject(b) || !Array.isArray(b.ticketIds) || !b.ticketIds.every((id) => typeof id === 'string')) {
      badRequest(res, '"ticketIds" attendu (liste de textes)');
      return null;
    }
    return b.ticketIds;
  };

  for (const [action, exit] of [['redeemed', false], ['exited', true]]) {
    router.post(`/tickets/${action}`, auth, (req, res) => {
      const ids = idsOf(req, res);
      if (!ids) return undefined;
      return answer(res, () => ({ tickets: book().passTickets(ids, { exit, skipOutside: true }) }));
    });
    router.post(`/tickets/:id/${action}`, auth, (req, res) => {
      if (!bodyOf(req, res)) return undefined;
      return answer(res, () => ({ ticket: book().passTickets([req.params.id], { exit })[0] }));
    });
  }

  // By id or printed reference, with what the door reads (routes/scans.js).
  router.get('/tickets/:id', auth, (req, res) => answer(res, () => ticketDetail(state, req.params.id)));

  return router;
};
