'use strict';
// The order-settings routes: the customer search, an order's comment thread, the search of past
// orders, and the refusals of the order changes the dialogs send.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

const CODES = { claire: '123456', hugo: '234567' };

describe('order settings', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const newOrder = async () => (await api('POST', '/orders/add', 'claire', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('customers are found by name, e-mail, phone and company; the seeded cases are there', async () => {
    const cases = [['perr', ['cus_emile']], ['MAIRIE', ['cus_mairie']], ['noemail+', ['cus_noemail']], ['00 00 00 24', ['cus_tagged']]];
    for (const [q, ids] of cases) {
      const r = await api('GET', `/customers/json?q=${encodeURIComponent(q)}`, 'claire');
      assert.equal(r.json.success, true, q);
      assert.deepEqual(r.json.results.map((c) => c._id), ids, q);
    }
    const all = await api('GET', '/customers/json?q=', 'claire');
    assert.ok(all.json.results.length <= 50 && all.json.results.some((c) => c.user.email === 'comptoir@demo-escape.invalid'));
    assert.equal(all.json.results.find((c) => c._id === 'cus_mairie').company.is_public_administration, true);
    assert.equal((await srv.request('GET', '/api/v2/customers/json?q=a', {})).status, 401);
  });

  test('every customer answers with the name keys the customer dialog reads', async () => {
    const all = (await api('GET', '/customers/json?q=', 'claire')).json.results;
    assert.ok(all.some((c) => c._id === 'cus_alice'));
    for (const c of all) {
      const { name } = c.user;
      assert.deepEqual(Object.keys(name).sort(), ['family_name', 'full', 'given_name'], c._id);
      if (!c.is_pos_customer) assert.equal(name.full, `${name.given_name} ${name.family_name}`, c._id);
    }
    const id = await newOrder();
    await api('POST', `/pos/orders/${id}/create-customer-pos`, 'claire', {});
    const placeholder = (await api('GET', `/pos/orders/${id}/fetch`, 'claire')).json.order.customer;
    assert.deepEqual(placeholder.user.name, { given_name: '', family_name: '', full: 'Client caisse' });
  });

  test('a saved form names its customer by the e-mail it was loaded with: a picked one is linked, not made again', async () => {
    const count = async () => (await api('GET', '/customers/json?q=', 'claire')).json.results.length;
    const form = (current, given, family, extra = {}) => ({
      current_email: current, source: '', company: { name: '', vat_number: '' },
      user: { name: { family_name: family, given_name: given }, email: current, phone_mobile: '+33 6 00 00 00 01', postal_code: '', ...extra },
    });
    const save = async (id, body) => (await api('POST', `/pos/orders/${id}/update-customer-pos`, 'claire', body)).json;
    const id = await newOrder();
    await api('POST', `/pos/orders/${id}/create-customer-pos`, 'claire', {});
    const before = await count();
    // Alice picked from the search: her record, her id, no new customer.
    const picked = await save(id, form('alice.moreau@example.invalid', 'Alice', 'Moreau'));
    assert.equal(picked.success, true);
    assert.equal(picked.order.customer._id, 'cus_alice');
    assert.equal(await count(), before);
    // Another customer picked on the same order replaces her, and she keeps her own details.
    const other = await save(id, form('emile.perrin@example.invalid', 'Émile', 'Perrin'));
    assert.equal(other.order.customer._id, 'cus_emile');
    assert.equal((await api('GET', '/customers/json?q=alice', 'claire')).json.results[0].user.name.full, 'Alice Moreau');
    // A form of a new person (no stored e-mail) makes one customer; the placeholder is left as it was.
    const fresh = await newOrder();
    await api('POST', `/pos/orders/${fresh}/create-customer-pos`, 'claire', {});
    const made = await save(fresh, form('', 'Inès', 'Petit'));
    assert.equal(made.success, true);
    assert.ok(!['cus_alice', 'cus_emile'].includes(made.order.customer._id));
    assert.deepEqual(made.order.customer.user.name, { given_name: 'Inès', family_name: 'Petit', full: 'Inès Petit' });
    assert.equal(await count(), before + 2, 'the new order\'s placeholder and the new customer');
  });

  test('a comment is signed by the token\'s user, dated in UTC, listed per order; an empty one is refused', async () => {
    const id = await newOrder();
    const created = await api('POST', '/comments/create-json', 'hugo', { order: id, message: 'hello' });
    assert.equal(created.json.success, true);
    assert.match(created.json.comment.created_on, /Z$/);
    const empty = await api('POST', '/comments/create-json', 'hugo', { order: id, message: '  ' });
    assert.deepEqual([empty.status, empty.json.success], [200, false]);
    const listed = await api('POST', `/comments/listing/order/${id}`, 'claire', {});
    assert.equal(listed.json.comments.length, 1);
    const [c] = listed.json.comments;
    assert.deepEqual([c.message, c.sender.color], ['hello', 'rgb(37, 99, 235)']);
    assert.match(c.sender.user.name.full, /Hugo/);
    const other = await newOrder();
    assert.deepEqual((await api('POST', `/comments/listing/order/${other}`, 'claire', {})).json.comments, []);
    assert.equal((await api('POST', '/comments/listing/order/ord_nope', 'claire', {})).json.success, false);
  });

  test('a resource already assigned, an unknown one and a sub-order of a sub-order are refused', async () => {
    const id = await newOrder();
    const assign = (resource) => api('POST', `/orders/${id}/assign-resource`, 'claire', { resource, quantity: 1, method: 'teams', seats: null });
    assert.equal((await assign('res_table_1')).json.success, true);
    for (const resource of ['res_table_1', 'res_nope']) {
      const r = await assign(resource);
      assert.deepEqual([r.status, r.json.success], [200, false], resource);
    }
    const sub = (await api('POST', `/orders/${id}/create-suborder`, 'claire', { status: 'on-hold' })).json.order._id;
    const again = await api('POST', `/orders/${sub}/create-suborder`, 'claire', { status: 'on-hold' });
    assert.deepEqual([again.status, again.json.success], [200, false]);
  });

  test('orders are searched by reference and customer; an empty text finds nothing', async () => {
    const id = await newOrder();
    await api('POST', `/pos/orders/${id}/update-customer-pos`, 'claire', { _id: 'cus_emile' });
    const reference = (await api('GET', `/pos/orders/${id}/fetch`, 'claire')).json.order.reference;
    for (const q of [reference, 'Perrin']) {
      const r = await api('GET', `/orders/search/json?q=${encodeURIComponent(q)}`, 'claire');
      assert.ok(r.json.orders.some((o) => o._id === id), q);
    }
    assert.deepEqual((await api('GET', '/orders/search/json?q=', 'claire')).json.orders, []);
  });
});
