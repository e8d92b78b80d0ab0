'use strict';
// The order list's listing filters and seed, the first invoice of an order, a card's movements on an
// order, and the removal that only takes an empty order.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, now } = require('../test-support/server-process');
const { parisDay } = require('../src/orders/paris-time');

const CODES = { claire: '123456', hugo: '234567' };
const EMMA = '250100000001';

describe('order list', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const listing = async (query) => (await api('GET', `/pos/orders/listing?${new URLSearchParams(query)}`, 'claire')).json.orders;
  const today = () => parisDay(now());

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('the seed holds today\'s orders of every status, a locked one, comments, other tills', async () => {
    const orders = await listing({ date: today(), limit: 100 });
    const statuses = new Set(orders.map((o) => o.status));
    for (const s of ['pending', 'on-hold', 'completed', 'failed', 'refunded', 'cancelled']) assert.ok(statuses.has(s), s);
    assert.ok(orders.some((o) => o.locked === true));
    assert.ok(orders.some((o) => o.pos_observations) && orders.some((o) => o.last_observations) && orders.some((o) => o.observations));
    assert.ok(new Set(orders.map((o) => o.pos_serial_number)).size >= 3);
    for (const key of ['_id', 'reference', 'status', 'locked', 'customer', 'amount_charged', 'missingPayment', 'updated_on',
      'observations', 'last_observations', 'pos_observations', 'date', 'play_date', 'room_players']) {
      assert.ok(orders.every((o) => key in o), key);
    }
    assert.ok(orders.every((o) => parisDay(new Date(o.date)) === today()));
  });

  test('filters: played today, this till, a status, the limit; no date lists every day', async () => {
    const dated = await listing({ date: today(), limit: 100 });
    const played = await listing({ play_date: today(), limit: 100 });
    assert.ok(played.every((o) => parisDay(new Date(o.play_date)) === today()));
    assert.ok(played.some((o) => parisDay(new Date(o.date)) !== today()), 'booked yesterday, played today');
    const own = await listing({ date: today(), pos_serial_number: 'E800SERIAL01', limit: 100 });
    assert.ok(own.length > 0 && own.every((o) => o.pos_serial_number === 'E800SERIAL01'));
    const pending = await listing({ status: 'pending', limit: 100 });
    assert.ok(pending.length > 0 && pending.every((o) => o.status === 'pending'));
    assert.equal((await listing({ date: today(), limit: 2 })).length, 2);
    const all = await listing({ limit: 100 });
    assert.ok(all.length > dated.length);
    // Newest first; orders of the same instant may come in either order.
    assert.ok(dated.every((o, i) => i === 0 || dated[i - 1].date >= o.date), 'newest first');
  });

  test('the first invoice is stored and comes back with the order; it takes the right', async () => {
    const [order] = await listing({ status: 'completed', limit: 1 });
    const refused = await api('POST', `/orders/${order._id}/invoice`, 'hugo', { amount_charged: order.amount_charged });
    assert.equal(refused.status, 403);
    const made = await api('POST', `/orders/${order._id}/invoice`, 'claire', { amount_charged: order.amount_charged });
    assert.equal(made.json.success, true);
    const fetched = (await api('GET', `/pos/orders/${order._id}/fetch`, 'claire')).json;
    assert.deepEqual(fetched.invoices.map((i) => [i.order, i.amount_charged]), [[order._id, order.amount_charged]]);
  });

  test('a card\'s movements on an order; an unknown card is refused', async () => {
    const [order] = await listing({ status: 'completed', limit: 1 });
    const answer = (await api('GET', `/loyalty-cards/${EMMA}/movements/${order.uuid}`, 'claire')).json;
    assert.equal(answer.success, true);
    assert.equal(answer.loyaltyCard.uuid, EMMA);
    assert.deepEqual(answer.movements.map((m) => [m.type, m.points]), [['credit', Math.floor(order.amount_charged / 100)]]);
    const unknown = (await api('GET', `/loyalty-cards/nope/movements/${order.uuid}`, 'claire')).json;
    assert.equal(unknown.success, false);
  });

  test('only an empty order is removed', async () => {
    const [full] = await listing({ status: 'pending', limit: 1 });
    const refused = await api('POST', `/orders/${full._id}/remove`, 'claire', {});
    assert.deepEqual([refused.status, refused.json.success], [200, false]);
    assert.match(refused.json.error, /lignes/);
    const empty = (await api('POST', '/orders/add', 'claire', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    const removed = await api('POST', `/orders/${empty}/remove`, 'claire', {});
    assert.equal(removed.json.success, true);
  });
});

// The listing reads the Paris day of every order on each request; the day is remembered per UTC hour.
describe('the Paris day of an instant', () => {
  test('is right on both sides of midnight, in winter, in summer and on the days the clocks change', () => {
    const cases = [
      ['2026-01-15T22:59:59.999Z', '2026-01-15'],
      ['2026-01-15T23:00:00.000Z', '2026-01-16'],
      ['2026-07-14T21:59:59.999Z', '2026-07-14'],
      ['2026-07-14T22:00:00.000Z', '2026-07-15'],
      // Spring forward: the day starts at 23:00 UTC the evening before and ends at 22:00 UTC.
      ['2026-03-28T22:59:59.999Z', '2026-03-28'],
      ['2026-03-28T23:00:00.000Z', '2026-03-29'],
      ['2026-03-29T01:30:00.000Z', '2026-03-29'],
      ['2026-03-29T21:59:59.999Z', '2026-03-29'],
      ['2026-03-29T22:00:00.000Z', '2026-03-30'],
      // Fall back: the day starts at 22:00 UTC the evening before and ends at 23:00 UTC.
      ['2026-10-24T21:59:59.999Z', '2026-10-24'],
      ['2026-10-24T22:00:00.000Z', '2026-10-25'],
      ['2026-10-25T00:30:00.000Z', '2026-10-25'],
      ['2026-10-25T01:30:00.000Z', '2026-10-25'],
      ['2026-10-25T22:59:59.999Z', '2026-10-25'],
      ['2026-10-25T23:00:00.000Z', '2026-10-26'],
    ];
    // Twice over: the second round is answered from what the first one remembered.
    for (let round = 0; round < 2; round++) {
      for (const [instant, day] of cases) assert.equal(parisDay(new Date(instant)), day, `${instant} (round ${round})`);
    }
    assert.throws(() => parisDay(new Date('not a date')), RangeError);
  });
});
