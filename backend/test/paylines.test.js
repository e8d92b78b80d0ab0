'use strict';
// Paying by lines against the real server process: the seeded orders of the calculation tools, the
// paid lines kept per payment and handed back by the fetch, and the refusals of paid lines that do not
// fit the order.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

const CODES = { claire: '123456' };

describe('paying by lines', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
  });
  const seeded = async (note) => {
    const state = (await srv.request('GET', '/__test/state')).json;
    return state.orders.orders.find((o) => o.pos_observations === note);
  };
  const fetchOrder = async (id) => (await api('GET', `/pos/orders/${id}/fetch`)).json;
  const pay = (id, cents, extra = {}) => api('POST', `/orders/${id}/payment-json`, {
    mode: 'cash', amount: (cents / 100).toFixed(1), status: 'captured', balance: 'credit', on_site: true, ...extra,
  });

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  beforeEach(async () => { await srv.request('POST', '/__test/reset', { body: {} }); Object.assign(users, await logInAll(srv, CODES)); });
  after(async () => { await srv.stop(); });

  test('the shares order: 4 players, 50.00 in all, 30.00 left after a payment without paid lines', async () => {
    const order = await seeded("Partage de l'addition en parts égales");
    const answer = await fetchOrder(order._id);
    assert.equal(answer.order.room_players, 4);
    assert.equal(answer.order.amount_charged, 5000);
    assert.equal(answer.leftToPay, 3000);
    assert.deepEqual(answer.payments.map((p) => p.origin_paid_lines), [undefined]);
  });

  test('the lines order: one unit of the 3-unit line paid by its lines, discounts per unit, unlinked payments', async () => {
    const order = await seeded('Paiement par ligne');
    const answer = await fetchOrder(order._id);
    const tickets = answer.order.lines.find((l) => l.quantity === 3);
    assert.equal(tickets.price.amount_charged, 1000);
    const linked = answer.payments.filter((p) => Array.isArray(p.origin_paid_lines));
    assert.deepEqual(linked.map((p) => p.origin_paid_lines.map((e) => [e.line, e.quantity])), [[[tickets._id, 1]]]);
    assert.deepEqual(answer.payments.filter((p) => !p.origin_paid_lines).map((p) => p.status).sort(), ['captured', 'failed']);
    // A discount of 3.00 on two pizzas: 1.50 off each unit.
    const pizza = answer.order.lines.find((l) => l.product && l.product._id === 'prd_pizza');
    assert.deepEqual(answer.order.discount_lines.flatMap((d) => d.lines), [{ line: pizza._id, unit_amount_charged: 150, unit_amount: 150, unit_amount_tax: 14 }]);
    for (const kind of ['coupon', 'booking', 'package']) assert.ok(answer.order.lines.some((l) => l[kind]), kind);
    assert.ok(answer.order.lines.some((l) => l.origin === 'sub' && l.origin_uuid), 'a product with a sub-line');
  });

  test('paid lines are kept with the payment and handed back; units past what is left are refused', async () => {
    const order = await seeded('Paiement par ligne');
    const tickets = (await fetchOrder(order._id)).order.lines.find((l) => l.quantity === 3);
    const entry = (quantity) => ({ line: tickets._id, price: 'prc_ticket_single', product: 'prd_ticket_single', booking: null, quantity, amount: 1000 * quantity });

    const tooMany = await pay(order._id, 3000, { origin_paid_lines: [entry(3)] });
    assert.equal(tooMany.status, 200);
    assert.equal(tooMany.json.success, false);
    assert.match(tooMany.json.error, /2 unité/);

    // Split over two entries of the same line, the units still add up.
    const split = await pay(order._id, 3000, { origin_paid_lines: [entry(2), entry(1)] });
    assert.equal(split.json.success, false);

    const ok = await pay(order._id, 2000, { origin_paid_lines: [entry(2)] });
    assert.equal(ok.json.success, true, ok.text);
    const answer = await fetchOrder(order._id);
    const mine = answer.payments.find((p) => p._id === ok.json.payment._id);
    assert.deepEqual(mine.origin_paid_lines, [entry(2)]);

    const none = await pay(order._id, 1000, { origin_paid_lines: [entry(1)] });
    assert.equal(none.json.success, false);
    assert.match(none.json.error, /0 unité/);
  });

  test('a failed payment settles no unit: its units can be paid again', async () => {
    const order = await seeded('Paiement par ligne');
    const tickets = (await fetchOrder(order._id)).order.lines.find((l) => l.quantity === 3);
    const entry = { line: tickets._id, quantity: 2, amount: 2000 };
    assert.equal((await pay(order._id, 2000, { status: 'failed', origin_paid_lines: [entry] })).json.success, true);
    assert.equal((await pay(order._id, 2000, { origin_paid_lines: [entry] })).json.success, true);
  });

  test('paid lines that name no line of the order, or are malformed, are refused and record nothing', async () => {
    const order = await seeded('Paiement par ligne');
    const answer = await fetchOrder(order._id);
    const discount = answer.order.lines.find((l) => l.discount_line);
    const other = (await seeded("Partage de l'addition en parts égales"));
    const otherLine = (await fetchOrder(other._id)).order.lines[0];
    const cases = [
      [{ line: 'line_nowhere', quantity: 1 }],
      [{ line: otherLine._id, quantity: 1 }],
      [{ line: discount._id, quantity: 1 }],
      [{ line: answer.order.lines[0]._id, quantity: 0 }],
      [{ line: answer.order.lines[0]._id, quantity: 1.5 }],
      [{ quantity: 1 }],
      [null],
    ];
    for (const paidLines of cases) {
      const r = await pay(order._id, 1000, { origin_paid_lines: paidLines });
      assert.equal(r.json.success, false, JSON.stringify(paidLines));
    }
    const notAList = await pay(order._id, 1000, { origin_paid_lines: { line: 'x' } });
    assert.equal(notAList.json.success, false);
    assert.equal((await fetchOrder(order._id)).payments.length, answer.payments.length);
  });
});
