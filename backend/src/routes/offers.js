'use strict';
// Rooms sold by offers: their flows (time windows of a day with the places left) and the offers
// of a flow (tickets of one customer category, priced by the server from the offer's default price
// and how full the flow is). Offers are ticket products of the catalogue ("offer_room" set), so the
// order lines route records them like any product. The flows and the offers' pricing are in
// src/offers/model.js.
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest, bodyOf } = require('../http-helpers');
const { shiftDay } = require('../orders/paris-time');
const { FLOW_PLANS, flowRecord } = require('../offers/model');

const DAY_RE = /^(\d{4})-(\d{2})-(\d{2})$/;

function roomIdsOf(value) {
  if (Array.isArray(value)) return value.map(String);
  if (typeof value === 'string') return value.split(',').map((s) => s.trim()).filter(Boolean);
  return [];
}

function validDay(text) {
  const m = DAY_RE.exec(String(text || ''));
  if (!m) return false;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
  return d.toISOString().slice(0, 10) === text;
}

function offerRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const data = () => state.data;

  router.get('/rooms/offers', auth, (req, res) => {
    const rooms = roomIdsOf(req.query.rooms);
    const offers = data().products
      .filter((p) => p.offer_room && rooms.includes(p.offer_room))
      .map((p) => ({
        _id: p._id, name: p.name, ...(p.icon ? { icon: p.icon } : {}), tags: p.tags || [],
        default_price_amount_charged: p.default_price_amount_charged, customer_category: p.customer_category,
        room: p.offer_room, ticket_has_slot: p.ticket_has_slot === true,
      }));
    res.json({ success: true, offers });
  });

  router.post('/rooms/flows', auth, (req, res) => {
    const b = bodyOf(req, res, { required: true });
    if (!b) return undefined;
    if (!validDay(b.start) || !validDay(b.end) || b.end < b.start) return badRequest(res, 'Dates "start" et "end" attendues (yyyy-MM-dd)');
    const rooms = roomIdsOf(b.rooms).map((id) => data().rooms.find((r) => r._id === id)).filter((r) => r && FLOW_PLANS[r._id]);
    const flows = [];
    for (let day = b.start, n = 0; day <= b.end && n < 62; day = shiftDay(day, 1), n++) {
      for (const room of rooms) {
        const plan = FLOW_PLANS[room._id];
        for (const minutes of plan.starts) {
          const flow = flowRecord(state.orderBook, room, plan, day, minutes);
          if (b.onlyAvailableFlow === true && !(flow.cache && flow.cache.isAvailable)) continue;
          flows.push(flow);
        }
      }
    }
    return res.json({ success: true, flows });
  });

  return router;
}

module.exports = offerRoutes;
