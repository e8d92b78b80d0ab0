'use strict';
// Closings, booking details, team names and ticket entries: the model on small fixtures,
// then the routes, rights and refusals against the real server process.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

const { loadSeed } = require('../src/seed');
const { OrderBook } = require('../src/orders/model');

const DAY = '2026-07-01';

function emptyBook() {
  const pushes = [];
  const book = new OrderBook(loadSeed(), { now: () => new Date(`${DAY}T08:00:00Z`), notify: (event, data, room) => pushes.push({ event, data, room }) });
  return { book, pushes };
}

const pirateSlot = (book, index) => book.schedule.slotsOf(book.schedule.room('room_pirates'), DAY)[index];

// An order with a booking of `players` adults on a pirates slot; gives the order, booking and tickets.
function bookedOrder(book, index = 15, players = 2) {
  const order = book.createOrder({ serial: 'VIRTUALDEVICE' });
  const booking = book.saveBooking({ order: order._id, room: 'room_pirates', slot: pirateSlot(book, index)._id, players: [{ _id: 'cc_adult', value: players }] });
  return { order, booking, tickets: book.tickets.filter((t) => t.order === order._id) };
}

describe('closings and bookings in the model', () => {
  test('a closing closes the room\'s slots, is announced without an order, and reopens once', () => {
    const { book, pushes } = emptyBook();
    const slot = pirateSlot(book, 10);
    const closing = book.closeRooms({ rooms: ['room_pirates'], start: slot.start, end: slot.end, observations: 'Maintenance' });
    assert.equal(closing.type, 'closing');
    assert.deepEqual(pushes.filter((p) => p.event === 'booking:updated').map((p) => p.data), [{ bookingId: closing._id, orderId: null }]);
    assert.deepEqual(book.slotBookings(slot._id).bookings.map((b) => b._id), [closing._id]);
    const order = book.createOrder({});
    assert.throws(() => book.saveBooking({ order: order._id, room: 'room_pirates', slot: slot._id, players: [{ _id: 'cc_adult', value: 2 }] }), /fermé/);
    assert.throws(() => book.closeRooms({ rooms: ['room_pirates'], start: slot.start, end: slot.end }), /déjà fermé/);

    book.reopenRooms(closing._id);
    assert.equal(pushes.filter((p) => p.event === 'booking:updated').length, 2);
    assert.deepEqual(book.slotBookings(slot._id).bookings, []);
    assert.throws(() => book.reopenRooms(closing._id), /introuvable/);
    book.saveBooking({ order: order._id, room: 'room_pirates', slot: slot._id, players: [{ _id: 'cc_adult', value: 2 }] });
  });

  test('closing refusals: no room, unknown room, bad period, a booking in the way; reopening a booking', () => {
    const { book } = emptyBook();
    const { booking } = bookedOrder(book);
    const slot = pirateSlot(book, 15);
    const cases = [
      [{ rooms: [], start: slot.start, end: slot.end }, /Aucune salle/],
      [{ rooms: ['room_nope'], start: slot.start, end: slot.end }, /Salle introuvable/],
      [{ rooms: ['room_pirates'], start: slot.end, end: slot.start }, /Période/],
      [{ rooms: ['room_pirates'], start: 'demain', end: slot.end }, /Période/],
      [{ rooms: ['room_pirates'], start: slot.start, end: slot.end }, /occupe déjà/],
    ];
    for (const [body, error] of cases) assert.throws(() => book.closeRooms(body), error, JSON.stringify(body));
    assert.equal(book.closings.length, 0);
    assert.throws(() => book.reopenRooms(booking._id), /n'est pas une fermeture/);
    assert.equal(book.bookings[0].status, 'validated');
  });

  test('a booking\'s details hold its teams, not its package\'s other bookings; a team name is pushed', () => {
    const { book, pushes } = emptyBook();
    const order = book.createOrder({});
    const pkg = { package: 'prd_pkg_birthday', package_uuid: 'pkg-1', group_uuid: 'grp-1', package_item: 'pki_birthday_room' };
    const players = [{ customer_category: 'cc_child', players: 4 }];
    const a = book.saveBooking({ order: order._id, room: 'room_pirates', slot: pirateSlot(book, 12)._id, players_category: players, ...pkg });
    const b = book.saveBooking({ order: order._id, room: 'room_pirates', slot: pirateSlot(book, 13)._id, players_category: players, ...pkg });
    const detail = book.bookingDetail(a._id);
    assert.equal(detail.booking._id, a._id);
    assert.deepEqual(detail.subBookings, [], 'the package\'s other booking is no team');
    assert.ok(b._id);
    a.team_bookings = [{ _id: 't1', team_name: 'Rouges', room_players: 3, players: [], nfc_tag: 'N1' }, { _id: 't2', room_players: 1 }];
    const teams = book.bookingDetail(a._id);
    assert.deepEqual(teams.subBookings.map((s) => [s._id, s.team_name, s.room_players, s.players, s.nfc_tag, s.order]),
      [['t1', 'Rouges', 3, [], 'N1', order._id], ['t2', '', 1, [], '', order._id]]);
    assert.equal(teams.booking.teams, 2);
    assert.equal(teams.booking.is_nfc_ready, false, 'the second team holds no tag');

    pushes.length = 0;
    const named = book.setTeamName(a._id, 'Les Corsaires');
    assert.equal(named.booking.team_name, 'Les Corsaires');
    assert.deepEqual(pushes.filter((p) => p.event === 'booking:updated').map((p) => p.data), [{ bookingId: a._id, orderId: order._id }]);
    assert.throws(() => book.bookingDetail('bkg_nope'), /introuvable/);
  });
});

describe('ticket entries in the model', () => {
  test('an entry counts, an exit ends it; past the maximum or without entry is refused', () => {
    const { book, pushes } = emptyBook();
    const { order, tickets: [t1, t2] } = bookedOrder(book);
    pushes.length = 0;
    book.passTickets([t1._id], { exit: false });
    assert.equal(t1.times_redeemed, 1);
    assert.equal(t1.events.length, 1);
    assert.equal(t1.last_event_ticket_redeemed, t1.events[0]._id);
    assert.equal(t1.events[0].start, `${DAY}T08:00:00.000Z`);
    assert.ok(pushes.some((p) => p.event === 'order:status:updated' && p.data.orderId === order._id));

    assert.throws(() => book.passTickets([t1._id], { exit: false }), /déjà été utilisé/);
    assert.throws(() => book.passTickets([t2._id], { exit: true }), /n'est pas entré/);
    // All or nothing: t2 may go in, t1 may not, so neither does.
    assert.throws(() => book.passTickets([t2._id, t1._id], { exit: false }), /déjà été utilisé/);
    assert.equal(t2.times_redeemed, 0);

    book.passTickets([t1._id], { exit: true });
    assert.equal(t1.last_event_ticket_redeemed, null);
    assert.equal(t1.events[0].end, `${DAY}T08:00:00.000Z`);
    assert.equal(t1.times_redeemed, 1);
    assert.throws(() => book.passTickets([t1._id], { exit: true }), /n'est pas entré/);
    assert.throws(() => book.passTickets(['tkt_nope'], { exit: false }), /not found/);
    assert.deepEqual(book.passTickets([t1._id, t2._id], { exit: true, skipOutside: true }), []);
    assert.deepEqual(book.passTickets([], { exit: false }), []);
  });
});

// ---- against the server process ----

const CODES = { claire: '123456', hugo: '234567' };

describe('booking and ticket routes', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, { body, headers: { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' } });
  const state = async () => (await srv.request('GET', '/__test/state')).json;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('close, list, read and reopen a slot; the rights are the closing rights', async () => {
    const s = await state();
    const booking = s.orders.bookings.find((b) => b.status !== 'cancelled');
    const body = { rooms: [booking.room], start: '2030-01-02T10:00:00Z', end: '2030-01-02T11:00:00Z', observations: 'Travaux' };
    assert.equal((await api('POST', '/bookings/closing-json', 'hugo', body)).status, 403);
    const closed = (await api('POST', '/bookings/closing-json', 'claire', body)).json;
    assert.equal(closed.success, true);
    assert.deepEqual([closed.booking.type, closed.booking.observations], ['closing', 'Travaux']);
    assert.equal((await api('GET', `/bookings/${closed.booking._id}`, 'claire')).json.booking._id, closed.booking._id);

    const slotBookings = (await api('GET', `/slots/${booking.slot}/bookings`, 'claire')).json;
    assert.ok(slotBookings.bookings.some((b) => b._id === booking._id));
    assert.match((await api('GET', '/slots/nope/bookings', 'claire')).json.error, /Créneau introuvable/);

    const refused = (await api('POST', `/bookings/${booking._id}/closing-remove-json`, 'claire', {})).json;
    assert.deepEqual(refused, { success: false, error: "Cette réservation n'est pas une fermeture" });
    assert.equal((await api('POST', `/bookings/${closed.booking._id}/closing-remove-json`, 'claire', {})).json.success, true);
    const pushes = (await state()).realtime.pushes.filter((p) => p.event === 'booking:updated' && p.data.bookingId === closed.booking._id);
    assert.equal(pushes.length, 2);
  });

  test('team name and booking details', async () => {
    const s = await state();
    const booking = s.orders.bookings.find((b) => b.status !== 'cancelled');
    const saved = (await api('POST', `/bookings/${booking._id}/team-name-json`, 'claire', { team_name: 'Les Pirates' })).json;
    assert.equal(saved.booking.team_name, 'Les Pirates');
    const read = (await api('GET', `/bookings/${booking._id}`, 'claire')).json;
    assert.equal(read.booking.team_name, 'Les Pirates');
    assert.ok(Array.isArray(read.subBookings));
    assert.equal((await api('POST', `/bookings/${booking._id}/team-name-json`, 'claire', {})).status, 400);
  });

  test('ticket entry and exit, one at a time and by list', async () => {
    const s = await state();
    const [t1, t2] = s.orders.tickets.filter((t) => t.status !== 'cancelled' && t.times_redeemed === 0);
    const got = (await api('GET', `/tickets/${t1._id}`, 'claire')).json;
    assert.equal(got.ticket._id, t1._id);
    assert.equal(got.order._id, t1.order);
    assert.match((await api('GET', '/tickets/tkt_nope', 'claire')).json.error, /not found/);

    const entry = (await api('POST', `/tickets/${t1._id}/redeemed`, 'claire', {})).json;
    assert.equal(entry.ticket.times_redeemed, 1);
    assert.equal(entry.ticket.last_event_ticket_redeemed, entry.ticket.events[0]._id);
    assert.equal((await api('POST', `/tickets/${t1._id}/redeemed`, 'claire', {})).json.success, false);

    assert.match((await api('POST', `/tickets/${t2._id}/exited`, 'claire', {})).json.error, /n'est pas entré/);
    // The exit of a list ends the tickets inside and leaves the others.
    const exitAll = (await api('POST', '/tickets/exited', 'claire', { ticketIds: [t1._id, t2._id] })).json;
    assert.deepEqual(exitAll.tickets.map((t) => [t._id, t.last_event_ticket_redeemed]), [[t1._id, null]]);
    const t2In = (await api('POST', '/tickets/redeemed', 'claire', { ticketIds: [t2._id] })).json;
    assert.equal(t2In.tickets[0].times_redeemed, 1);
    assert.equal((await api('POST', '/tickets/redeemed', 'claire', { ticketIds: [t1._id, t2._id] })).json.success, false);
    assert.deepEqual((await api('POST', '/tickets/redeemed', 'claire', { ticketIds: [] })).json, { success: true, tickets: [] });
    assert.equal((await api('POST', '/tickets/redeemed', 'claire', {})).status, 400);
  });
});
