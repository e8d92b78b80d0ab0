'use strict';
// Request keys on the posts that make money out of nothing but a request: a credit note and a loyalty
// card's points turned into a coupon. A repeat under the same key gets the first answer and makes
// nothing more, even when the first answer never reached the till (it had stopped waiting); a refused
// post keeps its key (its answer is the key's); another key is another act. The changes of an order
// (lines, a discount, a coupon, a line's quantity, a booking) keep their keys the same way.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

const EMMA = '250100000001';

describe('request keys', () => {
  let srv;
  let tokens;
  const headersOf = (key) => ({ authorization: `JWT ${tokens.claire}`, 'x-auth-type': 'jwt', ...(key ? { 'Idempotency-Key': key } : {}) });
  const api = (method, p, body, key) => srv.request(method, `/api/v2${p}`, { body, headers: headersOf(key) });
  const state = async () => (await srv.request('GET', '/__test/state')).json.data;
  const fresh = async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    tokens = await logInAll(srv, { claire: '123456' });
  };
  // 42.00 paid in cash for 30.00: 12.00 too much.
  const overpaidOrder = async () => {
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_tea', price: 'prc_tea', quantity: 10 }] });
    const cash = await api('POST', `/orders/${id}/payment-json`, { on_site: true, mode: 'cash', amount: '42.0', status: 'captured', balance: 'credit' });
    assert.equal(cash.json.success, true, JSON.stringify(cash.json));
    return id;
  };
  // The body the till's coupon step posts for a credit note of `units`.
  const creditNoteBody = (id, units) => ({
    to: 'a@example.com', notify: true, type: 'coupon', max_redemptions: 1, is_credit: true, order: id, customer: null,
    create_no_show: -1200, no_show_amount: 1200, amount_off: units,
  });
  const creditNotes = async (id) => (await api('GET', `/pos/orders/${id}/fetch`)).json.coupons.filter((c) => c.is_credit);
  const creditMails = async () => ((await state()).outbox || []).filter((m) => m.kind === 'credit_note');

  before(async () => { srv = await startServer(['--test-routes']); });
  after(async () => { await srv.stop(); });

  test('a credit note posted again under its key is made and mailed once; another key makes another', async () => {
    await fresh();
    const id = await overpaidOrder();
    const first = await api('POST', '/coupons/add', creditNoteBody(id, 3), 'note-1');
    assert.equal(first.json.success, true, JSON.stringify(first.json));
    const again = await api('POST', '/coupons/add', creditNoteBody(id, 3), 'note-1');
    assert.deepEqual(again.json, first.json);
    assert.deepEqual((await creditNotes(id)).map((c) => c.amount_off), [300]);
    assert.deepEqual((await creditMails()).map((m) => [m.to, m.reference]), [['a@example.com', first.json.coupon.reference]]);

    const other = await api('POST', '/coupons/add', creditNoteBody(id, 3), 'note-2');
    assert.equal(other.json.success, true);
    assert.notEqual(other.json.coupon._id, first.json.coupon._id);
    assert.equal((await creditNotes(id)).length, 2);
    assert.equal((await creditMails()).length, 2);
  });

  test('a refused credit note keeps its key: another note under it is refused, a new key makes it', async () => {
    await fresh();
    const id = await overpaidOrder();
    const refused = await api('POST', '/coupons/add', creditNoteBody(id, 12.01), 'note-1');
    assert.equal(refused.json.success, false);
    const reused = await api('POST', '/coupons/add', creditNoteBody(id, 12), 'note-1');
    assert.equal(reused.status, 422, JSON.stringify(reused.json));
    assert.deepEqual(await creditNotes(id), []);
    const made = await api('POST', '/coupons/add', creditNoteBody(id, 12), 'note-2');
    assert.equal(made.json.success, true, JSON.stringify(made.json));
    assert.deepEqual((await creditNotes(id)).map((c) => c.amount_off), [1200]);
  });

  test('a change of an order posted again under its key acts once', async () => {
    await fresh();
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    const line = { product: 'prd_tea', price: 'prc_tea', quantity: 1, group_uuid: 'g-1' };
    const lineIds = async () => (await api('GET', `/pos/orders/${id}/fetch`)).json.order.lines.map((l) => l._id);
    const posts = [
      [`/orders/${id}/lines`, { lines: [line], notify: false }, 'lines-1'],
      [`/orders/${id}/discount`, { name: 'Remise', mode: 'charged', percent_off: '10' }, 'discount-1'],
      [`/orders/${id}/voucher`, { voucher: 'WELCOME10' }, 'voucher-1'],
    ];
    for (const [path, body, key] of posts) {
      const first = await api('POST', path, body, key);
      assert.equal(first.json.success, true, `${path} ${JSON.stringify(first.json)}`);
      const held = await lineIds();
      assert.deepEqual((await api('POST', path, body, key)).json, first.json, path);
      assert.deepEqual(await lineIds(), held, `${path}: nothing more`);
    }
    const teaLine = (await api('GET', `/pos/orders/${id}/fetch`)).json.order.lines.find((l) => l.product?._id === 'prd_tea')._id;
    const add = { line_id: teaLine, update_line_mode: 'add', quantity: 1 };
    await api('POST', `/orders/${id}/lines-product-update`, add, 'qty-1');
    await api('POST', `/orders/${id}/lines-product-update`, add, 'qty-1');
    const tea = (await api('GET', `/pos/orders/${id}/fetch`)).json.order.lines.find((l) => l._id === teaLine);
    assert.equal(tea.quantity, 2);
  });

  // The till stops waiting (its deadline) while the server is slow; the server makes the note all the
  // same, and the cashier validates the same note again.
  test('a credit note whose answer never reached the till is made once when it is validated again', async () => {
    await fresh();
    const id = await overpaidOrder();
    await srv.request('POST', '/__test/latency', { body: { ms: 600 } });
    const lost = fetch(`${srv.base}/api/v2/coupons/add`, {
      method: 'POST',
      headers: { ...headersOf('note-1'), 'content-type': 'application/json' },
      body: JSON.stringify(creditNoteBody(id, 3)),
      signal: AbortSignal.timeout(200),
    });
    await assert.rejects(lost, { name: 'TimeoutError' });
    await srv.request('POST', '/__test/latency', { body: { ms: 0 } });
    for (let i = 0; i < 100 && (await creditNotes(id)).length === 0; i++) await new Promise((r) => setTimeout(r, 50));
    assert.equal((await creditNotes(id)).length, 1, 'the server made the note without its answer arriving');

    const retried = await api('POST', '/coupons/add', creditNoteBody(id, 3), 'note-1');
    assert.equal(retried.json.success, true);
    assert.equal(retried.json.coupon._id, (await creditNotes(id))[0]._id);
    assert.equal((await creditNotes(id)).length, 1);
    assert.equal((await creditMails()).length, 1);
  });

  test("a loyalty card's points turned into a coupon again under the key: the first coupon, the points spent once", async () => {
    await fresh();
    const first = await api('POST', `/loyalty-cards/${EMMA}/coupon`, {}, 'points-1');
    assert.equal(first.json.success, true, JSON.stringify(first.json));
    const again = await api('POST', `/loyalty-cards/${EMMA}/coupon`, {}, 'points-1');
    assert.deepEqual(again.json, first.json);
    const coupons = (await state()).coupons.filter((c) => c.loyalty_card);
    assert.deepEqual(coupons.map((c) => c._id), [first.json.coupon._id]);
    const unkeyed = await api('POST', `/loyalty-cards/${EMMA}/coupon`, {});
    assert.equal(unkeyed.json.success, false, 'without its key a repeat is a new conversion, of no points');
  });

  test('a key is bound to its request: the same key with another body is refused and makes nothing', async () => {
    await fresh();
    const id = await overpaidOrder();
    const first = await api('POST', '/coupons/add', creditNoteBody(id, 3), 'note-1');
    assert.equal(first.json.success, true, JSON.stringify(first.json));
    const other = await api('POST', '/coupons/add', creditNoteBody(id, 4), 'note-1');
    assert.equal(other.status, 422);
    assert.equal(other.json.success, false);
    const elsewhere = await api('POST', `/orders/${id}/payment-json`, { on_site: true, mode: 'cash', amount: '1.0', status: 'captured' }, 'note-1');
    assert.equal(elsewhere.json.success, true, 'each kind of post keeps its own keys');
    assert.deepEqual((await creditNotes(id)).map((c) => c.amount_off), [300]);
    assert.equal((await creditMails()).length, 1);
    const same = await api('POST', '/coupons/add', creditNoteBody(id, 3), 'note-1');
    assert.deepEqual(same.json, first.json, 'the same request still gets its first answer');
  });

});

