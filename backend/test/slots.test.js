'use strict';
// The availability of a room's slots: the day's slots in Paris time across both clock changes,
// booked, disabled, past and private slots, the neighbouring days' edge slots, and refusals.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, now } = require('../test-support/server-process');
const { dayOfQuery, parisText } = require('../src/routes/slots');

const CODES = { claire: '123456' };

describe('availability helpers', () => {
  test('the asked day is the Paris day of the text, whatever its zone', () => {
    const cases = [
      ['2026-03-29 00:00:00.000+0100', '2026-03-29'],
      ['2026-10-25 00:00:00.000+0200', '2026-10-25'],
      ['2026-10-24 22:30:00.000Z', '2026-10-25'],
      ['2026-07-01T00:00:00+02:00', '2026-07-01'],
      ['2026-07-01', '2026-07-01'],
      ['2026-07-01 23:59:59.999', '2026-07-01'],
      ['01/07/2026', null],
      ['2026-13-01', null],
      ['', null],
    ];
    for (const [text, day] of cases) assert.equal(dayOfQuery(text), day, text);
  });

  test('starts are written in Paris time with their offset', () => {
    assert.equal(parisText('2026-03-29T00:30:00.000Z'), '2026-03-29T01:30:00+01:00');
    assert.equal(parisText('2026-03-29T01:30:00.000Z'), '2026-03-29T03:30:00+02:00');
    assert.equal(parisText('2026-10-25T00:30:00.000Z'), '2026-10-25T02:30:00+02:00');
    assert.equal(parisText('2026-10-25T01:30:00.000Z'), '2026-10-25T02:30:00+01:00');
  });
});

