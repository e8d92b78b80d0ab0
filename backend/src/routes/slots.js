'use strict';
// The day's slots of a room as the booking screens read them: GET /pos/bookings/availability.
// Computed from the schedule and what the back-end holds: bookings make a slot "booked",
// closings and seeded rules disable it (with their reason codes) or make it private, and a
// slot already started is "SLOT_PAST_FAILED". The answer also carries the last slot of the day
// before and the first of the day after, as the real server does; the app keeps its own day.
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest } = require('../http-helpers');
const { parisDay, parisParts, parisInstant, shiftDay } = require('../orders/paris-time');

const pad2 = (n) => String(n).padStart(2, '0');

// "2026-03-29 00:00:00.000+0100", "...Z", an ISO text, or a bare "2026-03-29" (a Paris day).
const DATE = /^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,6}))?)?)?\s*(Z|[+-]\d{2}:?\d{2})?$/;

function dayOfQuery(text) {
  const m = DATE.exec(String(text || '').trim());
  if (!m) return null;
  const [, y, mo, d, h = '00', mi = '00', s = '00', frac = '0', zone] = m;
  if (Number(mo) < 1 || Number(mo) > 12 || Number(d) < 1 || Number(d) > 31) return null;
  if (!zone) return `${y}-${mo}-${d}`;
  let offset = 0;
  if (zone !== 'Z') {
    const sign = zone[0] === '-' ? -1 : 1;
    const digits = zone.slice(1).replace(':', '');
    offset = sign * (Number(digits.slice(0, 2)) * 60 + Number(digits.slice(2, 4)));
  }
  const ms = Number(`0.${frac}`) * 1000;
  const instant = Date.UTC(Number(y), Number(mo) - 1, Number(d), Number(h), Number(mi), Number(s), ms) - offset * 60e3;
  if (Number.isNaN(instant)) return null;
  return parisDay(new Date(instant));
}

// An instant as Paris wall-clock time with its offset: "2026-03-29T10:00:00+02:00".
function parisText(iso) {
  const date = new Date(iso);
  const p = parisParts(date);
  const shown = Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second);
  const offset = Math.round((shown - Math.floor(date.getTime() / 1000) * 1000) / 60e3);
  const sign = offset < 0 ? '-' : '+';
  const abs = Math.abs(offset);
  return `${p.year}-${pad2(p.month)}-${pad2(p.day)}T${pad2(p.hour)}:${pad2(p.minute)}:${pad2(p.second)}${sign}${pad2(Math.floor(abs / 60))}:${pad2(abs % 60)}`;
}

module.exports = function slotRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;

  function view(slot, room, { now, today, details }) {
    const b = book();
    const taken = b.bookings.filter((x) => x.slot === slot._id && x.status !== 'cancelled');
    const closing = b.closingOver(room._id, slot.start, slot.end);
    const rules = (state.data.slotRules || []).filter((r) => r.room === room._id
      && shiftDay(today, r.dayOffset) === slot.date && r.minutes === Number(slot.starts_on.slice(0, 2)) * 60 + Number(slot.starts_on.slice(3)));
    const codes = [];
    if (closing) codes.push('CLOSING_FOUND');
    for (const r of rules) if (r.disabled) codes.push(...r.details);
    if (new Date(slot.start).getTime() < now.getTime()) codes.push('SLOT_PAST_FAILED');
    const disabled = Boolean(closing) || rules.some((r) => r.disabled) || new Date(slot.start).getTime() < now.getTime();
    const teams = room.booking_groupby_method === 'teams';
    const maximumTeams = room.maximum_teams || 1;
    const nbTeams = Math.min(taken.length, maximumTeams);
    const playersTaken = taken.reduce((s, x) => s + (x.room_players || 0), 0);
    const maximumPlayers = room.maximum_players || 0;
    const booked = teams ? nbTeams >= maximumTeams : taken.length > 0;
    const out = {
      _id: slot._id,
      slotId: slot._id,
      roomId: room._id,
      start: parisText(slot.start),
      end: parisText(slot.end),
      duration: slot.duration,
      booking_groupby_method: teams ? 'teams' : 'players',
      booked,
      disabled,
      private: rules.some((r) => r.private),
      maximumPlayers,
      // One booking takes the room: a booked slot has no place left.
      remainingPlayers: booked ? 0 : Math.max(maximumPlayers - playersTaken, 0),
      nbTeams,
      maximumTeams,
      remainingTeams: Math.max(maximumTeams - nbTeams, 0),
    };
    if (details) out.disabledDetails = codes;
    return out;
  }

  router.get('/pos/bookings/availability', auth, (req, res) => {
    const day = dayOfQuery(req.query.date);
    if (!day) return badRequest(res, '"date" invalide');
    const details = String(req.query.slotDisabledDetails) === 'true';
    const now = book().now();
    const today = parisDay(now);
    // Opening hours are wall-clock times: the hour skipped when the clocks go forward has no slot.
    const dayOf = (room, d) => book().schedule.slotsOf(room, d).filter((s) => parisText(s.start).slice(11, 16) === s.starts_on);
    // Without "room" (the planning's departures): every room's slots of that Paris day.
    if (req.query.room === undefined) {
      const results = state.data.rooms.flatMap((room) => dayOf(room, day).map((s) => view(s, room, { now, today, details })));
      return res.json({ success: true, results });
    }
    const room = book().schedule.room(String(req.query.room || ''));
    if (!room) return badRequest(res, 'Salle inconnue');
    const slots = [...dayOf(room, shiftDay(day, -1)).slice(-1), ...dayOf(room, day), ...dayOf(room, shiftDay(day, 1)).slice(0, 1)];
    return res.json({ success: true, results: slots.map((s) => view(s, room, { now, today, details })) });
  });

  return router;
};

module.exports.dayOfQuery = dayOfQuery;
module.exports.parisText = parisText;
module.exports.parisInstant = parisInstant;