// The middleware alone, over a route whose act the test holds: a request under a key still at work.
describe('request key middleware', () => {
  const express = require('express');
  const { requestKeyOnce } = require('../src/http-helpers');
  let server;
  let base;
  let release;
  let acts;
  before(async () => {
    const app = express();
    app.use(express.json());
    const state = { data: {} };
    app.post('/act', requestKeyOnce(state, 'acts'), async (req, res) => {
      if (req.body.held) await new Promise((r) => { release = r; });
      acts += 1;
      res.json({ success: true, act: acts });
    });
    server = await new Promise((resolve) => { const s = app.listen(0, '127.0.0.1', () => resolve(s)); });
    base = `http://127.0.0.1:${server.address().port}`;
  });
  after(() => new Promise((resolve) => server.close(resolve)));
  const post = (body, key) => fetch(`${base}/act`, {
    method: 'POST', headers: { 'content-type': 'application/json', 'Idempotency-Key': key }, body: JSON.stringify(body),
  }).then(async (r) => ({ status: r.status, json: await r.json() }));

  test('a key whose first request is still at work gets 409 and acts on nothing; once answered, its answer', async () => {
    acts = 0;
    release = null;
    const slow = post({ held: true }, 'k-1');
    while (!release) await new Promise((r) => setTimeout(r, 5));
    const meanwhile = await post({ held: true }, 'k-1');
    assert.equal(meanwhile.status, 409);
    assert.equal(meanwhile.json.success, false);
    assert.equal(acts, 0);
    release();
    const first = await slow;
    assert.deepEqual(first, { status: 200, json: { success: true, act: 1 } });
    assert.deepEqual(await post({ held: true }, 'k-1'), first, 'its first answer again');
    assert.equal(acts, 1);
  });

  test('the same key with another body is refused, 422, while at work or after', async () => {
    acts = 0;
    release = null;
    const slow = post({ held: true }, 'k-2');
    while (!release) await new Promise((r) => setTimeout(r, 5));
    assert.equal((await post({ held: true, other: 1 }, 'k-2')).status, 422);
    release();
    await slow;
    const other = await post({ held: false }, 'k-2');
    assert.equal(other.status, 422);
    assert.equal(other.json.success, false);
    assert.equal(acts, 1);
    assert.equal((await post({ held: false }, 'k-3')).json.act, 2, 'another key is another act');
  });
});
