'use strict';
// The attendance chart's share of the seed: a start time shared by four rooms today, so the
// timeline's rows come full and part full.

const { parisDay, parisMinutes } = require('../orders/paris-time');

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

module.exports = { seedPlanningViews };
