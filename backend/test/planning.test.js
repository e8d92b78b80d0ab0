'use strict';
// The planning's day (POST /planning/json): events per shown room with their markers, the room
// filter, the hours, the background event; the shared laser slot and the default players of a
// booking; the listing's linked amounts and its PDF.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, now, nowMs } = require('../test-support/server-process');
const { loadSeed } = require('../src/seed');
const { OrderBook } = require('../src/orders/model');
const { seedMoment } = require('../src/orders/paris-time');

const CODES = { claire: '123456' };

describe('bookings of the model', () => {
  const fresh = () => new OrderBook(loadSeed(), { now: () => new Date('2030-07-01T08:00:00Z') });

  test('a booking without players takes the room defaults; a whole number books the first category', () => {
    const cases = [
      [{}, 'room_laser', [['cc_adult', 4], ['cc_child', 4]]],
      [{ players: 5 }, 'room_pirates', [['cc_adult', 5]]],
      [{ players: [{ _id: 'cc_adult', value: 4 }] }, 'room_pirates', [['cc_adult', 4]]],
    ];
    for (const [extra, roomId, expected] of cases) {
      const book = fresh();
      const room = book.schedule.room(roomId);
      const slot = book.schedule.slotsOf(room, '2030-07-02')[0];
      const order = book.createOrder({});
      book.saveBooking({ order: order._id, room: roomId, slot: slot._id, mode: 'validate', ...extra });
      const saved = book.bookingsOf(order)[0];
      assert.deepEqual(saved.players_category_counts.map((p) => [p.customer_category, p.players]), expected, JSON.stringify(extra));
    }
  });

  test('a laser slot takes teams up to its players; any other slot one booking', () => {
    const book = fresh();
    const laser = book.schedule.slotsOf(book.schedule.room('room_laser'), '2030-07-02')[0];
    const save = (room, slot, players) => book.saveBooking({ order: book.createOrder({})._id, room, slot, players: [{ _id: 'cc_adult', value: players }] });
    save('room_laser', laser._id, 10);
    save('room_laser', laser._id, 6);
    assert.throws(() => save('room_laser', laser._id, 5), /places/);
    save('room_laser', laser._id, 4);
    const pirates = book.schedule.slotsOf(book.schedule.room('room_pirates'), '2030-07-02')[0];
    save('room_pirates', pirates._id, 4);
    assert.throws(() => save('room_pirates', pirates._id, 4), /déjà réservé/);
  });

  test("the listing's amount left counts the linked orders", () => {
    const book = fresh();
    const main = book.createOrder({});
    const slot = book.schedule.slotsOf(book.schedule.room('room_pirates'), '2030-07-02')[0];
    book.saveBooking({ order: main._id, room: 'room_pirates', slot: slot._id, players: [{ _id: 'cc_adult', value: 4 }] });
    const alone = book.bookingView(book.bookingsOf(main)[0]).real_orders_payments.leftToPay;
    assert.equal(alone, main.leftToPay);
    const sub = book.createSubOrder(main._id, {});
    book.addLines(sub._id, [{ product: 'prd_pizza', price: 'prc_pizza_large', quantity: 1 }]);
    const linked = book.bookingView(book.bookingsOf(main)[0]).real_orders_payments;
    assert.ok(sub.amount_charged > 0);
    assert.equal(linked.leftToPay, main.leftToPay + sub.amount_charged);
  });
});

