'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const path = require('node:path');
const { io } = require('socket.io-client');

const { startServer, KEYS, device, user } = require('../test-support/server-process');



let srv;
before(async () => { srv = await startServer(['--test-routes']); });
after(async () => { await srv.stop(); });

const login = async (username, code) => srv.request('POST', '/api/v2/auth/token-pos', { body: { username, code }, headers: user('null') });

test('prints exactly one LISTENING line', () => {
  assert.equal(srv.stdout(), `LISTENING ${srv.port}\n`);
});

test('device routes refuse missing, unknown, foreign and user credentials', async () => {
  const p = '/api/v2/devices/VIRTUALDEVICE';
  for (const headers of [{}, { authorization: 'Bearer nope' }, device('A920SERIAL01'), { authorization: 'Basic abc' }]) {
    const r = await srv.request('GET', p, { headers });
    assert.equal(r.status, 401, JSON.stringify(headers));
    assert.equal(typeof r.json.error, 'string');
  }
  const ok = await srv.request('GET', p, { headers: device('VIRTUALDEVICE') });
  assert.equal(ok.status, 200);
  assert.equal(ok.json.device.model, 'WINDOWS');
  assert.equal(ok.json.device.api_key, undefined, 'the API key never leaves the server');
  const r = await srv.request('GET', '/api/v2/organization/infos', { headers: user('whatever') });
  assert.equal(r.status, 401);
});

test('settings: 51 keys answered in the asked order, nulls kept', async () => {
  const settings = (await srv.request('GET', '/__test/state')).json.data.settings;
  const keys = Object.keys(settings).filter((k) => k !== 'posVideoUrl');
  assert.equal(keys.length, 51);
  const r = await srv.request('GET', `/api/v2/organization/customization?fields=${['posLiveEnabled', 'timezone', 'unknownKey'].join(',')}`, { headers: device('VIRTUALDEVICE') });
  assert.deepEqual(r.json, { posLiveEnabled: null, timezone: 'Europe/Paris' });
  assert.deepEqual(Object.keys(r.json), ['posLiveEnabled', 'timezone']);
});

test('PIN login, refusals, lock-out, me and acl per profile', async () => {
  assert.equal((await login('hugo', '12')).status, 400);
  const wrong = await login('hugo', '000000');
  assert.equal(wrong.status, 200);
  assert.equal(wrong.json.success, false);
  for (let i = 0; i < 4; i++) await login('hugo', '000000');
  const locked = await login('hugo', '234567');
  assert.equal(locked.json.success, false, 'locked after five wrong codes, even with the right one');
  assert.match(locked.json.error, /tentatives/);

  const ok = await login('claire', '123456');
  assert.equal(ok.json.success, true);
  const token = ok.json.token;
  assert.equal((await srv.request('GET', '/api/v2/auth/me', { headers: { authorization: `JWT ${token}` } })).status, 401, 'x-auth-type required');
  assert.equal((await srv.request('GET', '/api/v2/auth/me', { headers: device('VIRTUALDEVICE') })).status, 401);
  const me = await srv.request('GET', '/api/v2/auth/me', { headers: user(token) });
  assert.equal(me.json.user.user.name.full, 'Claire Martin');
  assert.equal(me.json.user.pos_code, undefined);
  const acl = await srv.request('GET', '/api/v2/auth/acl', { headers: user(token) });
  assert.equal(acl.json.permissions.pos.length, 20);

  const sam = (await login('sam', '456789')).json.token;
  const samAcl = (await srv.request('GET', '/api/v2/auth/acl', { headers: user(sam) })).json.permissions.pos;
  assert.ok(samAcl.includes('addOrder') && !samAcl.includes('addDiscount'));
  const denied = await srv.request('POST', '/api/v2/coupons/add', { headers: user(sam), body: { amount_off: 500 } });
  assert.equal(denied.status, 403);
  const created = await srv.request('POST', '/api/v2/coupons/add', { headers: user(token), body: { amount_off: 500, is_credit: true } });
  assert.equal(created.json.success, true);
});

test('provisioning: encrypted configuration round-trip', async () => {
  const bad = await srv.request('POST', '/device-provisioning', { body: { sn: 'A920SERIAL01', password: 'wrong' } });
  assert.equal(bad.status, 200);
  assert.equal(bad.json.success, false);
  assert.equal((await srv.request('POST', '/device-provisioning', { body: { sn: 'A920SERIAL01' } })).status, 400);

  const r = await srv.request('POST', '/device-provisioning', { body: { sn: 'A920SERIAL01', password: 'demo-provisioning' } });
  assert.equal(r.json.success, true);
  assert.match(r.json.config, /^[A-Za-z0-9+/=]+\|[A-Za-z0-9+/=]+$/);
  const [iv, body] = r.json.config.split('|');
  const key = Buffer.from(('demo-config-key-0123456789abcdef' + 'A920SERIAL01').slice(0, 32), 'utf8');
  const decipher = crypto.createDecipheriv('aes-256-cbc', key, Buffer.from(iv, 'base64'));
  const plain = JSON.parse(Buffer.concat([decipher.update(Buffer.from(body, 'base64')), decipher.final()]).toString('utf8'));
  assert.deepEqual(plain, { base_url: `http://127.0.0.1:${srv.port}`, api_key: KEYS.A920SERIAL01, merchant_code: '1234567' });
});

