'use strict';
// The planning's own requests: POST /planning/json, the calendar of one Paris day (free slots,
// bookings and closings of every shown room, with the markers the tiles read), and GET
// /bookings/listing-cards-pdf, the printable listing of the day's booking cards. What the planning
// shows of the demo is seeded in src/seed/planning.js.
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest, bodyOf } = require('../http-helpers');
const { sendPdf } = require('../pdf');
const { parisDay, shiftDay } = require('../orders/paris-time');
const { dayOfQuery, parisText } = require('./slots');
const P = require('../orders/pricing');
const { overlaps } = require('../orders/schedule');

const pad2 = (n) => String(n).padStart(2, '0');
// A Paris wall-clock text without zone, as the calendar reads its events: "2026-12-15T10:00:00".
const wallClock = (iso) => parisText(iso).slice(0, 19);
// Minutes since midnight as the calendar's bounds: day count, ".", "HH:mm:ss".
const bound = (minutes) => `${Math.floor(minutes / 1440)}.${pad2(Math.floor((minutes % 1440) / 60))}:${pad2(minutes % 60)}:00`;

// Ids of a list parameter (one value or repeated); null when the key is absent.
function idList(value) {
  if (value === undefined || value === null) return null;
  return [].concat(value).map((x) => String(x));
}

