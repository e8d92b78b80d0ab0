'use strict';
// Sending an order on, against the real server process: the public cart, the link payment and its
// link, the customer's notifications (all mailed to the outbox), the ship date read as Paris time.
// Far from Paris, so that a time read in the process's own zone cannot pass for Paris time.
process.env.TZ = 'America/New_York';
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, nowMs } = require('../test-support/server-process');
const { shipInstant, wholeMinutes } = require('../src/routes/sending');

describe('sending rules', () => {
  test('ship dates are Paris wall-clock times; ISO instants keep their zone', () => {
    const cases = [
      ['2024-03-07 14:05:00.000', '2024-03-07T13:05:00.000Z'], // winter: UTC+1
      ['2024-07-07 14:05:00.000', '2024-07-07T12:05:00.000Z'], // summer: UTC+2
      ['2024-03-31 03:30:00.000', '2024-03-31T01:30:00.000Z'], // the spring-forward day
      ['2024-03-07 14:05', '2024-03-07T13:05:00.000Z'],
      ['2026-12-20T10:00:00.000Z', '2026-12-20T10:00:00.000Z'],
    ];
    for (const [text, iso] of cases) assert.equal(shipInstant(text).toISOString(), iso, text);
    for (const bad of ['tomorrow-ish', '2024-02-30 10:00:00.000', '2024-03-07 25:00:00.000', '', null, 12]) {
      assert.equal(shipInstant(bad), null, String(bad));
    }
  });

  test('validity minutes are whole and above 0', () => {
    const cases = [['15', 15], [30, 30], [' 5 ', 5], ['0', null], ['-3', null], ['1.5', null], ['abc', null], ['', null], [null, null]];
    for (const [value, expected] of cases) assert.equal(wholeMinutes(value), expected, String(value));
  });
});

const CODES = { claire: '123456' };