test('journal and fail routes', async () => {
  await srv.request('DELETE', '/__test/journal');
  await srv.request('POST', '/api/v2/devices/VIRTUALDEVICE/logger', { headers: device('VIRTUALDEVICE'), body: { logs: [{ message: 'POS: test' }] } });
  const journal = (await srv.request('GET', '/__test/journal')).json;
  assert.equal(journal.length, 1);
  assert.equal(journal[0].method, 'POST');
  assert.equal(journal[0].path, '/api/v2/devices/VIRTUALDEVICE/logger');
  assert.equal(journal[0].headers.authorization, `Bearer ${KEYS.VIRTUALDEVICE}`);
  assert.deepEqual(journal[0].body, { logs: [{ message: 'POS: test' }] });

  await srv.request('POST', '/__test/fail', { body: { method: 'GET', path: '/api/v2/tags/listing', status: 500, body: '<html>boom</html>', contentType: 'text/html' } });
  const failed = await srv.request('GET', '/api/v2/tags/listing', { headers: device('VIRTUALDEVICE') });
  assert.equal(failed.status, 500);
  assert.match(failed.type, /text\/html/);
  assert.equal(failed.text, '<html>boom</html>');
  assert.equal((await srv.request('GET', '/api/v2/tags/listing', { headers: device('VIRTUALDEVICE') })).status, 200, 'only once');

  await srv.request('POST', '/__test/fail', { body: { method: 'GET', path: '/brackwell/image/*', status: 404, body: { error: 'missing' }, times: 2 } });
  const img = '/brackwell/image/upload/w_150,ar_16:9,c_fill,g_center/demo-espresso.webp';
  assert.equal((await srv.request('GET', img)).status, 404);
  assert.equal((await srv.request('GET', img)).status, 404);
  const png = await srv.request('GET', img);
  assert.equal(png.status, 200);
  assert.equal(png.type, 'image/png');

  await srv.request('POST', '/__test/fail', { body: { method: 'POST', path: '/api/v2/devices/VIRTUALDEVICE/logger', status: 200, body: { success: false, error: 'refused' } } });
  await srv.request('POST', '/__test/reset');
  assert.equal((await srv.request('GET', '/__test/journal')).json.length, 0);
  assert.equal((await srv.request('GET', '/__test/state')).json.failRules.length, 0);
});

test('fail modes: cut, empty, HTML and JSON text answers with a success status, a trickled body', async () => {
  const tags = '/api/v2/tags/listing';
  const ask = () => srv.request('GET', tags, { headers: device('VIRTUALDEVICE') });
  const body = { success: true, tags: [{ _id: 'tag_1' }] };
  const full = JSON.stringify(body);

  await srv.request('POST', '/__test/fail', { body: { path: tags, mode: 'cut', body } });
  const cut = await ask();
  assert.equal(cut.status, 200);
  assert.match(cut.type, /application\/json/);
  assert.equal(cut.text, full.slice(0, Math.floor(full.length / 2)));
  assert.equal(cut.json, null, 'not parseable');

  await srv.request('POST', '/__test/fail', { body: { path: tags, mode: 'empty' } });
  const empty = await ask();
  assert.equal(empty.status, 200);
  assert.match(empty.type, /application\/json/);
  assert.equal(empty.text, '');

  await srv.request('POST', '/__test/fail', { body: { path: tags, mode: 'html' } });
  const html = await ask();
  assert.equal(html.status, 200);
  assert.match(html.type, /text\/html/);
  assert.match(html.text, /^<!DOCTYPE html>/);

  await srv.request('POST', '/__test/fail', { body: { path: tags, mode: 'text' } });
  const text = await ask();
  assert.equal(text.status, 200);
  assert.match(text.type, /application\/json/);
  assert.equal(typeof text.json, 'string', 'valid JSON, but a text where a map is expected');
  await srv.request('POST', '/__test/fail', { body: { path: tags, mode: 'text', body: 'OK' } });
  assert.equal((await ask()).json, 'OK');

  await srv.request('POST', '/__test/fail', { body: { path: tags, mode: 'trickle', intervalMs: 20, body } });
  const started = Date.now();
  const trickled = await ask();
  assert.equal(trickled.status, 200);
  assert.deepEqual(trickled.json, body);
  assert.ok(Date.now() - started >= 20 * (full.length - 1), 'one byte per interval');

  // A client that gives up on a trickle stops it; the next request is answered normally.
  await srv.request('POST', '/__test/fail', { body: { path: tags, mode: 'trickle', intervalMs: 1000 } });
  await assert.rejects(fetch(srv.base + tags, { headers: device('VIRTUALDEVICE'), signal: AbortSignal.timeout(300) }).then((r) => r.text()));
  assert.equal((await ask()).status, 200);

  const refused = await srv.request('POST', '/__test/fail', { body: { path: tags, mode: 'slow' } });
  assert.equal(refused.status, 400);
});

