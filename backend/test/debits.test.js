'use strict';
// Debits against the real server process: a refund never takes a payment's refunds above its amount
// (a refund waiting for its terminal counts, a failed one does not), no debit takes the order's net
// paid below 0, a card payment gets one cashback debit, and a terminal result on a refund passes.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

describe('debits', () => {
  let srv;
  let tokens;
  const api = (method, p, body, who = 'claire') => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${tokens[who]}`, 'x-auth-type': 'jwt' },
  });
  const fresh = async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    tokens = await logInAll(srv, { claire: '123456' });
  };
  // A current order of 30.00 (ten teas) paid 30.00 by card; gives the order and the card payment.
  const paidOrder = async () => {
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_tea', price: 'prc_tea', quantity: 10 }] });
    const card = await pay(id, { mode: 'credit-card', amount: '30.0', status: 'captured', balance: 'credit' });
    assert.equal(card.json.success, true, JSON.stringify(card.json));
    return { id, card: card.json.payment._id };
  };
  const pay = (id, body) => api('POST', `/orders/${id}/payment-json`, { on_site: true, ...body });
  const refund = (id, origin, amount, status = 'captured', extra = {}) => pay(id, {
    mode: 'credit-card', amount, status, balance: 'debit', origin_payment: origin, ...extra,
  });

  before(async () => { srv = await startServer(['--test-routes']); });
  after(async () => { await srv.stop(); });

  test('refunds of one payment stay within its amount; pending ones count, failed ones do not', async () => {
    await fresh();
    const { id, card } = await paidOrder();
    const steps = [
      ['10.00 waiting for the terminal', '10.0', 'pending', true],
      ['25.00 more', '25.0', 'captured', false],
      ['a failed 25.00', '25.0', 'failed', true],
      ['20.00, the rest', '20.0', 'captured', true],
      ['one cent more', '0.01', 'captured', false],
    ];
    for (const [what, amount, status, accepted] of steps) {
      const answer = await refund(id, card, amount, status);
      assert.equal(answer.status, 200, what);
      assert.equal(answer.json.success, accepted, `${what}: ${JSON.stringify(answer.json)}`);
      if (!accepted) assert.match(answer.json.error, /dépasse/, what);
    }
  });

  test('a debit never takes the net paid below 0, with or without an origin payment', async () => {
    await fresh();
    const { id } = await paidOrder();
    assert.equal((await pay(id, { mode: 'cash', amount: '30.01', status: 'captured', balance: 'debit', origin_payment: '' })).json.success, false);
    assert.equal((await pay(id, { mode: 'cash', amount: '30.0', status: 'captured', balance: 'debit', origin_payment: '' })).json.success, true);
    assert.equal((await pay(id, { mode: 'cash', amount: '0.01', status: 'captured', balance: 'debit' })).json.success, false);
  });

  test('one cashback debit per card payment', async () => {
    await fresh();
    const { id, card } = await paidOrder();
    const cashback = () => refund(id, card, '5.0', 'captured', { mode: 'cash', is_cashback: true });
    assert.equal((await cashback()).json.success, true);
    const again = await cashback();
    assert.equal(again.json.success, false);
    assert.match(again.json.error, /rendu de monnaie/);
  });

  test('the terminal result of a waiting refund is recorded; an update cannot raise it past the payment', async () => {
    await fresh();
    const { id, card } = await paidOrder();
    const waiting = (await refund(id, card, '10.0', 'pending')).json.payment._id;
    const result = await api('POST', `/orders/${id}/payments/${waiting}`, {
      mode: 'credit-card', amount: '10.0', status: 'captured', balance: 'debit', provider: 'nepting',
    });
    assert.equal(result.json.success, true, JSON.stringify(result.json));
    const raised = await api('POST', `/orders/${id}/payments/${waiting}`, { amount: '30.01', status: 'captured' });
    assert.equal(raised.json.success, false);
    const { alreadyPaid } = (await api('GET', `/pos/orders/${id}/fetch`)).json;
    assert.equal(alreadyPaid, 2000);
  });

  test('a refund of an unknown payment is refused', async () => {
    await fresh();
    const { id } = await paidOrder();
    const answer = await refund(id, 'pay_nowhere', '1.0');
    assert.equal(answer.json.success, false);
  });
});
