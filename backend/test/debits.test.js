'use strict';
// Debits against the real server process: a refund never takes a payment's refunds above its amount
// (a refund waiting for its terminal counts, a failed one does not), no debit takes the order's net
// paid below 0, a card payment gets one cashback debit, a terminal result on a refund passes, and a
// credit note holds back refunds of the excess but not the cash back of a captured card.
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

  // 42.00 paid in cash for 30.00: 12.00 too much. What the till posts for a credit note: the amount in
  // currency units, "create_no_show" and "no_show_amount" in cents.
  const overpaidOrder = async () => {
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_tea', price: 'prc_tea', quantity: 10 }] });
    const cash = await pay(id, { mode: 'cash', amount: '42.0', status: 'captured', balance: 'credit' });
    assert.equal(cash.json.success, true, JSON.stringify(cash.json));
    return { id, cash: cash.json.payment._id };
  };
  const creditNote = (id, units) => api('POST', '/coupons/add', {
    to: 'a@example.com', notify: true, type: 'coupon', max_redemptions: 1, is_credit: true, order: id, customer: null,
    create_no_show: -1200, no_show_amount: 1200, amount_off: units,
  });

  test('a credit note is stored in cents, redeemed for its amount, and listed with its order unchanged', async () => {
    await fresh();
    const { id } = await overpaidOrder();
    const made = await creditNote(id, 5.5);
    assert.equal(made.json.success, true, JSON.stringify(made.json));
    assert.equal(made.json.coupon.amount_off, 550);
    const fetched = (await api('GET', `/pos/orders/${id}/fetch`)).json;
    assert.deepEqual(fetched.coupons.map((c) => [c.is_credit, c.amount_off]), [[true, 550]]);
    assert.equal(fetched.leftToPay, -1200, 'a credit note changes nothing of the order\'s figures');
    assert.equal((await api('GET', `/coupons/${made.json.coupon.reference}`)).json.coupon.amount_off, 550);

    // Redeemed on another order of 30.00: 5.50 off.
    const other = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/orders/${other}/lines`, { lines: [{ product: 'prd_tea', price: 'prc_tea', quantity: 10 }] });
    assert.equal((await api('POST', `/orders/${other}/voucher`, { voucher: made.json.coupon.reference })).json.success, true);
    assert.equal((await api('GET', `/pos/orders/${other}/fetch`)).json.leftToPay, 3000 - 550);
  });

  test('what went back as credit notes and refunds under way is not given back again', async () => {
    await fresh();
    const { id, cash } = await overpaidOrder();
    const steps = [
      ['a credit note of 5.00', () => creditNote(id, 5), true],
      ['a credit note of 7.01', () => creditNote(id, 7.01), false],
      ['a refund of the payment of 7.01', () => refund(id, cash, '7.01', 'captured', { mode: 'cash' }), false],
      ['a card refund of 4.00 waiting for its terminal', () => refund(id, cash, '4.0', 'pending'), true],
      ['a credit note of 3.01', () => creditNote(id, 3.01), false],
      ['a refund of the excess of 3.01', () => pay(id, { mode: 'cash', amount: '3.01', status: 'captured', balance: 'debit', origin_payment: '' }), false],
      ['a refund of the payment of 3.00, the rest', () => refund(id, cash, '3.0', 'captured', { mode: 'cash' }), true],
      ['one cent more as a credit note', () => creditNote(id, 0.01), false],
    ];
    for (const [what, post, accepted] of steps) {
      const answer = await post();
      assert.equal(answer.json.success, accepted, `${what}: ${JSON.stringify(answer.json)}`);
    }
    // The terminal's answer to the waiting refund still lands.
    const waiting = (await api('GET', `/pos/orders/${id}/fetch`)).json.payments.find((p) => p.status === 'pending');
    const landed = await api('POST', `/orders/${id}/payments/${waiting._id}`, { amount: '4.0', status: 'captured' });
    assert.equal(landed.json.success, true, JSON.stringify(landed.json));
    assert.equal((await api('GET', `/pos/orders/${id}/fetch`)).json.leftToPay, -500, 'the credit note still holds 5.00');
  });

  // 42.00 paid for 30.00 and a credit note of 12.00: a cash refund of 12.00 of the payment would leave
  // the order reading paid while the customer holds the 12.00 twice.
  test('after a credit note of the whole excess, no refund of the payment is taken', async () => {
    await fresh();
    const { id, cash } = await overpaidOrder();
    assert.equal((await creditNote(id, 12)).json.success, true);
    const answer = await refund(id, cash, '12.0', 'captured', { mode: 'cash' });
    assert.equal(answer.json.success, false);
    assert.match(answer.json.error, /avoirs/);
    const fetched = (await api('GET', `/pos/orders/${id}/fetch`)).json;
    assert.equal(fetched.leftToPay, -1200);
    assert.equal(fetched.order.status, 'completed');
    // Without a credit note a payment is refunded past the excess (to be paid again another way).
    const { id: plain, cash: plainCash } = await overpaidOrder();
    assert.equal((await refund(plain, plainCash, '42.0', 'captured', { mode: 'cash' })).json.success, true);
  });

  // 30.00 paid 35.00 in cash, a credit note of the 5.00 too much, a line of 10.00 added: 5.00 owed, then
  // 25.00 on the card with 20.00 of it handed back in cash.
  test('cash back on an order with a credit note is taken; a refund past the excess is still refused', async () => {
    await fresh();
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_tea', price: 'prc_tea', quantity: 10 }] });
    const cash = (await pay(id, { mode: 'cash', amount: '35.0', status: 'captured', balance: 'credit' })).json.payment._id;
    assert.equal((await creditNote(id, 5)).json.success, true);
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_water', price: 'prc_water', quantity: 5 }] });
    assert.equal((await api('GET', `/pos/orders/${id}/fetch`)).json.leftToPay, 500);
    const card = await pay(id, { mode: 'credit-card', amount: '25.0', status: 'captured', balance: 'credit', is_cashback: true, provider: 'nepting' });
    assert.equal(card.json.success, true, JSON.stringify(card.json));
    const cardId = card.json.payment._id;

    const cases = [
      ['a refund of the card of 20.00, past what the credit note leaves', () => refund(id, cardId, '20.0', 'captured', { mode: 'cash' }), false],
      ['a refund of the cash payment of 20.00 flagged as cash back', () => refund(id, cash, '20.0', 'captured', { mode: 'cash', is_cashback: true }), false],
      ['cash back of 25.01, above the card payment', () => refund(id, cardId, '25.01', 'captured', { mode: 'cash', is_cashback: true }), false],
      ['the cash back of 20.00', () => refund(id, cardId, '20.0', 'captured', { mode: 'cash', is_cashback: true }), true],
    ];
    for (const [what, post, accepted] of cases) {
      const answer = await post();
      assert.equal(answer.json.success, accepted, `${what}: ${JSON.stringify(answer.json)}`);
    }
    const fetched = (await api('GET', `/pos/orders/${id}/fetch`)).json;
    assert.equal(fetched.leftToPay, 0, 'the order is paid once the cash is back');
  });

  test('cash back naming a card payment not captured is held to the credit notes as a refund is', async () => {
    await fresh();
    const { id } = await overpaidOrder();
    assert.equal((await creditNote(id, 12)).json.success, true);
    const waiting = (await pay(id, { mode: 'credit-card', amount: '10.0', status: 'pending', balance: 'credit', provider: 'nepting' })).json.payment._id;
    const answer = await refund(id, waiting, '10.0', 'captured', { mode: 'cash', is_cashback: true });
    assert.equal(answer.json.success, false);
    assert.match(answer.json.error, /avoirs/);
  });

  test('a refund of an unknown payment is refused', async () => {
    await fresh();
    const { id } = await paidOrder();
    const answer = await refund(id, 'pay_nowhere', '1.0');
    assert.equal(answer.json.success, false);
  });
});