test('clear empties or removes collections; version sets the published version until reset', async () => {
  const headers = device('VIRTUALDEVICE');
  await srv.request('POST', '/__test/clear', { body: { collections: ['tags'] } });
  assert.deepEqual((await srv.request('GET', '/api/v2/tags/listing', { headers })).json, { success: true, tags: [] });
  await srv.request('POST', '/__test/clear', { body: { collections: ['products', 'premises'], remove: true } });
  assert.deepEqual((await srv.request('GET', '/api/v2/premises/listing', { headers })).json, { success: true });
  assert.deepEqual((await srv.request('GET', '/api/v2/pos/products/listing?serial_number=VIRTUALDEVICE', { headers })).json, { success: true });
  assert.equal((await srv.request('POST', '/__test/clear', { body: { collections: ['nope'] } })).status, 400);

  await srv.request('POST', '/__test/version', { body: { latest: '7.0.31' } });
  assert.equal((await srv.request('GET', '/pos/output-metadata.json')).json.elements[0].versionName, '7.0.31');
  await srv.request('POST', '/__test/reset');
  assert.equal((await srv.request('GET', '/pos/output-metadata.json')).json.elements[0].versionName, '1.0.0');
  assert.equal((await srv.request('GET', '/api/v2/premises/listing', { headers })).json.premises.length > 0, true);
});

test('socket.io: API key checked per serial, order:redirect forwarded with ack', async () => {
  const connect = (serial, apiKey) => new Promise((resolve, reject) => {
    const socket = io(`${srv.base}/pos`, { path: '/realtime', transports: ['websocket'], query: { serial_number: serial }, auth: { apiKey }, reconnection: false });
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', (err) => { socket.close(); reject(err); });
  });
  await assert.rejects(connect('VIRTUALDEVICE', KEYS.A920SERIAL01));
  await assert.rejects(connect('VIRTUALDEVICE', undefined));

  const desk = await connect('VIRTUALDEVICE', KEYS.VIRTUALDEVICE);
  const a920 = await connect('A920SERIAL01', KEYS.A920SERIAL01);
  try {
    const got = new Promise((resolve) => desk.once('VIRTUALDEVICE:order:redirect', resolve));
    const ack = await a920.timeout(2000).emitWithAck('order:redirect', { orderId: 'ord_1', serial_number: 'VIRTUALDEVICE' });
    assert.deepEqual(ack, { success: true });
    assert.deepEqual(await got, { orderId: 'ord_1', serial_number: 'VIRTUALDEVICE' });

    const pushed = new Promise((resolve) => a920.once('order:status:updated', resolve));
    const r = await srv.request('POST', '/__test/emit', { body: { event: 'order:status:updated', data: { orderId: 7 }, room: 'A920SERIAL01' } });
    assert.equal(r.json.sockets, 1);
    assert.deepEqual(await pushed, { orderId: 7 });
  } finally {
    desk.close();
    a920.close();
  }
});

test('an "Upgrade: h2c" offer is answered over HTTP/1.1, not dropped', async () => {
  const http = require('node:http');
  const answer = await new Promise((resolve, reject) => {
    const req = http.request(`${srv.base}/api/v2/auth/token-pos`, {
      method: 'POST',
      headers: { connection: 'Upgrade, HTTP2-Settings', upgrade: 'h2c', 'http2-settings': '', 'content-type': 'application/json' },
    }, (res) => {
      let text = '';
      res.on('data', (d) => { text += d; });
      res.on('end', () => resolve({ status: res.statusCode, json: JSON.parse(text) }));
    });
    req.on('error', reject);
    req.end(JSON.stringify({ username: 'lea', code: '345678' }));
  });
  assert.equal(answer.status, 200);
  assert.equal(answer.json.success, true);
});

test('test routes are absent without the flag', async () => {
  const plain = await startServer();
  try {
    assert.equal((await plain.request('GET', '/__test/state')).status, 404);
    assert.equal((await plain.request('GET', '/api/v2/ping')).status, 200);
  } finally {
    await plain.stop();
  }
});
