'use strict';
// Recording payments against the real server process: the totals the server works out from the
// payments it holds, the refusals of the payment post, the request key that makes a repeat answer the
// first answer, and a terminal transaction recorded once.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, device } = require('../test-support/server-process');

describe('payments', () => {
  let srv;
  let tokens;
  const api = (method, p, body, who = 'claire', headers = {}) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${tokens[who]}`, 'x-auth-type': 'jwt', ...headers },
  });
  const fresh = async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    tokens = await logInAll(srv, { claire: '123456', sam: '456789' });
  };
  // A current order of 12.00.
  const newOrder = async () => {
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_pizza', price: 'prc_pizza_medium', quantity: 1 }] });
    return id;
  };
  const totals = async (id) => {
    const { leftToPay, alreadyPaid } = (await api('GET', `/pos/orders/${id}/fetch`)).json;
    return { leftToPay, alreadyPaid };
  };
  const pay = (id, body, headers) => api('POST', `/orders/${id}/payment-json`, { on_site: true, balance: 'credit', ...body }, 'claire', headers);

  before(async () => { srv = await startServer(['--test-routes']); });
  after(async () => { await srv.stop(); });

  test('the till modes carry their colour, their roads and whether the till may use them', async () => {
    await fresh();
    const list = (await srv.request('GET', '/api/v2/payment-modes/listing', { headers: device('VIRTUALDEVICE') })).json.paymentModes;
    const by = (ref) => list.find((m) => m.reference === ref);
    assert.equal(by('credit-card').pos_payment_gateway_opening, true);
    assert.equal(by('ancv').pos_payment_gateway_opening, true);
    assert.equal(by('alma').pos_payment_gateway_opening, true);
    assert.equal(by('cash').pos_cash_drawer_opening, true);
    assert.equal(by('check').modeReferenceEnabled, true);
    assert.ok(by('passculture'));
    assert.equal(by('meal-voucher').pos_allowed, false);
    for (const mode of list) assert.match(mode.color, /^#[0-9A-F]{6}$/i);
  });

  test('net paid counts captured and charged credits minus captured debits; pending and failed count nothing', async () => {
    await fresh();
    const id = await newOrder();
    const cases = [
      [{ mode: 'cash', amount: '5.0', status: 'captured' }, 500],
      [{ mode: 'credit-card', amount: '3.0', status: 'failed' }, 500],
      [{ mode: 'credit-card', amount: '3.0', status: 'pending' }, 500],
      [{ mode: 'credit-card', amount: '2.0', status: 'charged', is_cardprint: true }, 700],
      [{ mode: 'cash', amount: '1.0', status: 'captured', balance: 'debit' }, 600],
      [{ mode: 'check', amount: '9.0', status: 'captured', mode_reference: '123' }, 1500],
    ];
    for (const [body, paid] of cases) {
      const answer = await pay(id, body);
      assert.equal(answer.json.success, true, JSON.stringify(answer.json));
      const t = await totals(id);
      assert.equal(t.alreadyPaid, paid, JSON.stringify(body));
      assert.equal(t.leftToPay, 1200 - paid, JSON.stringify(body));
    }
  });

  test('the payment post refuses with HTTP 200 what must not be recorded', async () => {
    await fresh();
    const id = await newOrder();
    const cases = [
      ['zero', { mode: 'cash', amount: '0.0' }],
      ['negative', { mode: 'cash', amount: '-1.0' }],
      ['unknown mode', { mode: 'bitcoin', amount: '1.0' }],
      ['mode off the till', { mode: 'meal-voucher', amount: '1.0' }],
    ];
    for (const [what, body] of cases) {
      const answer = await pay(id, { status: 'captured', ...body });
      assert.equal(answer.status, 200, what);
      assert.equal(answer.json.success, false, what);
    }
    // A locked order and a customer cart on hold.
    for (const set of [{ locked: true }, { source: 'public', expires_on: '2030-01-01T00:00:00Z' }]) {
      const other = await newOrder();
      await srv.request('POST', `/__test/orders/${other}/set`, { body: set });
      const answer = await pay(other, { mode: 'cash', amount: '1.0', status: 'captured' });
      assert.equal(answer.json.success, false, JSON.stringify(set));
    }
    // A user without the right.
    await srv.request('POST', '/__test/patch', { body: { collection: 'accounts', _id: 'acc_sam', set: { profiles: ['gamemaster'] } } });
    const refused = await api('POST', `/orders/${id}/payment-json`, { mode: 'cash', amount: '1.0', status: 'captured' }, 'sam');
    assert.equal(refused.status, 200);
    assert.equal(refused.json.success, false);
    assert.equal((await totals(id)).alreadyPaid, 0);
  });

  test('a repeat with the same request key answers the first answer and records once', async () => {
    await fresh();
    const id = await newOrder();
    const first = await pay(id, { mode: 'cash', amount: '4.0', status: 'captured' }, { 'Idempotency-Key': 'attempt-1' });
    const again = await pay(id, { mode: 'cash', amount: '4.0', status: 'captured' }, { 'Idempotency-Key': 'attempt-1' });
    assert.deepEqual(again.json, first.json);
    assert.equal((await totals(id)).alreadyPaid, 400);
    // A refused attempt is its key's answer too: the same post gets it again, another body under the key
    // is refused and records nothing, and a new key records.
    const refused = await pay(id, { mode: 'cash', amount: '0.0', status: 'captured' }, { 'Idempotency-Key': 'attempt-2' });
    assert.equal(refused.json.success, false);
    assert.deepEqual((await pay(id, { mode: 'cash', amount: '0.0', status: 'captured' }, { 'Idempotency-Key': 'attempt-2' })).json, refused.json);
    const reused = await pay(id, { mode: 'cash', amount: '2.0', status: 'captured' }, { 'Idempotency-Key': 'attempt-2' });
    assert.equal(reused.status, 422);
    assert.equal((await totals(id)).alreadyPaid, 400);
    const retried = await pay(id, { mode: 'cash', amount: '2.0', status: 'captured' }, { 'Idempotency-Key': 'attempt-3' });
    assert.equal(retried.json.success, true);
    assert.equal((await totals(id)).alreadyPaid, 600);
  });

  // The till sends its wall-clock time; the server answers every date-time as an ISO text in UTC.
  test('"charged_on" is kept and answered as an ISO instant; a text that is no date-time is refused', async () => {
    await fresh();
    const id = await newOrder();
    const cases = [
      ['2026-12-16 10:30:05', '2026-12-16T09:30:05.000Z'], // winter: Paris is UTC+1
      ['2027-07-01 12:00:00', '2027-07-01T10:00:00.000Z'], // summer: UTC+2
      ['2026-12-16T09:30:05.000Z', '2026-12-16T09:30:05.000Z'],
      ['2026-12-16T10:30:05+01:00', '2026-12-16T09:30:05.000Z'],
    ];
    for (const [sent, kept] of cases) {
      const answer = await pay(id, { mode: 'cash', amount: '1.0', status: 'captured', charged_on: sent });
      assert.equal(answer.json.payment.charged_on, kept, sent);
      const fetched = (await api('GET', `/pos/orders/${id}/fetch`)).json.payments.find((p) => p._id === answer.json.payment._id);
      assert.equal(fetched.charged_on, kept, sent);
    }
    for (const wrong of ['hier', '16/12/2026 10:30', '2026-12-16']) {
      const answer = await pay(id, { mode: 'cash', amount: '1.0', status: 'captured', charged_on: wrong });
      assert.equal(answer.json.success, false, wrong);
    }
    assert.equal((await totals(id)).alreadyPaid, 400);
  });

  test('one terminal transaction is recorded once', async () => {
    await fresh();
    const id = await newOrder();
    const a = (await pay(id, { mode: 'credit-card', amount: '12.0', status: 'pending' })).json.payment._id;
    const b = (await pay(id, { mode: 'credit-card', amount: '12.0', status: 'pending' })).json.payment._id;
    const result = { mode: 'credit-card', amount: '12.0', status: 'captured', balance: 'credit', metadata: { GLOBAL_STATUS: '1', MERCHANT_TRANS_ID: 'TX-1' } };
    assert.equal((await api('POST', `/orders/${id}/payments/${a}`, result)).json.success, true);
    assert.equal((await api('POST', `/orders/${id}/payments/${a}`, result)).json.success, true);
    assert.equal((await totals(id)).alreadyPaid, 1200);
    const other = await api('POST', `/orders/${id}/payments/${b}`, result);
    assert.equal(other.json.success, false);
    assert.equal((await totals(id)).alreadyPaid, 1200);
  });
});