module.exports = function planningRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;

  // The rooms a request shows, in catalogue order: an empty list filters nothing, a list of ids keeps
  // those ([""] keeps none).
  function shownRooms({ premises, rooms }) {
    return state.data.rooms
      .filter((r) => !premises || premises.length === 0 || premises.includes(r.premise))
      .filter((r) => !rooms || rooms.length === 0 || rooms.includes(r._id));
  }

  function slotRecord(slot, room) {
    return { _id: slot._id, room: room._id, private: !room.shared_slots, maximum_players: room.maximum_players || 0, start: slot.start, end: slot.end };
  }

  function iconsOf(view) {
    const icons = [];
    for (const a of view.room_attributes || []) {
      const value = state.data.attributeValues.find((v) => v._id === a.value);
      if (value && value.fa_icon) icons.push({ type: 'attribute', icon: value.fa_icon, color: value.fa_icon_color || null });
    }
    for (const l of (view.order && view.order.lines) || []) {
      const product = state.data.products.find((p) => p._id === l.product);
      if (product && product.fa_icon) icons.push({ type: 'product', icon: product.fa_icon, color: product.fa_icon_color || null });
    }
    return icons;
  }

  function bookingIconsOf(view, order) {
    const icons = [];
    if (order && order.status === 'on-hold') icons.push('ICON_ONHOLD');
    if (view.observations || (order && (order.observations || order.public_observations))) icons.push('ICON_COMMENT');
    if (order && order.lines.some((l) => l.coupon || l.gift_voucher)) icons.push('VOUCHER_USED');
    return icons;
  }

  function bookedEvent(bookings, slot, room, now) {
    const first = bookings[0];
    const views = bookings.map((b) => book().bookingView(b));
    const orders = bookings.map((b) => book().order(b.order)).filter(Boolean);
    const owing = orders.some((o) => o.leftToPay > 0);
    const started = new Date(slot.start) <= now;
    const classes = ['booked-event'];
    if (orders.length) classes.push('order-status');
    if (owing) classes.push('unpaid-event');
    if (new Date(slot.end) <= now) classes.push('played-event');
    if (started && owing) classes.push('warning-event');
    const players = bookings.reduce((s, b) => s + (b.room_players || 0), 0);
    const customer = (views[0].customer && views[0].customer.user && views[0].customer.user.name && views[0].customer.user.name.full) || 'SYSTEM';
    const title = room.shared_slots ? `GROUPS ${bookings.length} · ${players}/${room.maximum_players} ICONS` : `ICONS ${customer} GROUPS`;
    return {
      title,
      className: classes.join(' '),
      start: wallClock(slot.start),
      end: wallClock(slot.end),
      roomId: room._id,
      booking: views[0],
      slot: slotRecord(slot, room),
      eventIcons: views.flatMap((v) => iconsOf(v)),
      bookingIcons: bookingIconsOf(views[0], book().order(first.order)),
      nbPlayers: players,
    };
  }

  function dayEvents(day, rooms, { details }) {
    const b = book();
    const now = b.now();
    const events = [];
    for (const room of rooms) {
      const slots = b.schedule.slotsOf(room, day);
      const closings = b.closings.filter((c) => c.status !== 'cancelled' && c.rooms.includes(room._id)
        && slots.length && overlaps(c, { start: slots[0].start, end: slots[slots.length - 1].end }));
      for (const c of closings) {
        events.push({
          title: 'Fermé',
          className: 'closing-event',
          start: wallClock(c.start),
          end: wallClock(c.end),
          roomId: room._id,
          booking: { _id: c._id, type: 'closing', observations: c.observations || '', order: null },
        });
      }
      for (const slot of slots) {
        if (closings.some((c) => overlaps(c, slot))) continue;
        const taken = b.bookings.filter((x) => x.slot === slot._id && x.status !== 'cancelled');
        if (taken.length && !room.shared_slots) {
          for (const one of taken) events.push(bookedEvent([one], slot, room, now));
          continue;
        }
        if (taken.length) {
          events.push(bookedEvent(taken, slot, room, now));
          continue;
        }
        const rules = (state.data.slotRules || []).filter((r) => r.room === room._id && shiftDay(parisDay(now), r.dayOffset) === day
          && r.minutes === Number(slot.starts_on.slice(0, 2)) * 60 + Number(slot.starts_on.slice(3)));
        const classes = ['empty-event'];
        const codes = [];
        if (new Date(slot.start) < now) { classes.push('unavailable-booking-delay'); codes.push('SLOT_PAST_FAILED'); }
        if (rules.some((r) => r.disabled)) { classes.push('unavailable-resources'); for (const r of rules) codes.push(...(r.details || [])); }
        const event = {
          title: `ICONS ${slot.starts_on} GROUPS`,
          className: classes.join(' '),
          start: wallClock(slot.start),
          end: wallClock(slot.end),
          roomId: room._id,
          slot: slotRecord(slot, room),
          nbPlayers: 0,
        };
        if (details) event.disabledDetails = codes;
        events.push(event);
      }
    }
    return events;
  }

  router.post('/planning/json', auth, (req, res) => {
    const body = bodyOf(req, res);
    if (!body) return undefined;
    const day = dayOfQuery(body.start);
    if (!day) return badRequest(res, '"start" invalide');
    const rooms = shownRooms({ premises: idList(body.premises), rooms: idList(body.rooms) });
    const details = body.slotDisabledDetails === true || body.slotDisabledDetails === 'true';
    const events = dayEvents(day, rooms, { details });
    // The opening hours behind every room: drawn by the web planning, never by the till.
    events.unshift({ title: '', rendering: 'background', className: 'empty-event opening-hours', start: `${day}T00:00:00`, end: `${day}T23:59:59`, roomId: rooms.length ? rooms[0]._id : '' });
    const hours = rooms.map((r) => book().schedule.configOf(r));
    const opens = hours.length ? Math.min(...hours.map((h) => h.opens)) : 8 * 60;
    const closes = hours.length ? Math.max(...hours.map((h) => h.closes)) : 24 * 60;
    return res.json({ success: true, eventsData: events, minTime: bound(opens), maxTime: bound(closes) });
  });

  router.get('/bookings/listing-cards-pdf', auth, async (req, res, next) => {
    try {
      const list = (v) => [].concat(v ?? []).filter((x) => typeof x === 'string' && x !== '');
      const dayOf = (v) => (typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v) ? v : null);
      const start = dayOf(req.query.start);
      const end = dayOf(req.query.end);
      if (!start || !end) return badRequest(res, '"start" et "end" attendus (yyyy-MM-dd)');
      const bookings = book().bookingsBetween(start, end, { premises: list(req.query.premises), rooms: list(req.query.rooms) })
        .map((b) => book().bookingView(b));
      const lines = bookings.map((b) => {
        const name = (b.customer && b.customer.user && b.customer.user.name && b.customer.user.name.full) || 'SYSTEM';
        const left = b.real_orders_payments ? b.real_orders_payments.leftToPay : 0;
        return `${parisText(b.start).slice(11, 16)}  ${b.room.name || b.room}  ${b.room_players} j.  ${name}${left > 0 ? `  reste ${P.formatMoney(left)}` : ''}`;
      });
      return await sendPdf(res, [{ title: 'Réservations', subtitle: start === end ? start : `${start} – ${end}`, lines: lines.length ? lines : ['Aucune réservation'] }],
        { title: 'Réservations', fileName: `reservations-${start}.pdf` });
    } catch (err) {
      return next(err);
    }
  });

  return router;
};

