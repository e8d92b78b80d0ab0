'use strict';
// The live screen's requests and the resources' kiosks: the day's kept orders with their raw lines and
// what is left to pay, each resource with the day's orders placed at it, and the four actions on a
// resource's kiosk with the organisation's advertisements. Everything is computed from the order book
// on each request; a kiosk keeps only what it was last sent.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, badRequest, isPlainObject, bodyOf } = require('../http-helpers');
const { parisDay } = require('../orders/paris-time');
const P = require('../orders/pricing');

const DAY = /^\d{4}-\d{2}-\d{2}$/;
const KEPT = ['pending', 'on-hold', 'completed'];

module.exports = function liveRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;
  const today = () => parisDay(book().now());
  const kiosks = () => (book().kiosks = book().kiosks || {});

  // Kept orders created or played on `day`, newest first.
  const keptOrdersOf = (day, limit = 100) => book().ordersOfDay(day, { limit: 100000 })
    .filter((o) => KEPT.includes(o.status))
    .slice(0, limit);

  router.get('/orders/live', auth, (req, res) => {
    const day = req.query.play_date === undefined ? today() : String(req.query.play_date);
    if (!DAY.test(day)) return badRequest(res, 'Date attendue (AAAA-MM-JJ)');
    const limit = Math.max(1, Math.min(500, Number(req.query.limit) || 100));
    const orders = keptOrdersOf(day, limit).map((o) => ({
      ...book().orderView(o),
      resources_used: o.resources_used || [],
      seats: o.seats ?? null,
      leftToPay: o.leftToPay,
      leftToPayFormatted: P.formatMoney(o.leftToPay),
    }));
    res.json({ success: true, orders });
  });

  router.get('/resources/availability', auth, (req, res) => {
    const type = typeof req.query.type === 'string' && req.query.type !== '' ? req.query.type : null;
    const day = keptOrdersOf(today(), 100000);
    const resources = state.data.resources
      .filter((r) => !type || r.type === type)
      .map((r) => ({
        ...r,
        orders: day.filter((o) => (o.resources_used || []).some((u) => u.resource === r._id)).map((o) => book().orderSummary(o)),
      }));
    res.json({ success: true, resources });
  });

  router.get('/kiosk/advertisments/listing', auth, (req, res) => {
    res.json({ success: true, advertisments: state.data.advertisments || [] });
  });

  // A kiosk action on a known resource with a plain-object body; `act` answers or refuses.
  const kioskAction = (suffix, act) => router.post(`/kiosk/resources/:id/${suffix}`, auth, (req, res) => {
    const resource = state.data.resources.find((r) => r._id === req.params.id);
    if (!resource) return refuse(res, 'Ressource inconnue');
    const b = bodyOf(req, res);
    if (!b) return undefined;
    const refusal = act(resource, b);
    if (refusal) return refuse(res, refusal);
    return res.json({ success: true, kiosk: kiosks()[resource._id] });
  });

  const kioskOf = (resource) => (kiosks()[resource._id] = kiosks()[resource._id] || { order: null, message: null, advertisment: null });

  kioskAction('order-redirect', (resource, b) => {
    const id = b.orderId;
    if (typeof id !== 'string') return '"orderId" attendu (texte)';
    if (id !== '' && !book().order(id)) return 'Commande introuvable';
    kioskOf(resource).order = id === '' ? null : id;
    return null;
  });
  kioskAction('order-clear', (resource) => {
    Object.assign(kioskOf(resource), { order: null, message: null, advertisment: null });
    return null;
  });
  kioskAction('send-message', (resource, b) => {
    if (typeof b.message !== 'string') return '"message" attendu (texte)';
    kioskOf(resource).message = b.message;
    return null;
  });
  kioskAction('advertisments', (resource, b) => {
    const ad = b.advertisment;
    const listed = isPlainObject(ad) && (state.data.advertisments || []).find((a) => a._id === ad._id);
    if (!listed) return 'Publicité inconnue';
    kioskOf(resource).advertisment = listed._id;
    return null;
  });

  return router;
};

