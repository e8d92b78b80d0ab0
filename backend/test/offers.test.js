'use strict';
// Offer rooms: their flows per Paris day with the seeded special states, the offers of a flow, the
// dynamic price the estimate and the posted lines share, and the places a sale takes away.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

const CODES = { claire: '123456' };
const DAY = '2026-07-01';

describe('offer rooms', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
  });
  const flowsOf = async (rooms, start = DAY, end = start) =>
    (await api('POST', '/rooms/flows', { start, end, rooms, onlyAvailableFlow: false })).json.flows;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('flows of a day: Paris midnight, minutes, counts and the seeded special states', async () => {
    const flows = await flowsOf('room_vr,room_arena');
    assert.equal(flows.filter((f) => f.room === 'room_vr').length, 16);
    assert.equal(flows.filter((f) => f.room === 'room_arena').length, 5);
    const at = (m) => flows.find((f) => f.room === 'room_vr' && f.starts_on === m);
    assert.equal(at(570)._id, 'flow-vr-20260701-0930');
    assert.equal(at(570).date, '2026-06-30T22:00:00.000Z');
    assert.deepEqual([at(540).cache.slotRemainingPlayers, at(570).cache.slotRemainingPlayers, at(600).cache.slotRemainingPlayers], [5, 6, 26]);
    assert.equal(at(540).cache.slotMaximumPlayers, 50);
    for (const [m, reason] of [[630, 'full'], [660, 'privatisation'], [690, 'closing'], [720, 'organization'], [840, 'resource']]) {
      assert.equal(at(m).cache.isAvailable, false, reason);
      assert.equal(at(m).cache.failedReason, reason);
    }
    assert.equal(at(870).booking_groupby_method, 'teams');
    assert.equal(at(870).cache.slotMaximumTeams, 10);
    assert.equal(at(900).cache, undefined);
  });

  test('a range gives each day; only available flows on request; a bad date is a 400', async () => {
    assert.equal((await flowsOf('room_arena', '2026-07-01', '2026-07-03')).length, 15);
    const only = (await api('POST', '/rooms/flows', { start: DAY, end: DAY, rooms: 'room_vr', onlyAvailableFlow: true })).json.flows;
    assert.ok(only.every((f) => f.cache && f.cache.isAvailable));
    assert.equal(only.length, 10);
    for (const body of [{ start: '2026-13-01', end: DAY }, { start: '01/07/2026', end: DAY }, { start: DAY }, { start: DAY, end: '2026-06-30' }]) {
      assert.equal((await api('POST', '/rooms/flows', { rooms: 'room_vr', ...body })).status, 400, JSON.stringify(body));
    }
    assert.deepEqual(await flowsOf('room_pirates'), []);
  });

  test('offers of a room carry the keys the wizard reads', async () => {
    const res = await srv.request('GET', '/api/v2/rooms/offers?rooms=room_vr&slotId=flow-vr-20260701-0930&productId=prd_ticket_vr&pos_allowed=true', {
      headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
    });
    assert.equal(res.json.success, true);
    assert.deepEqual(res.json.offers.map((o) => o._id), ['prd_offer_vr_adult', 'prd_offer_vr_child', 'prd_offer_vr_student', 'prd_offer_vr_pass']);
    assert.deepEqual(res.json.offers[2], {
      _id: 'prd_offer_vr_student', name: 'Offre étudiant', icon: 'offer-vr-student', tags: ['tag_new', 'tag_company'],
      default_price_amount_charged: 1300, customer_category: 'cc_student', room: 'room_vr', ticket_has_slot: true,
    });
    assert.equal(res.json.offers[3].ticket_has_slot, false);
  });

  test('offer lines are priced by the flow\'s fill rate, keep their quantity, and take the places once saved', async () => {
    const line = (product, quantity, slot) => ({ product, line_type: 'product', customer_category: 'cc_adult', room: 'room_vr', slot, item_mode: 'ticket', quantity });
    const estimate = async (items) => (await api('POST', '/pos/estimate-cart-json', { cart_items: items })).json.result.cart;
    // 26 of 50 left: under half full, the default price; 6 of 50 left: +20 %.
    assert.equal((await estimate([line('prd_offer_vr_adult', 2, 'flow-vr-20260701-1000')])).amount_charged, 3000);
    const busy = await estimate([line('prd_offer_vr_adult', 2, 'flow-vr-20260701-0930'), line('prd_offer_vr_pass', 1, null)]);
    assert.deepEqual(busy.lines.map((l) => [l.product, l.amount_charged]), [['prd_offer_vr_adult', 3600], ['prd_offer_vr_pass', 900]]);
    const refused = await api('POST', '/pos/estimate-cart-json', { cart_items: [line('prd_offer_vr_adult', 1, 'flow-vr-20260701-2330')] });
    assert.equal(refused.json.success, false);

    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    const posted = await api('POST', `/orders/${id}/lines`, { lines: [
      { ...line('prd_offer_vr_adult', 2, 'flow-vr-20260701-1000'), players: 5 },
      { ...line('prd_offer_vr_child', 3, 'flow-vr-20260701-1000'), customer_category: 'cc_child', players: 5 },
    ], notify: false });
    assert.equal(posted.json.success, true);
    const order = (await api('GET', `/pos/orders/${id}/fetch`)).json.order;
    const tickets = order.lines.filter((l) => l.item_mode === 'ticket');
    assert.deepEqual(tickets.map((l) => [l.quantity, l.amount_charged]), [[2, 3000], [3, 3600]]);
    const after = (await flowsOf('room_vr')).find((f) => f.starts_on === 600);
    assert.equal(after.cache.slotRemainingPlayers, 21);
  });
});
