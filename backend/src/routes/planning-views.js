'use strict';
// What the planning's attendance chart reads: POST /statistics/attendance, the Paris day of "start"
// as one entry per distinct slot start over every room (the places of the slots starting then,
// closed slots left out, and the players booked on them). The seed here gives the timeline a start
// time shared by four rooms today, so its rows come full and part full.
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest, isPlainObject } = require('../http-helpers');
const { parisDay, parisMinutes } = require('../orders/paris-time');
const { dayOfQuery } = require('./slots');

// Four rooms whose slots all start on the hours that are multiples of three: a booking each, on one
// order, at the first such hour still to come today (the last one of the day once they have all passed).
function seedPlanningViews(book, now) {
  const rooms = ['room_bank', 'room_vr', 'room_quiz', 'room_pirates'].map((id) => book.schedule.room(id)).filter(Boolean);
  if (rooms.length === 0) return;
  const day = parisDay(now);
  const hours = [9, 12, 15, 18, 21];
  const hour = hours.find((h) => h * 60 >= parisMinutes(now) + 60) || hours[hours.length - 1];
  // One order holds them all, so the seed's order count never depends on the hour.
  const order = book.createOrder({ serial: 'VIRTUALDEVICE', account: 'acc_claire', customer: null });
  for (const room of rooms) {
    const slot = book.schedule.slotsOf(room, day).find((s) => s.starts_on === `${String(hour).padStart(2, '0')}:00`);
    if (!slot || book.bookings.some((b) => b.status !== 'cancelled' && b.slot === slot._id)) continue;
    book.saveBooking({ order: order._id, room: room._id, slot: slot._id, players: [{ _id: 'cc_adult', value: Math.max(room.minimum_players || 1, 2) }] });
  }
}

module.exports = function planningViewRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;

  router.post('/statistics/attendance', auth, (req, res) => {
    const body = req.body === undefined ? {} : req.body;
    if (!isPlainObject(body)) return badRequest(res, 'Corps JSON attendu');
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

module.exports.seedPlanningViews = seedPlanningViews;
