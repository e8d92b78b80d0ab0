'use strict';
// Request keys on the posts that make money out of nothing but a request: a credit note and a loyalty
// card's points turned into a coupon. A repeat under the same key gets the first answer and makes
// nothing more, even when the first answer never reached the till (it had stopped waiting); a refused
// post leaves its key free; another key is another act.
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

  test('a refused credit note leaves its key free for the next try', async () => {
    await fresh();
    const id = await overpaidOrder();
    const refused = await api('POST', '/coupons/add', creditNoteBody(id, 12.01), 'note-1');
    assert.equal(refused.json.success, false);
    const made = await api('POST', '/coupons/add', creditNoteBody(id, 12), 'note-1');
    assert.equal(made.json.success, true, JSON.stringify(made.json));
    assert.deepEqual((await creditNotes(id)).map((c) => c.amount_off), [1200]);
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
});
