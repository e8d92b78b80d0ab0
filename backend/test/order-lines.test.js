'use strict';
// Slicing, splitting, ship dates and gift-voucher links of order lines, and the test route that
// makes an order of many lines, against the real server process.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, KEYS, logInAll } = require('../test-support/server-process');

const CODES = { claire: '123456' };

describe('order line routes', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
  });
  const newOrderWith = async (quantity) => {
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_latte', price: 'prc_latte', quantity }], notify: false });
    const order = (await api('GET', `/pos/orders/${id}/fetch`)).json.order;
    return { id, line: order.lines.find((l) => l.product && l.product._id === 'prd_latte') };
  };
  const linesOf = async (id) => (await api('GET', `/pos/orders/${id}/fetch`)).json.order.lines
    .filter((l) => l.product && l.product._id === 'prd_latte').map((l) => l.quantity);

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('slice takes units off into a new line; split cuts into equal lines; both reprice', async () => {
    const sliced = await newOrderWith(5);
    const r1 = await api('POST', `/orders/${sliced.id}/lines-product-update`, { update_line_mode: 'slice', quantity: 2, line_id: sliced.line._id, pos_serial_number: 'VIRTUALDEVICE' });
    assert.equal(r1.json.success, true, r1.text);
    assert.deepEqual(await linesOf(sliced.id), [3, 2]);

    const split = await newOrderWith(6);
    const r2 = await api('POST', `/orders/${split.id}/lines-product-update`, { update_line_mode: 'split', quantity: 3, line_id: split.line._id });
    assert.equal(r2.json.success, true, r2.text);
    assert.deepEqual(await linesOf(split.id), [2, 2, 2]);
    const fetched = (await api('GET', `/pos/orders/${split.id}/fetch`)).json.order;
    assert.equal(fetched.amount_charged, 6 * split.line.unit_amount_charged);
  });

  test('refusals: below 1, not below the line, a split that does not divide', async () => {
    const { id, line } = await newOrderWith(5);
    const cases = [['slice', 0], ['slice', 5], ['split', 7], ['split', 2], ['split', 'x']];
    for (const [mode, quantity] of cases) {
      const r = await api('POST', `/orders/${id}/lines-product-update`, { update_line_mode: mode, quantity, line_id: line._id });
      assert.equal(r.status, 200, `${mode} ${quantity}`);
      assert.equal(r.json.success, false, `${mode} ${quantity}`);
      assert.ok(r.json.error, `${mode} ${quantity}`);
    }
    assert.deepEqual(await linesOf(id), [5]);
  });

  test('other update modes still reach the order routes', async () => {
    const { id, line } = await newOrderWith(2);
    const r = await api('POST', `/orders/${id}/lines-product-update`, { update_line_mode: 'update', quantity: 4, line_id: line._id });
    assert.equal(r.json.success, true, r.text);
    assert.deepEqual(await linesOf(id), [4]);
  });

  test('a quantity lowered to 0 removes the line', async () => {
    const { id, line } = await newOrderWith(1);
    const r = await api('POST', `/orders/${id}/lines-product-update`, { update_line_mode: 'update', quantity: 0, line_id: line._id });
    assert.equal(r.json.success, true, r.text);
    assert.deepEqual(await linesOf(id), []);
  });

  test('ship date: stored, a bad date refused', async () => {
    const { id, line } = await newOrderWith(1);
    const bad = await api('POST', `/orders/${id}/line/${line._id}/product-shipping`, { shipped_on: 'tomorrow-ish' });
    assert.equal(bad.json.success, false);
    const ok = await api('POST', `/orders/${id}/line/${line._id}/product-shipping`, { shipped_on: '2026-12-20T10:00:00.000Z' });
    assert.equal(ok.json.success, true, ok.text);
    const held = (await api('GET', `/pos/orders/${id}/fetch`)).json.order.lines.find((l) => l._id === line._id);
    assert.equal(held.shipped_on, '2026-12-20T10:00:00.000Z');
  });

  test('voucher link adds a giftVoucher_add event; an unknown voucher is refused', async () => {
    const { id, line } = await newOrderWith(1);
    const unknown = await api('POST', `/orders/${id}/voucher-link`, { voucher: 'nope', line_id: line._id });
    assert.equal(unknown.json.success, false);
    const ok = await api('POST', `/orders/${id}/voucher-link`, { voucher: 'gv_demo_20', line_id: line._id });
    assert.equal(ok.json.success, true, ok.text);
    const state = (await srv.request('GET', '/__test/state')).json;
    const order = state.orders.orders.find((o) => o._id === id);
    const event = order.events.find((e) => e.event === 'giftVoucher_add' && e.line === line._id);
    assert.equal(event.event_result_data.reference, 'GV-DEMO-2000');
  });

  test('a user without the editOrder right is refused', async () => {
    const { id, line } = await newOrderWith(4);
    const r = await srv.request('POST', `/api/v2/orders/${id}/lines-product-update`, {
      body: { update_line_mode: 'slice', quantity: 1, line_id: line._id }, headers: { authorization: `Bearer ${KEYS.VIRTUALDEVICE}` },
    });
    assert.notEqual(r.json && r.json.success, true);
  });

  test('the test route makes an order of N lines', async () => {
    const r = await srv.request('POST', '/__test/orders/mixed', { body: { count: 40 } });
    const id = r.json.order._id;
    const order = (await api('GET', `/pos/orders/${id}/fetch`)).json.order;
    assert.ok(order.lines.length >= 40);
    assert.ok(order.lines.some((l) => l.discount));
  });
});