describe('sending routes', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
  });
  const state = async () => (await srv.request('GET', '/__test/state')).json;
  // A new order of two lattes (left to pay: twice the latte's price), for Alice unless told otherwise.
  const newOrder = async ({ customer = 'cus_alice', lines = true } = {}) => {
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    if (lines) await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_latte', price: 'prc_latte', quantity: 2 }], notify: false });
    if (customer) await api('POST', `/pos/orders/${id}/update-customer-pos`, { _id: customer });
    return (await api('GET', `/pos/orders/${id}/fetch`)).json;
  };

  before(async () => {
    srv = await startServer(['--test-routes'], { TZ: 'America/New_York' });
    Object.assign(users, await logInAll(srv, CODES));
  });
  beforeEach(async () => { await srv.request('POST', '/__test/reset', { body: {} }); Object.assign(users, await logInAll(srv, CODES)); });
  after(async () => { await srv.stop(); });

  test('a cart link makes a public cart on hold that expires, and mails the customer', async () => {
    const { order } = await newOrder();
    const before = nowMs();
    const r = await api('POST', `/orders/${order._id}/switch-to-public-cart`, { to: 'bob@example.invalid', expires_on_minutes: '15' });
    assert.equal(r.json.success, true, r.text);
    const after = (await api('GET', `/pos/orders/${order._id}/fetch`)).json.order;
    assert.deepEqual([after.source, after.status], ['public', 'on-hold']);
    const expires = Date.parse(after.expires_on) - before;
    assert.ok(expires >= 15 * 60e3 - 5e3 && expires <= 15 * 60e3 + 5e3, String(expires));
    const mails = (await state()).outbox;
    assert.equal(mails.length, 1);
    assert.deepEqual([mails[0].kind, mails[0].to, mails[0].order], ['cart', 'bob@example.invalid', order._id]);
  });

  test('a cart link is refused for a bad address, bad minutes, an empty, locked or cancelled order', async () => {
    const { order } = await newOrder();
    const empty = (await newOrder({ lines: false })).order;
    const locked = (await newOrder()).order;
    await srv.request('POST', `/__test/orders/${locked._id}/set`, { body: { locked: true } });
    const cancelled = (await newOrder()).order;
    await srv.request('POST', `/__test/orders/${cancelled._id}/set`, { body: { status: 'cancelled' } });
    const cases = [
      [order._id, 'not an address', '15', /e-mail/],
      [order._id, '', '15', /e-mail/],
      [order._id, 'bob@example.invalid', '0', /minutes/],
      [order._id, 'bob@example.invalid', '2.5', /minutes/],
      [order._id, 'bob@example.invalid', '', /minutes/],
      [empty._id, 'bob@example.invalid', '15', /vide/],
      [locked._id, 'bob@example.invalid', '15', /verrouillée/],
      [cancelled._id, 'bob@example.invalid', '15', /ne peut plus/],
    ];
    for (const [id, to, minutes, error] of cases) {
      const r = await api('POST', `/orders/${id}/switch-to-public-cart`, { to, expires_on_minutes: minutes });
      assert.equal(r.json.success, false, `${to} ${minutes}`);
      assert.match(r.json.error, error, `${to} ${minutes}`);
    }
    assert.equal((await state()).outbox.length, 0);
    assert.equal((await api('GET', `/pos/orders/${order._id}/fetch`)).json.order.source, 'manual');
  });

  test('a link payment needs whole minutes and an amount within what is left; its link is mailed', async () => {
    const fetched = await newOrder();
    const id = fetched.order._id;
    const left = fetched.leftToPay;
    const link = (amount, minutes) => api('POST', `/orders/${id}/payment-json`, {
      status: 'pending', mode: 'credit-card', balance: 'credit', amount, expires_time: minutes, is_sharepay: false,
    });
    for (const [amount, minutes, error] of [[(left + 1) / 100, '30', /reste à payer/], ['1.0', '0', /minutes/], ['1.0', 'x', /minutes/]]) {
      const r = await link(String(amount), minutes);
      assert.equal(r.json.success, false, `${amount} ${minutes}`);
      assert.match(r.json.error, error);
    }
    const r = await link(String(left / 100), '30');
    assert.equal(r.json.success, true, r.text);
    assert.equal(r.json.payment.expires_time, '30');
    const sent = await api('GET', `/payments/${r.json.payment._id}/link`);
    assert.equal(sent.json.success, true, sent.text);
    const mails = (await state()).outbox;
    assert.deepEqual(mails.map((m) => [m.kind, m.to, m.payment]), [['payment_link', 'alice.moreau@example.invalid', r.json.payment._id]]);
  });

  test('no link without a customer e-mail', async () => {
    const { order } = await newOrder({ customer: null });
    const r = await api('POST', `/orders/${order._id}/payment-json`, { status: 'pending', mode: 'credit-card', balance: 'credit', amount: '1.0', expires_time: '30', is_sharepay: false });
    assert.equal(r.json.success, true, r.text);
    const sent = await api('GET', `/payments/${r.json.payment._id}/link`);
    assert.equal(sent.json.success, false);
    assert.match(sent.json.error, /e-mail/);
    assert.equal((await state()).outbox.length, 0);
  });

  test('notify mails a confirmation per booking and each gift voucher; refused with nothing or nobody to send to', async () => {
    const s = await state();
    const booked = s.orders.orders.find((o) => o.customer && o.customer.user && o.customer.user.email
      && s.orders.bookings.some((b) => b.order === o._id && b.status !== 'cancelled'));
    assert.ok(booked, 'a seeded order with a booking and a customer e-mail');
    const bookings = s.orders.bookings.filter((b) => b.order === booked._id && b.status !== 'cancelled').length;
    const vouchers = s.orders.giftVouchers.filter((v) => v.order === booked._id).length;
    const r = await api('POST', `/orders/${booked._id}/notify`, {});
    assert.equal(r.json.success, true, r.text);
    const mails = (await state()).outbox;
    assert.equal(mails.length, bookings + vouchers);
    assert.ok(mails.every((m) => m.to === booked.customer.user.email && m.order === booked._id));
    assert.equal(mails.filter((m) => m.kind === 'booking_confirmation').length, bookings);

    const plain = (await newOrder()).order;
    assert.match((await api('POST', `/orders/${plain._id}/notify`, {})).json.error, /Rien à envoyer/);
    const nobody = (await newOrder({ customer: null })).order;
    assert.match((await api('POST', `/orders/${nobody._id}/notify`, {})).json.error, /e-mail/);
    assert.equal((await state()).outbox.length, mails.length);
  });

  test('a ship date typed on a till is stored as the Paris instant', async () => {
    const { order } = await newOrder();
    const line = order.lines.find((l) => l.product && l.product._id === 'prd_latte');
    const r = await api('POST', `/orders/${order._id}/line/${line._id}/product-shipping`, { shipped_on: '2024-03-07 14:05:00.000' });
    assert.equal(r.json.success, true, r.text);
    const stored = (await api('GET', `/pos/orders/${order._id}/fetch`)).json.order.lines.find((l) => l._id === line._id);
    assert.equal(stored.shipped_on, '2024-03-07T13:05:00.000Z');
  });
});
