'use strict';
// What scanned codes are looked up by: orders, tickets, vouchers, coupons, cards and product
// barcodes, unknown ones "not found"; and staff badges, answered with a one-time code that logs the
// account in once, within a minute, and never with the account's PIN.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, KEYS, logInAll, nowMs } = require('../test-support/server-process');

const CODES = { claire: '123456' };
const PINS = ['123456', '234567', '345678', '456789', '567890'];

describe('scanned-code look-ups', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: KEYS[who] ? { authorization: `Bearer ${KEYS[who]}` } : who ? { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' } : { authorization: 'JWT null', 'x-auth-type': 'jwt' },
  });
  const state = async () => (await srv.request('GET', '/__test/state')).json;

  before(async () => {
    srv = await startServer(['--test-routes']);
  });
  beforeEach(async () => {
    await srv.request('POST', '/__test/reset');
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('each kind is found by its id (or printed reference), by a user and by a device', async () => {
    const s = await state();
    const order = s.orders.orders.find((o) => o.status === 'pending');
    const ticket = s.orders.tickets[0];
    const cases = [
      [`/orders/${order._id}`, (j) => j.order._id, order._id],
      [`/orders/${order.reference}`, (j) => j.order._id, order._id],
      [`/tickets/${ticket._id}`, (j) => [j.ticket._id, j.order._id], [ticket._id, ticket.order]],
      ['/gift-vouchers/gv_demo_50', (j) => j.giftVoucher.amount_off, 5000],
      ['/gift-vouchers/gv-demo-2000', (j) => j.giftVoucher._id, 'gv_demo_20'],
      ['/coupons/cpn_welcome10', (j) => j.coupon.percent_off, 10],
      ['/coupons/WELCOME10', (j) => j.coupon._id, 'cpn_welcome10'],
      ['/loyalty-cards/250100000001', (j) => j.loyaltyCard.converted_amount, 1200],
      ['/pos/products/barcode/3760000000001', (j) => j.product._id, 'prd_espresso'],
    ];
    for (const [path, read, expected] of cases) {
      const r = await api('GET', path, 'claire');
      assert.equal(r.json.success, true, path);
      assert.deepEqual(read(r.json), expected, path);
    }
    for (const path of [`/orders/${order._id}`, '/gift-vouchers/gv_demo_50', '/coupons/STUDENT5', '/pos/products/barcode/3760000000002']) {
      assert.equal((await api('GET', path, 'VIRTUALDEVICE')).json.success, true, path);
    }
  });

  test('unknown ids answer 200 with an error containing "not found"; no credential is refused', async () => {
    for (const path of ['/orders/ord_nope', '/tickets/tkt_nope', '/gift-vouchers/nope', '/coupons/nope', '/loyalty-cards/nope', '/pos/products/barcode/0000']) {
      const r = await api('GET', path, 'claire');
      assert.equal(r.status, 200, path);
      assert.equal(r.json.success, false, path);
      assert.match(r.json.error, /not found/, path);
    }
    assert.equal((await api('GET', '/coupons/cpn_welcome10', null)).status, 401);
  });

  test('a badge search is for devices; it answers the account with a one-time code, never the PIN', async () => {
    assert.equal((await api('GET', '/search/nfc-tag?nfc_tag=04A1B2C3', 'claire')).status, 401);
    assert.equal((await api('GET', '/search/nfc-tag', 'VIRTUALDEVICE')).status, 400);

    const r = await api('GET', '/search/nfc-tag?nfc_tag=04a1b2c3', 'VIRTUALDEVICE');
    assert.equal(r.json.success, true);
    assert.equal(r.json.accounts.length, 1);
    const account = r.json.accounts[0];
    assert.deepEqual([account.username, account.color, account.user.name.full, account.profiles], ['claire', 'rgb(225, 29, 72)', 'Claire Martin', ['manager']]);
    assert.match(account.pos_code, /^[0-9a-f]{40}$/);
    for (const pin of PINS) assert.equal(r.text.includes(pin), false, pin);
    // The server keeps only a hash of what it handed out.
    assert.equal(JSON.stringify(await state()).includes(account.pos_code), false);

    const fourteen = await api('GET', '/search/nfc-tag?nfc_tag=04A1B2C3D4E5F6', 'VIRTUALDEVICE');
    assert.equal(fourteen.json.accounts[0].username, 'lea');
    assert.deepEqual((await api('GET', '/search/nfc-tag?nfc_tag=ZZZZ9999', 'VIRTUALDEVICE')).json, { success: true, accounts: [] });
  });

  test('the one-time code logs its account in once; spent, foreign or expired codes are refused', async () => {
    const codeFor = async (tag) => (await api('GET', `/search/nfc-tag?nfc_tag=${tag}`, 'VIRTUALDEVICE')).json.accounts[0].pos_code;
    const login = (username, code) => api('POST', '/auth/token-pos', null, { username, code });

    const code = await codeFor('04D4E5F6');
    const first = await login('hugo', code);
    assert.equal(first.json.success, true);
    assert.equal(first.json.user.username, 'hugo');
    const me = await srv.request('GET', '/api/v2/auth/me', { headers: { authorization: `JWT ${first.json.token}`, 'x-auth-type': 'jwt' } });
    assert.equal(me.json.user.username, 'hugo');

    const again = await login('hugo', code);
    assert.deepEqual([again.status, again.json.success], [200, false]);
    assert.match(again.json.error, /Badge/);

    // Hugo's code does not open Claire's account, and is spent by the try.
    const other = await codeFor('04D4E5F6');
    assert.equal((await login('claire', other)).json.success, false);
    assert.equal((await login('hugo', other)).json.success, false);

    // Past its minute a code is refused.
    const late = await codeFor('04D4E5F6');
    const issued = (await state()).data.badgeCodes.at(-1);
    await srv.request('POST', '/__test/patch', { body: { collection: 'badgeCodes', _id: issued._id, set: { expires_at: nowMs() - 60e3 } } });
    assert.equal((await login('hugo', late)).json.success, false);

    // The PIN road is unchanged.
    assert.equal((await login('hugo', '234567')).json.success, true);
  });
});
