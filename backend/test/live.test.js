'use strict';
// The live screen's listing and availability, what the bookings and order listings add for it, and
// the kiosk actions with their refusals.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, now } = require('../test-support/server-process');
const { parisDay } = require('../src/orders/paris-time');

const CODES = { claire: '123456', max: '678901' };

describe('live', () => {
  let srv;
  const users = {};
  const api = (method, p, body, who = 'claire') => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const today = () => parisDay(now());
  const live = async () => (await api('GET', `/orders/live?play_date=${today()}&limit=100`)).json.orders;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  beforeEach(async () => { await srv.request('POST', '/__test/reset'); Object.assign(users, await logInAll(srv, CODES)); });
  after(async () => { await srv.stop(); });

  test('live orders: kept orders of the day with raw lines, places, seats and what is left, computed', async () => {
    const orders = await live();
    assert.ok(orders.length > 5);
    assert.ok(orders.every((o) => ['pending', 'on-hold', 'completed'].includes(o.status)));
    for (const key of ['lines', 'resources_used', 'seats', 'leftToPay', 'leftToPayFormatted']) assert.ok(orders.every((o) => key in o), key);
    const atTable1 = orders.find((o) => o.resources_used.some((r) => r.resource === 'res_table_1'));
    assert.equal(atTable1.seats, 3);
    assert.ok(atTable1.lines.some((l) => l.product && l.product.pos_is_printable && !l.pos_is_printed), 'a line not yet sent');
    assert.equal(atTable1.leftToPay, atTable1.amount_charged);
    assert.ok(orders.some((o) => o.lines.length === 0), 'an order without lines');
    assert.ok(orders.some((o) => o.leftToPay < 0), 'an overpaid order');
    assert.ok(orders.some((o) => o.lines.some((l) => l.pos_waiting_preparation)), 'an order waiting for preparation');
    assert.equal(orders.filter((o) => o.resources_used.some((r) => r.resource === 'res_table_bar')).length, 2);
    assert.equal((await api('GET', `/orders/live?play_date=${today()}&limit=2`)).json.orders.length, 2);
    assert.equal((await api('GET', '/orders/live?play_date=2020-01-01')).json.orders.length, 0);
    assert.equal((await api('GET', '/orders/live?play_date=demain')).status, 400);
    // Cancelling an order takes it off the live listing.
    const empty = orders.find((o) => o.lines.length === 0 && o.resources_used.length > 0);
    assert.equal((await api('POST', `/orders/${empty._id}/remove`, {})).json.success, true);
    assert.ok(!(await live()).some((o) => o._id === empty._id));
  });

  test('availability: every resource (or one type) with the day\'s kept orders placed at it', async () => {
    const all = (await api('GET', '/resources/availability')).json.resources;
    assert.deepEqual(new Set(all.map((r) => r.type)), new Set(['table', 'physical-space', 'pager']));
    const byId = Object.fromEntries(all.map((r) => [r._id, r]));
    assert.equal(byId.res_table_bar.orders.length, 2);
    assert.equal(byId.res_table_6.orders.length, 0);
    assert.equal(byId.res_table_6.maximum_seats, 6);
    assert.equal(byId.res_table_high.maximum_seats, 0);
    assert.equal(byId.res_pager_1.orders.length, 1);
    const tables = (await api('GET', '/resources/availability?type=table')).json.resources;
    assert.ok(tables.length >= 7 && tables.every((r) => r.type === 'table'));
    // A new order placed at the free table shows there.
    const made = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order;
    await api('POST', `/orders/${made._id}/assign-resource`, { resource: 'res_table_6', quantity: 1, method: 'teams', seats: 4 });
    const again = (await api('GET', '/resources/availability?type=table')).json.resources.find((r) => r._id === 'res_table_6');
    assert.deepEqual(again.orders.map((o) => o._id), [made._id]);
  });

  test('bookings carry their order\'s places and their room\'s needs; a past, a current and a future lounge session', async () => {
    const bookings = (await api('GET', `/bookings/listing/order-payments?start=${today()}&end=${today()}`)).json.bookings;
    assert.ok(bookings.every((b) => Array.isArray(b.room.resources_needed) && Array.isArray(b.order.resources_used)));
    const lounge = bookings.filter((b) => b.room.resources_needed.some((r) => r.resource === 'res_space_lounge'));
    assert.ok(lounge.length >= 2, 'sessions in the room that needs the lounge');
    const instant = now().toISOString();
    assert.ok(lounge.some((b) => b.start <= instant && b.end >= instant) || lounge.some((b) => b.start > instant), 'current or to come');
    const listed = (await api('GET', `/pos/orders/listing?date=${today()}&limit=100`)).json.orders;
    assert.ok(listed.every((o) => Number.isInteger(o.totalLines)));
    assert.ok(listed.some((o) => o.totalLines > 0));
  });

  test('kiosk: four actions, advertisements listed, refusals answered 200 with success false', async () => {
    const ads = (await api('GET', '/kiosk/advertisments/listing')).json.advertisments;
    assert.ok(ads.length >= 3 && ads.every((a) => a._id && a.name && a.icon));
    const order = (await live())[0];
    const cases = [
      ['res_table_1/order-redirect', { orderId: order._id }, true],
      ['res_table_1/order-redirect', { orderId: '' }, true],
      ['res_table_1/order-redirect', { orderId: 'ord_nope' }, false],
      ['res_table_1/order-redirect', { orderId: 12 }, false],
      ['res_table_1/order-clear', {}, true],
      ['res_space_lounge/send-message', { message: '' }, true],
      ['res_space_lounge/send-message', { message: 'Fin de session dans 5 min' }, true],
      ['res_space_lounge/send-message', { message: null }, false],
      ['res_space_lounge/send-message', {}, false],
      ['res_table_1/advertisments', { advertisment: ads[1] }, true],
      ['res_table_1/advertisments', { advertisment: { _id: 'adv_nope', name: 'x' } }, false],
      ['res_table_1/advertisments', { advertisment: 'adv_happy_hour' }, false],
      ['res_nope/order-clear', {}, false],
    ];
    for (const [path, body, ok] of cases) {
      const r = await api('POST', `/kiosk/resources/${path}`, body);
      assert.equal(r.status, 200, path);
      assert.equal(r.json.success, ok, `${path} ${JSON.stringify(body)}`);
      if (!ok) assert.ok(r.json.error, path);
    }
    const last = await api('POST', '/kiosk/resources/res_space_lounge/send-message', { message: 'Salut' });
    assert.equal(last.json.kiosk.message, 'Salut');
  });

  test('the game master alone may not add an order', async () => {
    const r = await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' }, 'max');
    assert.notEqual(r.json.success, true);
  });
});
