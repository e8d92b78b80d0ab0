'use strict';
// The cash registers against the real server process: amounts computed from the last check and the
// movements after it, transfers and checks with their refusals and request keys, the lock of a day (and
// its card payments still pending) and the X ticket's listing and reports, with the rights each route needs.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, device, now } = require('../test-support/server-process');
const { parisDay } = require('../src/orders/paris-time');
const { movementCents, businessDay } = require('../src/routes/cash-register');

describe('cash register', () => {
  let srv;
  let tokens;
  const api = (method, p, body, who = 'claire', headers = {}) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${tokens[who]}`, 'x-auth-type': 'jwt', ...headers },
  });
  const fresh = async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    tokens = await logInAll(srv, { claire: '123456', lea: '345678' });
  };
  const location = async (id) => (await api('GET', `/pos/payment-storage/location/${id}`)).json;
  const held = (loc, mode) => loc.paymentStorageLocation.amount_details.find((d) => d.mode === mode)?.amount ?? 0;
  const today = () => parisDay(now());

  before(async () => { srv = await startServer(['--test-routes']); });
  after(async () => { await srv.stop(); });

  test('movement amounts: decimals above 0 with at most two decimals; the business day turns at 04:00 Paris', () => {
    const cases = [['12.5', 1250], ['12.50', 1250], ['0.01', 1], [12, 1200], ['0', null], ['0.00', null], ['-3', null],
      ['1.234', null], ['12,5', null], ['', null], ['abc', null], [null, null]];
    for (const [input, expected] of cases) assert.equal(movementCents(input), expected, String(input));
    // 02:30 and 04:00 in Paris (winter, UTC+1).
    assert.equal(businessDay(new Date('2026-12-15T01:30:00Z')), '2026-12-14');
    assert.equal(businessDay(new Date('2026-12-15T03:00:00Z')), '2026-12-15');
    // The nights of summer time: by the wall clock's 04:00, not four hours after midnight.
    for (const [utc, day] of [['2027-03-28T01:30:00Z', '2027-03-27'], ['2027-03-28T02:30:00Z', '2027-03-28'],
      ['2027-10-31T02:30:00Z', '2027-10-30'], ['2027-10-31T03:00:00Z', '2027-10-31']]) {
      assert.equal(businessDay(new Date(utc)), day, utc);
    }
  });

  test('a location answer is its last check plus the movements after it; the device reads its own', async () => {
    await fresh();
    const bar = await location('psl_bar_register');
    assert.equal(bar.success, true);
    assert.match(bar.lastHistory.created_on, /T23:30:00\.000Z$/);
    const movements = (await api('GET', '/pos/payment-storage/locations/psl_bar_register/movements/?start=1970-01-01')).json.movements;
    const after = movements.filter((m) => m.created_on > bar.lastHistory.created_on && m.payment_mode === 'cash');
    assert.equal(held(bar, 'cash'), 5000 + after.reduce((s, m) => s + m.amount, 0));
    const total = bar.paymentStorageLocation.amount_details.reduce((s, d) => s + d.amount, 0);
    assert.equal(bar.paymentStorageLocation.amount, total);
    // The device's start-up read of its own register gives the same computed record.
    const own = await srv.request('GET', '/api/v2/pos/payment-storage/location/A920SERIAL01', { headers: device('A920SERIAL01') });
    assert.deepEqual(own.json.paymentStorageLocation, bar.paymentStorageLocation);
    // Newest first, every one from the asked Paris day on.
    const sorted = [...movements].sort((a, b) => (a.created_on < b.created_on ? 1 : -1));
    assert.deepEqual(movements.map((m) => m._id), sorted.map((m) => m._id));
    const later = (await api('GET', `/pos/payment-storage/locations/psl_bar_register/movements/?start=${today()}`)).json.movements;
    assert.ok(later.every((m) => parisDay(new Date(m.created_on)) >= today()));
  });

  test('cash paid with change gives the money received in and the change out; a refund goes out', async () => {
    await fresh();
    const order = (await api('POST', '/orders/add', { pos_serial_number: 'A920SERIAL01' })).json.order._id;
    await api('POST', `/orders/${order}/lines`, { lines: [{ product: 'prd_tea', price: 'prc_tea', quantity: 4 }] });
    const before = held(await location('psl_bar_register'), 'cash');
    const paid = await api('POST', `/orders/${order}/payment-json`, {
      on_site: true, mode: 'cash', amount: '12.0', status: 'captured', balance: 'credit', pos_serial_number: 'A920SERIAL01',
      metadata: { amount_received: '2000', amount_returned: '800' },
    });
    assert.equal(paid.json.success, true, JSON.stringify(paid.json));
    const moves = (await api('GET', `/pos/payment-storage/locations/psl_bar_register/movements/?start=${today()}`)).json.movements
      .filter((m) => m.order?._id === order);
    assert.deepEqual(moves.map((m) => [m.amount, m.type]).sort(), [[-800, 'out'], [2000, 'in']]);
    assert.equal(moves[0].request_account.user.name.full, 'Claire Martin');
    assert.equal(held(await location('psl_bar_register'), 'cash'), before + 1200);
    await api('POST', `/orders/${order}/payment-json`, {
      on_site: true, mode: 'cash', amount: '2.0', status: 'captured', balance: 'debit', pos_serial_number: 'A920SERIAL01',
    });
    assert.equal(held(await location('psl_bar_register'), 'cash'), before + 1000);
  });

  test('a transfer goes out of its source and into its destination; refusals leave both as they were', async () => {
    await fresh();
    const main = held(await location('psl_main_register'), 'cash');
    const safe = held(await location('psl_safe'), 'cash');
    const body = (extra) => ({
      date: today(), amount: '12.5', payment_mode: 'cash', type: 'out', payment_storage_location_from: 'psl_main_register',
      payment_storage_location_to: 'psl_safe', description: 'Dépôt', pos_serial_number: 'VIRTUALDEVICE', ...extra,
    });
    const refusals = [
      ['zero', { amount: '0' }], ['negative', { amount: '-1' }], ['three decimals', { amount: '1.005' }],
      ['above what the source holds', { amount: String(main / 100 + 1) }], ['unknown mode', { payment_mode: 'bitcoin' }],
      ['unknown destination', { payment_storage_location_to: 'psl_nowhere' }],
      ['destination is the source', { payment_storage_location_to: 'psl_main_register' }],
    ];
    for (const [what, extra] of refusals) {
      const r = await api('POST', '/pos/payment-storage/locations/psl_main_register/movements', body(extra));
      assert.equal(r.status, 200, what);
      assert.equal(r.json.success, false, what);
      assert.ok(r.json.error, what);
    }
    assert.equal((await api('POST', '/pos/payment-storage/locations/psl_nowhere/movements', body({}))).json.success, false);
    // The same content sent twice under one request key is recorded once.
    const key = { 'Idempotency-Key': 'mv-1' };
    let made;
    for (let i = 0; i < 2; i++) {
      const r = await api('POST', '/pos/payment-storage/locations/psl_main_register/movements', body({}), 'claire', key);
      assert.equal(r.json.success, true, JSON.stringify(r.json));
      made = r.json.movement._id;
    }
    assert.equal(held(await location('psl_main_register'), 'cash'), main - 1250);
    assert.equal(held(await location('psl_safe'), 'cash'), safe + 1250);
    // The day's list holds the seeded payments too (before dawn they are dated later today).
    const out = (await api('GET', `/pos/payment-storage/locations/psl_main_register/movements/?start=${today()}`)).json.movements
      .find((m) => m._id === `${made}_out`);
    assert.equal(out.amount, -1250);
    assert.equal(out.type, 'out');
    assert.equal(out.payment_storage_location_to.name, 'Coffre');
    assert.equal(out.description, 'Dépôt');
  });

  test('a check records the counted amounts; a reset mode starts again from 0; bad checks are refused', async () => {
    await fresh();
    const loc = (await location('psl_main_register')).paymentStorageLocation;
    const entries = Object.fromEntries(loc.amount_details.map((d) => [d.mode, { amount: d.amount, new_amount: d.amount }]));
    entries.cash = { amount: held({ paymentStorageLocation: loc }, 'cash'), new_amount: 18240, details: { 5000: 3, 200: 12 } };
    const refusals = [
      ['a held mode missing', { check: entries.check }],
      ['a negative count', { ...entries, check: { new_amount: -1 } }],
      ['a fraction of a cent', { ...entries, check: { new_amount: 10.5 } }],
      ['a count as text', { ...entries, check: { new_amount: '100' } }],
      ['no map', null],
    ];
    for (const [what, details] of refusals) {
      const r = await api('POST', '/pos/payment-storage/locations/psl_main_register/amount-details', { amount_details: details, observations: '' });
      assert.equal(r.json.success, false, what);
    }
    const ok = await api('POST', '/pos/payment-storage/locations/psl_main_register/amount-details', { amount_details: entries, observations: 'Écart de caisse' });
    assert.equal(ok.json.success, true, JSON.stringify(ok.json));
    const after = await location('psl_main_register');
    assert.equal(after.lastHistory.observations, 'Écart de caisse');
    assert.equal(after.lastHistory.account.user.name.full, 'Claire Martin');
    assert.equal(held(after, 'cash'), 18240);
    assert.equal(held(after, 'credit-card'), 0); // auto-validated and reset at each check
    assert.equal(held(after, 'check'), entries.check.new_amount);
  });

  test('the day answers the keys the close of day reads, its figures counting only captured payments', async () => {
    await fresh();
    const day = today();
    const before = (await api('GET', `/pos/lock/day?start=${day}`)).json;
    assert.equal(before.success, true);
    assert.deepEqual(Object.keys(before).sort(), ['orders', 'payments', 'success', 'sumOrders', 'sumPayments']);

    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_tea', price: 'prc_tea', quantity: 10 }] });
    const pay = async (body) => {
      const answer = await api('POST', `/orders/${id}/payment-json`, { on_site: true, balance: 'credit', ...body });
      assert.equal(answer.json.success, true, JSON.stringify(answer.json));
      return answer.json.payment._id;
    };
    const cases = [
      ['a card payment on the terminal', { mode: 'credit-card', amount: '4.0', status: 'pending', provider: 'nepting' }, false],
      ['a payment link', { mode: 'credit-card', amount: '3.0', status: 'pending', expires_time: '30' }, false],
      ['a cheque pending', { mode: 'check', amount: '1.0', status: 'pending' }, false],
      ['a failed card payment', { mode: 'credit-card', amount: '5.0', status: 'failed' }, false],
      ['a captured card payment', { mode: 'credit-card', amount: '6.0', status: 'captured' }, true],
    ];
    const listed = new Map();
    for (const [what, body, counts] of cases) listed.set(await pay(body), [what, counts]);
    const after = (await api('GET', `/pos/lock/day?start=${day}`)).json;
    for (const [paymentId, [what, counts]] of listed) {
      assert.equal(after.payments.some((p) => p._id === paymentId), counts, what);
    }
    assert.equal(after.sumPayments, before.sumPayments + 600, 'only the captured one is in the day\'s payments');
    assert.deepEqual(Object.keys(after).sort(), ['orders', 'payments', 'success', 'sumOrders', 'sumPayments']);
  });

  test('the day: its figures, a lock for one past or present day, then refused; Z ticket kept', async () => {
    await fresh();
    const day = today();
    const open = await api('GET', `/pos/lock/day?start=${day}`);
    assert.equal(open.json.success, true);
    const { payments, orders } = open.json;
    const credit = payments.filter((p) => p.balance !== 'debit').reduce((s, p) => s + p.amount, 0);
    const debit = payments.filter((p) => p.balance === 'debit').reduce((s, p) => s + p.amount, 0);
    assert.ok(debit > 0, 'the seed holds a refund');
    assert.equal(open.json.sumPayments, credit - debit);
    assert.ok(orders.some((o) => o.customer?.is_company && o.customer?.is_public_administration));
    assert.ok(orders.some((o) => o.customer?.is_company && !o.customer?.is_public_administration));
    assert.ok(payments.every((p) => p.order?.reference && p.charged_on));

    const refused = [
      [{ start: day }, 400], [{ start: day, end: '2020-01-02' }, 400], [{ start: 'yesterday', end: 'yesterday' }, 400],
      [{ start: '2099-01-01', end: '2099-01-01' }, 200],
    ];
    for (const [body, status] of refused) {
      const r = await api('POST', '/pos/lock/day', body);
      assert.equal(r.status, status, JSON.stringify(body));
      if (status === 200) assert.equal(r.json.success, false);
    }
    const closing = businessDay(now());
    assert.equal((await api('POST', '/pos/lock/day', { start: closing, end: closing })).json.success, true);
    assert.equal((await api('POST', '/pos/lock/day', { start: closing, end: closing })).json.success, false);
    assert.equal((await api('GET', `/pos/lock/day?start=${closing}`)).json.success, false);
    const state = (await srv.request('GET', '/__test/state')).json;
    assert.equal(state.data.cashRegister.zTickets.length, 1);
    assert.equal(state.data.cashRegister.zTickets[0].day, closing);
  });

  test('X ticket: the listing per device or for all, the two reports as PDFs', async () => {
    await fresh();
    const day = today();
    const all = (await api('GET', `/payments/listing?status=captured&pos_serial_number=&start=${day}&end=${day}`)).json;
    const own = (await api('GET', `/payments/listing?status=captured&pos_serial_number=VIRTUALDEVICE&start=${day}&end=${day}`)).json;
    assert.equal(all.success, true);
    assert.ok(own.payments.length > 0 && own.payments.length < all.payments.length);
    assert.ok(own.payments.every((p) => p.pos_serial_number === 'VIRTUALDEVICE' && p.status === 'captured'));
    const cash = all.payments.filter((p) => p.mode === 'cash').reduce((s, p) => s + (p.balance === 'debit' ? -p.amount : p.amount), 0);
    assert.equal(all.amountByMode.cash, cash);
    for (const path of [`/statistics/accounting/x/day/payments?pos_serial_number=&date=${day}`, `/statistics/accounting/x/day/sales?date=${day}`]) {
      const r = await api('GET', path);
      assert.equal(r.status, 200, path);
      assert.match(r.type, /application\/pdf/);
      assert.ok(r.text.startsWith('%PDF-'), path);
    }
  });

  test('rights: a cashier gets 403 on every route, a manager passes', async () => {
    await fresh();
    const day = today();
    const routes = [
      ['GET', '/pos/payment-storage/locations/psl_main_register/movements/?start=2020-01-01'],
      ['POST', '/pos/payment-storage/locations/psl_main_register/movements', {}],
      ['POST', '/pos/payment-storage/locations/psl_main_register/amount-details', {}],
      ['GET', `/pos/lock/day?start=${day}`],
      ['POST', '/pos/lock/day', { start: day, end: day }],
      ['GET', `/payments/listing?start=${day}&end=${day}`],
      ['GET', `/statistics/accounting/x/day/payments?date=${day}`],
      ['GET', `/statistics/accounting/x/day/sales?date=${day}`],
    ];
    for (const [method, path, body] of routes) {
      assert.equal((await api(method, path, body, 'lea')).status, 403, `${method} ${path}`);
    }
    assert.equal((await api('GET', `/pos/lock/day?start=${day}`)).status, 200);
  });
});
