'use strict';
// The rooms' schedule: each room opens at fixed Paris hours and is cut into slots of
// the room's duration. A slot's id names its room, day and start ("pirates-20261214-1430"),
// so it stays the same across restarts and can be read back without a table.
const { parisInstant, parisDay, parisMinutes } = require('./paris-time');

const pad2 = (n) => String(n).padStart(2, '0');
// Whether two periods ({start, end}, ISO texts) share a moment.
const overlaps = (a, b) => a.start < b.end && b.start < a.end;

class Schedule {
  constructor(data) {
    this.data = data;
    const config = data.schedule || {};
    this.defaults = { opens: 0, closes: 1440, tax_percent: 20, ...(config.default || {}) };
    this.roomConfig = config.rooms || {};
    this.generatedPrices = config.generated_room_prices || [];
  }

  room(id) {
    return this.data.rooms.find((r) => r._id === id) || null;
  }

  configOf(room) {
    const own = this.roomConfig[room._id] || {};
    const prices = own.prices || (room._id.startsWith('room_gen_') ? this.generatedPrices : []);
    return { ...this.defaults, ...own, prices };
  }

  // The price of one player of a category in a room (null when the room has none for it).
  priceOf(room, customerCategory) {
    return this.configOf(room).prices.find((p) => p.customer_category === customerCategory) || null;
  }

  slotId(room, day, minutes) {
    return `${room.reference}-${day.replace(/-/g, '')}-${pad2(Math.floor(minutes / 60))}${pad2(minutes % 60)}`;
  }

  makeSlot(room, day, minutes) {
    const start = parisInstant(day, minutes);
    const end = new Date(start.getTime() + room.duration * 60e3);
    const id = this.slotId(room, day, minutes);
    return {
      _id: id,
      slotId: id,
      room: room._id,
      date: day,
      starts_on: `${pad2(Math.floor(minutes / 60))}:${pad2(minutes % 60)}`,
      start: start.toISOString(),
      end: end.toISOString(),
      duration: room.duration,
      max_players: room.maximum_players,
      min_players: room.minimum_players,
    };
  }

  // Every slot of a room on a Paris day ("YYYY-MM-DD"), in time order.
  slotsOf(room, day) {
    const { opens, closes } = this.configOf(room);
    const slots = [];
    for (let m = opens; m + room.duration <= closes; m += room.duration) slots.push(this.makeSlot(room, day, m));
    return slots;
  }

  // The slot named by an id, or null when no room opens a slot at that time.
  slotById(id) {
    const match = /^(.+)-(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})$/.exec(String(id || ''));
    if (!match) return null;
    const room = this.data.rooms.find((r) => r.reference === match[1]);
    if (!room) return null;
    const day = `${match[2]}-${match[3]}-${match[4]}`;
    const minutes = Number(match[5]) * 60 + Number(match[6]);
    const { opens, closes } = this.configOf(room);
    if (minutes < opens || minutes + room.duration > closes || (minutes - opens) % room.duration !== 0) return null;
    return this.makeSlot(room, day, minutes);
  }

  // The slot of a room under way at an instant, or the one that starts `offset` slots later
  // (negative: earlier); crosses midnight into the neighbouring day when needed.
  slotAround(room, at, offset = 0) {
    const day = parisDay(at);
    const { opens } = this.configOf(room);
    const index = Math.floor((parisMinutes(at) - opens) / room.duration) + offset;
    // Wall-clock minutes of the day (past midnight on either side when the offset runs over): on the
    // days of 23 and 25 hours they are not that many minutes of elapsed time after midnight.
    const minutes = opens + index * room.duration;
    const instant = parisInstant(day, minutes);
    const slotDay = parisDay(instant);
    return this.slotById(this.slotId(room, slotDay, parisMinutes(instant)))
      || this.slotsOf(room, slotDay)[0] || null;
  }
}

module.exports = { Schedule, overlaps };
