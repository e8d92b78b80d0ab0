'use strict';
// The planning views' routes: the day's attendance by slot start (places of open slots, players
// booked, the largest period), its refusal of a bad date, every room's availability when no room is
// named, and the seeded start time that four rooms share today.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, now, nowMs } = require('../test-support/server-process');
const { parisDay } = require('../src/orders/paris-time');

const CODES = { claire: '123456' };

describe('planning views routes', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, { body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' } });
  const attendance = (start) => api('POST', '/statistics/attendance', { start, end: start });

  before(async () => { srv = await startServer(['--test-routes']); });
  beforeEach(async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('a day without bookings: one entry per distinct start over every room, the places summed', async () => {
    const answer = (await attendance('2030-07-01 10:30:00.000')).json;
    assert.equal(answer.success, true);
    const starts = answer.datas.map((e) => e.start);
    assert.deepEqual(starts, [...new Set(starts)].sort(), 'distinct starts in time order');
    // 15:00 Paris (13:00Z in summer): pirates 6, bank 8, lab 6, vr 4, quiz 12, laser 20, arena 30.
    const at15 = answer.datas.find((e) => e.start === '2030-07-01T13:00:00.000Z');
    assert.deepEqual(at15, { start: '2030-07-01T13:00:00.000Z', maxPlayers: 86, nbPlayers: 0 });
    // 00:30 Paris: only the virtual-reality room (30-minute slots) starts then.
    assert.equal(answer.datas.find((e) => e.start === '2030-06-30T22:30:00.000Z').maxPlayers, 4);
    assert.equal(answer.maxPeriodPlayers, Math.max(...answer.datas.map((e) => e.maxPlayers)));
    assert.equal(answer.maxPeriodPlayers, 86);
  });

  test("today's bookings count their players, and a closed slot's places leave the day", async () => {
    const today = parisDay(now());
    const before = (await attendance(`${today} 00:00:00.000`)).json;
    const booked = before.datas.reduce((sum, e) => sum + e.nbPlayers, 0);
    const listing = (await api('GET', `/bookings/listing/order-payments?start=${today}&end=${today}`)).json.bookings;
    assert.equal(booked, listing.reduce((sum, b) => sum + b.room_players, 0));

    // Close a free pirates slot the day after tomorrow at 03:00 Paris (02:00Z in winter, 01:00Z in summer):
    // late in the evening the seed's bookings of today reach into the night, tomorrow's 03:00 included.
    const later = new Date(nowMs() + 2 * 86400e3);
    const day = parisDay(later);
    const slots = (await api('GET', `/pos/bookings/availability?date=${day}&room=room_pirates`)).json.results.filter((s) => s.start.startsWith(`${day}T03:00`));
    assert.equal(slots.length, 1);
    const entryOf = async () => (await attendance(`${day} 12:00:00.000`)).json.datas.find((e) => new Date(e.start).getTime() === new Date(slots[0].start).getTime());
    const open = await entryOf();
    const closed = await api('POST', '/bookings/closing-json', { rooms: ['room_pirates'], start: slots[0].start, end: slots[0].end, observations: '' });
    assert.equal(closed.json.success, true);
    assert.equal((await entryOf()).maxPlayers, open.maxPlayers - 6);
  });

  test('a start that is no date is refused', async () => {
    for (const start of ['tomorrow', '', undefined]) {
      const answer = await api('POST', '/statistics/attendance', { start });
      assert.equal(answer.status, 400, String(start));
    }
  });

  test('the availability without a room holds every room of the asked Paris day only', async () => {
    const answer = (await api('GET', '/pos/bookings/availability?date=2030-07-01%2015:00:00.000&slotDisabledDetails=true&viewDuration=1')).json;
    assert.equal(answer.success, true);
    const rooms = new Set(answer.results.map((s) => s.roomId));
    assert.deepEqual([...rooms].sort(), ['room_arena', 'room_bank', 'room_lab', 'room_laser', 'room_pirates', 'room_quiz', 'room_vr']);
    assert.ok(answer.results.every((s) => s.start.startsWith('2030-07-01')), 'no neighbouring day');
    const at15 = answer.results.filter((s) => s.start === '2030-07-01T15:00:00+02:00').map((s) => s.roomId).sort();
    assert.deepEqual(at15, ['room_arena', 'room_bank', 'room_lab', 'room_laser', 'room_pirates', 'room_quiz', 'room_vr']);
    assert.ok(answer.results.every((s) => Array.isArray(s.disabledDetails)));
  });

  test('today four rooms share one seeded start', async () => {
    const today = parisDay(now());
    const bookings = (await api('GET', `/bookings/listing/order-payments?start=${today}&end=${today}`)).json.bookings;
    const byStart = new Map();
    for (const b of bookings) byStart.set(b.start, (byStart.get(b.start) || 0) + 1);
    assert.ok(Math.max(...byStart.values()) >= 4, JSON.stringify([...byStart]));
  });
});