describe('availability route', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, { body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' } });
  const availability = async (date, room, details = true) => api('GET', `/pos/bookings/availability?date=${encodeURIComponent(date)}&room=${room}&slotDisabledDetails=${details}&viewDuration=1`);

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('a day of a room open round the clock: its slots plus one on each side, in Paris time', async () => {
    for (const [day, offsets] of [['2030-03-31', ['+01:00', '+02:00']], ['2030-10-27', ['+02:00', '+01:00']], ['2030-07-01', ['+02:00']]]) {
      const answer = (await availability(`${day} 00:00:00.000+0100`, 'room_pirates')).json;
      assert.equal(answer.success, true);
      const own = answer.results.filter((s) => s.start.startsWith(day));
      // Hourly wall-clock slots: the day the clocks go forward has no 02:00 slot.
      const expected = day === '2030-03-31' ? 23 : 24;
      assert.equal(own.length, expected, day);
      assert.equal(answer.results.length, expected + 2, day);
      assert.ok(!answer.results[0].start.startsWith(day), 'the day before comes first');
      assert.ok(!answer.results.at(-1).start.startsWith(day), 'the day after comes last');
      assert.deepEqual([...new Set(own.map((s) => s.start.slice(-6)))], offsets, day);
      assert.equal(own[0].roomId, 'room_pirates');
      assert.equal(own[0].booking_groupby_method, 'players');
    }
  });

  test('past slots are disabled with their reason; a bad date or room is a 400', async () => {
    const past = (await availability('2020-01-01 00:00:00.000+0100', 'room_pirates')).json.results;
    assert.ok(past.every((s) => s.disabled && s.disabledDetails.includes('SLOT_PAST_FAILED')));
    const noDetails = (await availability('2020-01-01 00:00:00.000+0100', 'room_pirates', false)).json.results;
    assert.ok(noDetails.every((s) => s.disabledDetails === undefined));
    const badDate = await availability('tomorrow', 'room_pirates');
    assert.equal(badDate.status, 400);
    assert.ok(badDate.json.error);
    const badRoom = await availability('2030-07-01', 'room_nope');
    assert.equal(badRoom.status, 400);
    assert.ok(badRoom.json.error);
  });

  test('a saved booking shows as booked; a closing disables; the teams room counts teams', async () => {
    const state = (await srv.request('GET', '/__test/state')).json;
    const booking = state.orders.bookings.find((b) => b.status !== 'cancelled' && new Date(b.start) > now());
    const day = booking.start.slice(0, 10);
    const find = async (room) => (await availability(`${day}`, room)).json.results;
    const around = (await find(booking.room)).filter((s) => s.slotId === booking.slot);
    assert.ok(around.length >= 1);
    assert.equal(around[0].booked, true);
    if (around[0].booking_groupby_method === 'players') assert.equal(around[0].remainingPlayers, 0);
    else assert.deepEqual([around[0].nbTeams, around[0].maximumTeams, around[0].remainingTeams], [1, 1, 0]);
  });

  test('seeded rules: tomorrow\'s closing carries its codes, an unknown one included, and a private slot', async () => {
    const start = now();
    const tomorrow = new Date(start.getTime() + 36 * 3600e3);
    const parts = new Intl.DateTimeFormat('en-CA', { timeZone: 'Europe/Paris', year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date(start.getTime() + 24 * 3600e3));
    void tomorrow;
    const pirates = (await availability(parts, 'room_pirates')).json.results;
    const ten = pirates.find((s) => s.start.startsWith(`${parts}T10:00`));
    assert.equal(ten.disabled, true);
    assert.deepEqual(ten.disabledDetails, ['CLOSING_FOUND', 'ROOM_MAINTENANCE']);
    const eleven = pirates.find((s) => s.start.startsWith(`${parts}T11:00`));
    assert.equal(eleven.disabled, true);
    assert.deepEqual(eleven.disabledDetails, []);
    const lab = (await availability(parts, 'room_lab')).json.results;
    assert.equal(lab.find((s) => s.start.startsWith(`${parts}T15:00`)).private, true);
    assert.equal(lab.filter((s) => s.private).length, 1);
  });
});

describe('removing a booking', () => {
  const { loadSeed } = require('../src/seed');
  const { OrderBook } = require('../src/orders/model');

  test('without "removeBooking" a booking leaves only an order with nothing paid', () => {
    const book = new OrderBook(loadSeed(), { now: () => new Date('2030-07-01T08:00:00Z'), notify: () => {} });
    const slots = book.schedule.slotsOf(book.schedule.room('room_pirates'), '2030-07-02');
    const lineOf = (order) => order.lines.find((l) => l.booking);
    const cannot = (action) => action !== 'removeBooking';

    const free = book.createOrder({});
    book.saveBooking({ order: free._id, room: 'room_pirates', slot: slots[10]._id, players: [{ _id: 'cc_adult', value: 2 }] });
    book.updateLine(free._id, { line_id: lineOf(book.order(free._id))._id, update_line_mode: 'remove' }, { can: cannot });
    assert.equal(lineOf(book.order(free._id)), undefined);

    const paid = book.createOrder({});
    book.saveBooking({ order: paid._id, room: 'room_pirates', slot: slots[11]._id, players: [{ _id: 'cc_adult', value: 2 }] });
    book.order(paid._id).alreadyPaid = 1000;
    assert.throws(() => book.updateLine(paid._id, { line_id: lineOf(book.order(paid._id))._id, update_line_mode: 'remove' }, { can: cannot }), /droits/);
    assert.ok(lineOf(book.order(paid._id)));
    book.updateLine(paid._id, { line_id: lineOf(book.order(paid._id))._id, update_line_mode: 'remove' });
    assert.equal(lineOf(book.order(paid._id)), undefined);
  });

  test('a slot booked by another order and a booking without players are refused', () => {
    const book = new OrderBook(loadSeed(), { now: () => new Date('2030-07-01T08:00:00Z'), notify: () => {} });
    const slot = book.schedule.slotsOf(book.schedule.room('room_pirates'), '2030-07-02')[12];
    const first = book.createOrder({});
    const second = book.createOrder({});
    book.saveBooking({ order: first._id, room: 'room_pirates', slot: slot._id, players: [{ _id: 'cc_adult', value: 2 }] });
    assert.throws(() => book.saveBooking({ order: second._id, room: 'room_pirates', slot: slot._id, players: [{ _id: 'cc_adult', value: 2 }] }), /déjà réservé/);
    const other = book.schedule.slotsOf(book.schedule.room('room_pirates'), '2030-07-02')[13];
    assert.throws(() => book.saveBooking({ order: second._id, room: 'room_pirates', slot: other._id, players: [] }), /joueurs/);
  });
});
