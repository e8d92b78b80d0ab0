'use strict';
// The product wizard's demo data and what the server does with it: estimates priced from the chosen
// price and values whatever amount is sent, refusals of unknown products and prices, and the line
// update refusing a product that is not a product id.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');
const { loadSeed } = require('../src/seed');

describe('product wizard data and routes', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
  });
  const estimate = (items) => api('POST', '/pos/estimate-cart-json', { cart_items: items });

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, { claire: '123456' }));
  });
  after(async () => { await srv.stop(); });

  test('the seed holds the menu: seven prices, each attribute display, two defaults of one single choice', () => {
    const data = loadSeed();
    const menu = data.products.find((p) => p._id === 'prd_menu_player');
    assert.equal(menu.prices.length, 7);
    const attributes = data.attributes.filter((a) => a.product === menu._id);
    assert.deepEqual(attributes.map((a) => a.display).sort(), ['radio', 'select', 'select', 'text']);
    assert.ok(attributes.some((a) => a.multiple_allowed));
    const defaults = data.attributeValues.filter((v) => v.attribute === 'attr_menu_size' && v.is_default);
    assert.equal(defaults.length, 2);
    const priced = data.attributeValues.filter((v) => v.product === menu._id && v.prices).map((v) => v.prices[0].amount_charged);
    assert.ok(priced.includes(0) && priced.includes(250));
    assert.equal(menu.pos_pick_up_later, true);
    assert.ok(menu.linked_products.length > 0);
  });

  test('an estimate prices the chosen price plus the values, times the quantity, ignoring the amount sent', async () => {
    const cases = [
      [{ quantity: 3, product: 'prd_menu_player', price: 'prc_menu_3', product_attributes: [{ attribute: 'attr_menu_size', value: 'av_menu_size_l' }], amount_charged: 1 }, (1000 + 250) * 3],
      [{ quantity: 2, product: 'prd_menu_player', price: 'prc_menu_1', product_attributes: [{ attribute: 'attr_menu_extras', value: 'av_menu_extra_cheese' }, { attribute: 'attr_menu_extras', value: 'av_menu_extra_onions' }] }, (800 + 250) * 2],
      [{ quantity: 1, product: 'prd_menu_player', product_attributes: [] }, 800],
      [{ quantity: 2, product: 'prd_mocktail', amount_charged: 5 }, 1200],
    ];
    for (const [item, amount] of cases) {
      const r = await estimate([item]);
      assert.equal(r.status, 200);
      assert.equal(r.json.success, true, JSON.stringify(r.json));
      assert.equal(r.json.result.cart.amount_charged, amount, JSON.stringify(item));
    }
  });

  test('an unknown product or price is refused', async () => {
    for (const item of [{ quantity: 1, product: 'prd_nope' }, { quantity: 1, product: 'prd_menu_player', price: 'prc_nope' }]) {
      const r = await estimate([item]);
      assert.equal(r.status, 200);
      assert.equal(r.json.success, false);
      assert.ok(r.json.error);
    }
  });

  test('a line update refuses a product that is not a product id', async () => {
    const order = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    const added = await api('POST', `/orders/${order}/lines`, { lines: [{ product: 'prd_menu_player', price: 'prc_menu_2', quantity: 1 }] });
    const line = added.json.order.lines[0]._id;
    const record = await api('POST', `/orders/${order}/lines-product-update`, { line_id: line, update_line_mode: 'update', product: { _id: 'prd_menu_player' }, quantity: 2 });
    assert.equal(record.status, 400);
    const id = await api('POST', `/orders/${order}/lines-product-update`, { line_id: line, update_line_mode: 'update', product: 'prd_menu_player', price: 'prc_menu_4', quantity: 2 });
    assert.equal(id.json.success, true);
    assert.equal(id.json.order.lines.find((l) => l._id === line).amount_charged, 2200);
  });
});
