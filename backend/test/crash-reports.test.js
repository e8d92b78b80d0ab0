'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');

const { startServer, device, user } = require('../test-support/server-process');

let srv;
before(async () => { srv = await startServer(['--test-routes']); });
after(async () => { await srv.stop(); });

const path = (serial) => `/api/v2/devices/${serial}/crash-reports`;
const report = (id) => ({ id, fatal: true, kind: 'signal', error: 'SIGSEGV (Segmentation fault)', stack_trace: ['#0 f'] });

test('crash reports: kept per device as received, listed back to that device only', async () => {
  await srv.request('POST', '/__test/reset');
  const empty = await srv.request('GET', path('A920SERIAL01'), { headers: device('A920SERIAL01') });
  assert.deepEqual(empty.json, { success: true, reports: [] });

  const first = await srv.request('POST', path('A920SERIAL01'), { body: { reports: [report('a'), report('b')] }, headers: device('A920SERIAL01') });
  assert.deepEqual(first.json, { success: true, count: 2 });
  await srv.request('POST', path('A920SERIAL01'), { body: { reports: [report('c')] }, headers: device('A920SERIAL01') });

  const listed = await srv.request('GET', path('A920SERIAL01'), { headers: device('A920SERIAL01') });
  assert.deepEqual(listed.json.reports.map((r) => r.id), ['a', 'b', 'c']);
  assert.deepEqual(listed.json.reports[0].stack_trace, ['#0 f']);
  assert.equal(typeof listed.json.reports[0].received_at, 'string');
  const other = await srv.request('GET', path('VIRTUALDEVICE'), { headers: device('VIRTUALDEVICE') });
  assert.deepEqual(other.json.reports, []);
});

test('crash reports: another device\'s key, a user token and malformed bodies are refused', async () => {
  await srv.request('POST', '/__test/reset');
  for (const method of ['GET', 'POST']) {
    const body = method === 'POST' ? { reports: [] } : undefined;
    const foreign = await srv.request(method, path('A920SERIAL01'), { body, headers: device('VIRTUALDEVICE') });
    assert.equal(foreign.status, 401, method);
    const byUser = await srv.request(method, path('A920SERIAL01'), { body, headers: user('whatever') });
    assert.equal(byUser.status, 401, method);
  }
  for (const body of [{}, { reports: 'x' }, { reports: [1] }, { reports: [null] }]) {
    const r = await srv.request('POST', path('A920SERIAL01'), { body, headers: device('A920SERIAL01') });
    assert.equal(r.status, 400, JSON.stringify(body));
  }
  const state = (await srv.request('GET', '/__test/state')).json;
  assert.deepEqual(state.crashReports, {});
});
