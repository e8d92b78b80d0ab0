'use strict';
// The search of past orders (the keys its grid reads) and the seeded family of linked orders.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

const CODES = { claire: '123456' };

describe('order search and linked orders', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const search = async (q) => (await api('GET', `/orders/search/json?q=${encodeURIComponent(q)}`, 'claire')).json;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('a result carries the keys of the grid; a company of the public administration is flagged', async () => {
    const id = (await api('POST', '/orders/add', 'claire', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    await api('POST', `/pos/orders/${id}/update-customer-pos`, 'claire', { _id: 'cus_mairie' });
    const answer = await search('mairie de lyon');
    assert.equal(answer.success, true);
    const found = answer.orders.find((o) => o._id === id);
    for (const key of ['_id', 'date', 'reference', 'locked', 'play_date', 'lines', 'customer', 'amount_charged', 'status']) {
      assert.ok(key in found, key);
    }
    assert.equal(found.customer.is_company, true);
    assert.equal(found.customer.is_public_administration, true);
    assert.equal(found.customer.user.name.full, 'Service Jeunesse');
    assert.ok(found.date.endsWith('Z'));
    assert.deepEqual((await search('F-MAIN')).orders.map((o) => o.customer.is_company), [false]);
  });

  test('a booked order has a line with a booking; blanks alone find nothing', async () => {
    const all = (await search('c')).orders;
    assert.ok(all.some((o) => o.lines.some((l) => l.booking)));
    assert.ok(all.length <= 200);
    assert.deepEqual((await search('   ')).orders, []);
  });

  test('the seeded family: a main order whose sub-orders were made at 10:00 then 09:00', async () => {
    const main = (await search('F-MAIN')).orders[0];
    const fetched = (await api('GET', `/pos/orders/${main._id}/fetch`, 'claire')).json;
    assert.deepEqual(fetched.linkOrders.map((o) => o.reference), ['F-SUB-10', 'F-SUB-09']);
    assert.ok(fetched.leftToPay > 0);
    const [late, early] = fetched.linkOrders;
    assert.ok(early.created_on < late.created_on);
    assert.equal(late.origin, 'sub');
    assert.equal(late.origin_order, main._id);
    const sub = (await api('GET', `/pos/orders/${early._id}/fetch`, 'claire')).json;
    assert.deepEqual(sub.linkOrders.map((o) => o.reference).sort(), ['F-MAIN', 'F-SUB-10']);
    assert.equal((await api('GET', `/pos/orders/${late._id}/fetch`, 'claire')).json.leftToPay, 0);
  });
});
