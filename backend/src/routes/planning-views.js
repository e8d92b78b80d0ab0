'use strict';
// What the planning's attendance chart reads: POST /statistics/attendance, the Paris day of "start"
// as one entry per distinct slot start over every room (the places of the slots starting then,
// closed slots left out, and the players booked on them). Its seed is src/seed/planning-views.js.
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest, bodyOf } = require('../http-helpers');
const { dayOfQuery } = require('./slots');

module.exports = function planningViewRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;

  router.post('/statistics/attendance', auth, (req, res) => {
    const body = bodyOf(req, res);
    if (!body) return undefined;
    const day = dayOfQuery(body.start);
    if (!day) return badRequest(res, '"start" invalide');
    const byStart = new Map();
    for (const room of state.data.rooms) {
      for (const slot of book().schedule.slotsOf(room, day)) {
        if (book().closingOver(room._id, slot.start, slot.end)) continue;
        const entry = byStart.get(slot.start) || { start: slot.start, maxPlayers: 0, nbPlayers: 0 };
        entry.maxPlayers += room.maximum_players || 0;
        entry.nbPlayers += book().bookings
          .filter((b) => b.status !== 'cancelled' && b.slot === slot._id)
          .reduce((sum, b) => sum + (b.room_players || 0), 0);
        byStart.set(slot.start, entry);
      }
    }
    const datas = [...byStart.values()].sort((a, b) => (a.start < b.start ? -1 : a.start > b.start ? 1 : 0));
    const maxPeriodPlayers = datas.reduce((max, e) => Math.max(max, e.maxPlayers), 0);
    return res.json({ success: true, datas, maxPeriodPlayers });
  });

  return router;
};

