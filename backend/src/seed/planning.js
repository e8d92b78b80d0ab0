'use strict';
// The planning's share of the seed: a shared laser slot with two teams, a booking ready for its NFC
// tags with game masters, a slot-duration option, and a closing whose note holds character references.

const { parisDay, shiftDay } = require('../orders/paris-time');
const { overlaps } = require('../orders/schedule');

// The catalogue's part: laser slots are shared by several teams, the others belong to one booking;
// a room option tells a slot's duration.
function seedPlanning(data) {
  const laser = data.rooms.find((r) => r._id === 'room_laser');
  if (laser) laser.shared_slots = true;
  data.attributes.push({ _id: 'attr_slot_duration', name: 'Durée', room: 'room_pirates', type: 'field-slot-duration', display: 'radio', multiple_allowed: false, required: false, weight: 9 });
  data.attributeValues.push(
    { _id: 'av_duration_60', attribute: 'attr_slot_duration', name: '60 min', room: 'room_pirates', is_default: false },
    { _id: 'av_duration_90', attribute: 'attr_slot_duration', name: '90 min', room: 'room_pirates', is_default: false, fa_icon: 'fas fa-hourglass', fa_icon_color: '#0ea5e9' },
  );
}

// The orders' part, around the seed's moment: two teams on a coming laser slot (10 players of 20),
// a coming pirates booking ready for its NFC tags with two game masters and a 90-minute option (its
// customer has more tags than a booking card's row shows at once), and a closing of the bank room
// later today.
function seedPlanningOrders(book, now) {
  const room = (id) => book.schedule.room(id);
  const laser = room('room_laser');
  if (laser) {
    // The next laser slot at least two hours ahead that no other seed booked (the annex opens
    // 10:00-22:00; tomorrow's when today's are over or taken), so that it holds these two teams alone.
    const soon = now.getTime() + 2 * 3600e3;
    const taken = (s) => book.bookings.some((b) => b.slot === s._id && b.status !== 'cancelled');
    const today = parisDay(now);
    const slot = [today, shiftDay(today, 1)]
      .flatMap((day) => book.schedule.slotsOf(laser, day))
      .find((s) => new Date(s.start).getTime() >= soon && !taken(s));
    for (const [customerId, players] of slot ? [['cus_bruno', 6], ['cus_chloe', 4]] : []) {
      const customer = book.customers.find((c) => c._id === customerId) || null;
      const order = book.createOrder({ serial: 'VIRTUALDEVICE', account: 'acc_claire', customer });
      book.saveBooking({ order: order._id, room: 'room_laser', slot: slot._id, players: [{ _id: 'cc_adult', value: players }] });
    }
  }
  const pirates = room('room_pirates');
  if (pirates) {
    const slot = book.schedule.slotAround(pirates, now, 6);
    const order = book.createOrder({ serial: 'VIRTUALDEVICE', account: 'acc_claire', customer: book.customers.find((c) => c._id === 'cus_alice') || null });
    const booking = book.saveBooking({ order: order._id, room: 'room_pirates', slot: slot._id, players: [{ _id: 'cc_adult', value: 5 }], room_attributes: { attr_slot_duration: 'av_duration_90' } });
    const saved = book.bookings.find((b) => b._id === (booking && booking._id)) || book.bookingsOf(order).slice(-1)[0];
    if (saved) { saved.is_nfc_ready = true; saved.game_master = ['acc_claire', 'acc_hugo', 'acc_nobody']; }
  }
  const bank = room('room_bank');
  if (bank) {
    const slot = book.schedule.slotAround(bank, now, 5);
    if (!book.bookings.some((b) => b.status !== 'cancelled' && b.room === 'room_bank' && overlaps(b, slot))) {
      book.closeRooms({ rooms: ['room_bank'], start: slot.start, end: slot.end, observations: 'Maintenance &amp; nettoyage &eacute;clairage &#8211; d&#233;cor' });
    }
  }
}

module.exports = { seedPlanning, seedPlanningOrders };