describe('planning routes', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, { body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' } });
  const planning = async (body) => api('POST', '/planning/json', body);
  const paris = (date) => new Intl.DateTimeFormat('en-CA', { timeZone: 'Europe/Paris' }).format(date);

  before(async () => { srv = await startServer(['--test-routes']); });
  beforeEach(async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('a day of every room: one background event, events per room in room order, hours from the rooms', async () => {
    const day = paris(new Date(nowMs() + 86400e3 * 3));
    for (const start of [`${day} 00:00:00.000`, day]) {
      const answer = (await planning({ start, end: start, premises: [], rooms: [], slotDisabledDetails: true })).json;
      assert.equal(answer.success, true);
      const background = answer.eventsData.filter((e) => e.rendering === 'background');
      assert.equal(background.length, 1);
      const shown = answer.eventsData.filter((e) => e.rendering !== 'background');
      const rooms = [...new Set(shown.map((e) => e.roomId))];
      assert.deepEqual(rooms.slice(0, 6), ['room_pirates', 'room_bank', 'room_lab', 'room_vr', 'room_quiz', 'room_laser']);
      assert.ok(shown.every((e) => /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$/.test(e.start) && e.start.startsWith(day)), 'wall-clock starts of that day');
      assert.equal(answer.minTime, '0.00:00:00');
      assert.equal(answer.maxTime, '1.00:00:00');
      const empty = shown.find((e) => e.className === 'empty-event');
      assert.deepEqual(empty.disabledDetails, []);
      assert.ok(!('bookingIcons' in empty));
      assert.match(empty.title, /ICONS .* GROUPS/);
    }
    const laserOnly = (await planning({ start: `${day} 00:00:00.000`, end: `${day} 00:00:00.000`, rooms: ['room_laser'] })).json;
    assert.equal(laserOnly.minTime, '0.10:00:00');
    assert.equal(laserOnly.maxTime, '0.22:00:00');
    assert.ok(laserOnly.eventsData.filter((e) => e.rendering !== 'background').every((e) => e.slot.private === false && !('disabledDetails' in e)));
  });

  test('room and premise filters; [""] shows no room; a bad date is a 400', async () => {
    const day = paris(now());
    const roomsOf = async (body) => [...new Set((await planning({ start: day, end: day, ...body })).json.eventsData.filter((e) => e.rendering !== 'background').map((e) => e.roomId))];
    assert.deepEqual(await roomsOf({ rooms: [''] }), []);
    assert.deepEqual(await roomsOf({ premises: ['prem_annex'] }), ['room_laser']);
    assert.deepEqual(await roomsOf({ premises: ['prem_main'], rooms: ['room_bank', 'room_laser'] }), ['room_bank']);
    for (const bad of ['demain', '2026-13-01', undefined]) assert.equal((await planning({ start: bad })).status, 400, String(bad));
  });

  test("today's seeded events: bookings with their markers, the shared laser slot, the closing", async () => {
    const start = now();
    const all = [];
    for (const offset of [0, 1]) {
      const day = paris(new Date(start.getTime() + offset * 86400e3));
      all.push(...(await planning({ start: `${day} 00:00:00.000`, end: `${day} 00:00:00.000`, slotDisabledDetails: true })).json.eventsData);
    }
    const booked = all.filter((e) => e.className.includes('booked-event'));
    assert.ok(booked.length >= 5);
    for (const e of booked) {
      assert.ok(e.className.includes('order-status'), e.className);
      assert.ok(Array.isArray(e.bookingIcons));
      assert.equal(typeof e.nbPlayers, 'number');
      assert.equal(typeof e.slot.private, 'boolean');
    }
    assert.ok(booked.some((e) => e.className.includes('unpaid-event')));
    // Before dawn the seeded day lies ahead (its moment is 05:10 Paris): nothing is played yet.
    if (seedMoment(start) <= start) assert.ok(booked.some((e) => e.className.includes('played-event')));
    const laser = booked.find((e) => e.roomId === 'room_laser' && e.nbPlayers === 10);
    assert.ok(laser, 'two teams of 6 and 4 on a coming laser slot');
    assert.equal(laser.slot.private, false);
    assert.equal(laser.slot.maximum_players, 20);
    const teams = (await api('GET', `/slots/${laser.slot._id}/bookings`)).json.bookings;
    assert.deepEqual(teams.map((b) => b.room_players), [6, 4]);
    const nfc = booked.find((e) => e.booking.is_nfc_ready);
    assert.deepEqual(nfc.booking.game_master, ['acc_claire', 'acc_hugo', 'acc_nobody']);
    assert.ok(nfc.eventIcons.some((i) => i.icon === 'fas fa-hourglass'));
    const closing = all.find((e) => e.className === 'closing-event');
    assert.equal(closing.booking.order, null);
    assert.match(closing.booking.observations, /&amp;.*&eacute;.*&#8211;/);
    const delayed = all.find((e) => e.className.includes('unavailable-booking-delay'));
    assert.ok(delayed.disabledDetails.includes('SLOT_PAST_FAILED'));
    const resources = all.find((e) => e.className.includes('unavailable-resources'));
    assert.ok(resources.disabledDetails.includes('ROOM_MAINTENANCE'));
  });

  test('a closed slot is reopened by its closing id and shows free again', async () => {
    const day = paris(new Date(nowMs() + 86400e3 * 4));
    const events = async () => (await planning({ start: day, end: day, rooms: ['room_quiz'] })).json.eventsData.filter((e) => e.rendering !== 'background');
    const free = (await events())[3];
    const closed = (await api('POST', '/bookings/closing-json', { rooms: ['room_quiz'], start: `${free.start}`, end: `${free.end}`, observations: 'x' })).json;
    assert.equal(closed.success, true);
    const closing = (await events()).find((e) => e.className === 'closing-event');
    assert.equal(closing.booking._id, closed.booking._id);
    assert.deepEqual([closing.start, closing.end], [free.start, free.end], 'bounds without zone are Paris wall-clock times');
    const wall = (await api('POST', '/bookings/closing-json', { rooms: ['room_quiz'], start: `${day} 22:00:00.000`, end: `${day} 22:45:00.000`, observations: '' })).json;
    assert.equal(wall.success, true);
    const closings = (await events()).filter((e) => e.className === 'closing-event').map((e) => [e.start, e.end]);
    assert.deepEqual(closings.at(-1), [`${day}T22:00:00`, `${day}T22:45:00`]);
    assert.equal((await api('POST', `/bookings/${closing.booking._id}/closing-remove-json`, {})).json.success, true);
    assert.ok(!(await events()).some((e) => e.className === 'closing-event' && e.start === free.start));
  });

  test('the listing of booking cards is a PDF; without days it is a 400', async () => {
    const day = paris(now());
    const pdf = await api('GET', `/bookings/listing-cards-pdf?start=${day}&end=${day}&premises=prem_main&rooms=room_pirates`);
    assert.equal(pdf.status, 200);
    assert.match(pdf.type, /application\/pdf/);
    assert.ok(pdf.text.startsWith('%PDF'));
    assert.equal((await api('GET', '/bookings/listing-cards-pdf')).status, 400);
  });
});
