'use strict';
// Packages against the real server process: the estimate prices package items from the package's
// own prices (0 without one) and refuses an item the package does not offer or a room without its
// slot; a saved package sub-line keeps its group and package uuids through a line update, which may
// swap it for another entry of its item; the seeded package with weights and calculated quantities.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');
const { loadSeed } = require('../src/seed');

const SLOT = 'pirates-20300115-1400';

describe('packages', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
  });
  const estimate = (items) => api('POST', '/pos/estimate-cart-json', { cart_items: items });
  const pkg = { package: 'prd_pkg_birthday' };

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, { claire: '123456' }));
  });
  after(async () => { await srv.stop(); });

  test('the estimate prices package items from the package prices, products then the room', async () => {
    const r = await estimate([
      { ...pkg, package_item: 'pki_birthday_drinks', product: 'prd_soda', quantity: 3 },
      { ...pkg, package_item: 'pki_birthday_cake', product: 'prd_cake', quantity: 1 },
      { ...pkg, package_item: 'pki_birthday_room', room: 'room_pirates', slot: SLOT, quantity: 1, line_type: 'slot', mode: 'validate', players_category: [{ customer_category: 'cc_adult', players: 4 }] },
    ]);
    assert.equal(r.json.success, true);
    const cart = r.json.result.cart;
    assert.deepEqual(cart.lines.map((l) => [l.product, l.amount_charged]), [['prd_soda', 600], ['prd_cake', 0], ['prd_ticket_pirates', 15000]]);
    assert.equal(cart.amount_charged, 15600);
  });

  test('an item the package does not offer, or a room without slot, is refused', async () => {
    const cases = [
      [{ ...pkg, package_item: 'pki_birthday_drinks', product: 'prd_latte', quantity: 1 }, /pas proposé/],
      [{ ...pkg, package_item: 'pki_nope', product: 'prd_soda', quantity: 1 }, /n'appartient pas/],
      [{ ...pkg, package_item: 'pki_birthday_room', room: 'room_pirates', quantity: 1, players_category: [{ customer_category: 'cc_adult', players: 2 }] }, /créneau/i],
      [{ package: 'prd_soda', package_item: 'x', product: 'prd_soda' }, /Formule inconnue/],
    ];
    for (const [item, error] of cases) {
      const r = await estimate([item]);
      assert.equal(r.status, 200);
      assert.equal(r.json.success, false);
      assert.match(r.json.error, error);
    }
  });

  test('a package sub-line keeps its uuids through a line update and may become another entry', async () => {
    const id = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    const uuids = { group_uuid: 'g-1', package_uuid: 'p-1' };
    const posted = await api('POST', `/orders/${id}/lines`, { lines: [{ ...pkg, ...uuids, order: id, package_item: 'pki_birthday_drinks', product: 'prd_soda', quantity: 2 }], notify: false });
    assert.equal(posted.json.success, true);
    const before = (await api('GET', `/pos/orders/${id}/fetch`)).json.order.lines.find((l) => l.package_item === 'pki_birthday_drinks');
    const r = await api('POST', `/orders/${id}/lines-product-update`, { update_line_mode: 'update', line_id: before._id, ...pkg, ...uuids, product: 'prd_juice', quantity: 3 });
    assert.equal(r.json.success, true);
    const after = (await api('GET', `/pos/orders/${id}/fetch`)).json.order.lines.find((l) => l._id === before._id);
    assert.deepEqual([after.product._id, after.quantity, after.group_uuid, after.package_uuid], ['prd_juice', 3, 'g-1', 'p-1']);
    assert.equal(after.amount_charged, 600);
  });

  test('the seeded party package has weights "2", none and "10" and calculated entries', () => {
    const party = loadSeed().products.find((p) => p._id === 'prd_pkg_party');
    assert.deepEqual(party.items.map((i) => i.weight), ['2', '10', undefined]);
    assert.ok(party.items.some((i) => i.products.some((e) => e.default_quantity_method === 'calculated')));
  });
});
