'use strict';
// The floor-plan editor's routes: create, store a drawing, remove; their refusals, among them a user
// who may not open the settings; the device listing serving the list as it is now; the seeded plans.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, device } = require('../test-support/server-process');

describe('floor plans', () => {
  let srv;
  const users = {};
  const api = (method, p, body, who = 'claire') => srv.request(method, `/api/v2${p}`, {
    body,
    headers: { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const listing = async () => (await srv.request('GET', '/api/v2/floor-plans/listing', { headers: device('VIRTUALDEVICE') })).json.floorPlans;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, { claire: '123456' }));
  });
  beforeEach(async () => {
    await srv.request('POST', '/__test/reset');
    Object.assign(users, await logInAll(srv, { claire: '123456', hugo: '234567', lea: '345678' }));
  });
  after(async () => { await srv.stop(); });

  test('the seed holds a drawn plan, a plan of numeric texts with odd shapes, and a plan without data', async () => {
    const plans = await listing();
    assert.deepEqual(plans.map((p) => p._id), ['fp_main', 'fp_terrace', 'fp_empty']);
    const terrace = plans[1].data;
    assert.equal(terrace.canvas_scale, '0.75');
    assert.deepEqual(terrace.components.map((c) => c.type), ['oval', 'triangle', 'rect', 'rect']);
    assert.equal(terrace.components[2].component.resource, 'res_table_removed');
    assert.equal(plans[2].data, undefined);
  });

  test('a plan is created, drawn, listed and removed', async () => {
    const created = (await api('POST', '/floor-plans', { name: '  Salle 1 ' })).json;
    assert.equal(created.success, true);
    assert.equal(created.floorPlan.name, '  Salle 1 ', 'the name is kept as typed');
    const id = created.floorPlan._id;
    assert.ok((await listing()).some((p) => p._id === id));

    const data = { canvas_scale: 0.5, canvas_position: { dx: -100, dy: 40 }, components: [{ type: 'rect', size: { width: 120, height: 72 }, minSize: { width: 80, height: 64 }, position: { dx: 10, dy: 20 }, component: { highlight: false, resource: 'res_table_3', borderWidth: 2, text: 'A' } }] };
    const saved = (await api('POST', `/floor-plans/${id}`, { data })).json;
    assert.equal(saved.success, true);
    assert.deepEqual(saved.floorPlan.data, data);
    assert.deepEqual((await listing()).find((p) => p._id === id).data, data);

    assert.deepEqual((await api('POST', `/floor-plans/${id}/remove`, {})).json, { success: true });
    assert.ok(!(await listing()).some((p) => p._id === id));
  });

  test('refusals answer 200 with success false and an error text', async () => {
    const shape = (over) => ({ canvas_scale: 1, components: [{ type: 'rect', size: { width: 1, height: 1 }, position: { dx: 0, dy: 0 }, ...over }] });
    const cases = [
      ['POST', '/floor-plans', { name: 12 }],
      ['POST', '/floor-plans', { name: '   ' }],
      ['POST', '/floor-plans', {}],
      ['POST', '/floor-plans/fp_main', { data: 'drawing' }],
      ['POST', '/floor-plans/fp_main', {}],
      ['POST', '/floor-plans/fp_main', { data: { canvas_scale: 'big' } }],
      ['POST', '/floor-plans/fp_main', { data: { components: {} } }],
      ['POST', '/floor-plans/fp_main', { data: shape({ size: { width: 'wide', height: 1 } }) }],
      ['POST', '/floor-plans/fp_main', { data: shape({ component: { resource: 3 } }) }],
      ['POST', '/floor-plans/fp_nope', { data: {} }],
      ['POST', '/floor-plans/fp_nope/remove', {}],
    ];
    for (const [method, path, body] of cases) {
      const r = await api(method, path, body);
      assert.equal(r.status, 200, JSON.stringify(body));
      assert.equal(r.json.success, false, `${path} ${JSON.stringify(body)}`);
      assert.equal(typeof r.json.error, 'string');
      assert.ok(r.json.error.length > 0);
    }
    assert.deepEqual((await listing()).map((p) => p._id), ['fp_main', 'fp_terrace', 'fp_empty'], 'nothing changed');
    assert.ok((await listing())[0].data.components.length > 0);
  });

  test('numeric texts and empty values are accepted as the app may store them', async () => {
    const data = { canvas_scale: '0.5', canvas_position: { dx: '', dy: null }, components: [{ type: 'oval', size: { width: '12.5', height: 3 } }] };
    assert.equal((await api('POST', '/floor-plans/fp_empty', { data })).json.success, true);
    assert.equal((await srv.request('POST', '/api/v2/floor-plans', { body: { name: 'x' } })).status, 401);
  });

  test('creating, saving and removing a plan need the right that opens the settings', async () => {
    const before = await listing();
    const data = { canvas_scale: 1, components: [] };
    const cases = [
      ['POST', '/floor-plans', { name: 'Salle du serveur' }],
      ['POST', '/floor-plans/fp_main', { data }],
      ['POST', '/floor-plans/fp_terrace/remove', {}],
    ];
    // Hugo is a waiter: no "settingsAccess".
    for (const [method, path, body] of cases) {
      const r = await api(method, path, body, 'hugo');
      assert.equal(r.status, 403, path);
      assert.equal(r.json.success, false, path);
    }
    assert.deepEqual(await listing(), before, 'nothing changed');
    // Léa is a cashier, who may open the settings.
    const created = (await api('POST', '/floor-plans', { name: 'Salle de Léa' }, 'lea')).json;
    assert.equal(created.success, true);
    assert.equal((await api('POST', `/floor-plans/${created.floorPlan._id}`, { data }, 'lea')).json.success, true);
    assert.equal((await api('POST', `/floor-plans/${created.floorPlan._id}/remove`, {}, 'lea')).json.success, true);
  });
});
