'use strict';
// The order list and the order app bar's own requests: the day's order listing with its filters, the
// a loyalty card's movements on one order, and the rule that only an empty
// order may be removed. Registered before the order routes, so that the removal check runs first.
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { refuse, badRequest } = require('../http-helpers');
const { parisDay } = require('../orders/paris-time');

const DAY = /^\d{4}-\d{2}-\d{2}$/;

module.exports = function orderListRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const right = (action) => requirePermission(state, ['pos', action]);
  const book = () => state.orderBook;
  const text = (v) => (typeof v === 'string' && v !== '' ? v : null);

  // An order as the list reads it: the summary, with its date, what is still due and its players.
  const entry = (order) => ({
    ...book().orderSummary(order),
    date: order.created_on,
    room_players: order.room_players || 0,
    last_observations: order.last_observations || '',
    totalLines: order.lines.length,
  });

  // "date": orders dated that day (Paris); "play_date": orders played that day; "pos_serial_number":
  // orders made by that device; "status": that status only; "limit": at most that many, newest first.
  router.get('/pos/orders/listing', auth, (req, res) => {
    const date = text(req.query.date);
    const playDate = text(req.query.play_date);
    if ((date && !DAY.test(date)) || (playDate && !DAY.test(playDate))) return badRequest(res, 'Date attendue (AAAA-MM-JJ)');
    const serial = text(req.query.pos_serial_number);
    const status = text(req.query.status);
    const limit = Math.max(1, Math.min(500, Number(req.query.limit) || 100));
    const orders = book().orders
      .filter((o) => !date || parisDay(new Date(o.created_on)) === date)
      .filter((o) => !playDate || parisDay(new Date(o.play_date)) === playDate)
      .filter((o) => !serial || o.pos_serial_number === serial)
      .filter((o) => !status || o.status === status)
      .sort((a, b) => (a.created_on < b.created_on ? 1 : a.created_on > b.created_on ? -1 : 0))
      .slice(0, limit)
      .map(entry);
    res.json({ success: true, orders, total: orders.length });
  });

  // Only an empty order may be removed: no line and nothing paid (the model checks the payments).
  router.post('/orders/:id/remove', auth, right('removeOrder'), (req, res, next) => {
    const order = book().order(req.params.id);
    if (order && order.lines.length > 0) return refuse(res, 'Impossible de supprimer une commande qui a des lignes');
    return next();
  });

  // The points a card earned on one order: one credit of a point per euro charged.
  router.get('/loyalty-cards/:card/movements/:order', auth, (req, res) => {
    const card = book().loyaltyCard(req.params.card);
    if (!card) return refuse(res, 'Carte de fidélité introuvable');
    const order = book().orders.find((o) => o.uuid === req.params.order);
    if (!order) return refuse(res, 'Commande introuvable');
    const points = Math.floor((order.amount_charged || 0) / 100);
    const movements = points > 0 ? [{ type: 'credit', points, order: order.uuid, reference: order.reference, date: order.updated_on }] : [];
    return res.json({ success: true, loyaltyCard: card, movements });
  });

  return router;
};
