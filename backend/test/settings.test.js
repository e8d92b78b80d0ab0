'use strict';
// A staff member records their own badge: upper-cased, then found by the badge search, never sent in
// the device's account listing; another account's badge (any case) is refused, another account's
// record is forbidden, a tag must be text.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, KEYS, logInAll } = require('../test-support/server-process');

describe('settings: the user badge', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: KEYS[who] ? { authorization: `Bearer ${KEYS[who]}` } : { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });

  before(async () => { srv = await startServer(['--test-routes']); });
  beforeEach(async () => {
    await srv.request('POST', '/__test/reset');
    Object.assign(users, await logInAll(srv, { claire: '123456', lea: '345678' }));
  });
  after(async () => { await srv.stop(); });

  test('the badge replaces the user\'s own and logs them in by badge', async () => {
    const r = await api('POST', '/pos/accounts/acc_lea/nfc-tag', 'lea', { nfc_tag: '04abcdef' });
    assert.deepEqual(r.json, { success: true, nfc_tag: '04ABCDEF' });
    const found = await api('GET', '/search/nfc-tag?nfc_tag=04ABCDEF', 'VIRTUALDEVICE');
    assert.equal(found.json.accounts[0].username, 'lea');
    const old = await api('GET', '/search/nfc-tag?nfc_tag=04A1B2C3D4E5F6', 'VIRTUALDEVICE');
    assert.deepEqual(old.json.accounts, []);
  });

  test('the device\'s account listing carries no badge tag and no code, even once a badge is recorded', async () => {
    await api('POST', '/pos/accounts/acc_lea/nfc-tag', 'lea', { nfc_tag: '04abcdef' });
    const listing = (await api('GET', '/pos/accounts/listing', 'VIRTUALDEVICE')).json.accounts;
    assert.ok(listing.length >= 5 && listing.some((a) => a.username === 'lea'));
    for (const account of listing) {
      assert.ok(!('nfc_tag' in account) && !('pos_code' in account), JSON.stringify(account));
      assert.equal(typeof account.user.name.full, 'string', 'what the login grid shows is still there');
    }
    // The badge itself still logs its holder in: the search asks by tag.
    const found = await api('GET', '/search/nfc-tag?nfc_tag=04ABCDEF', 'VIRTUALDEVICE');
    assert.equal(found.json.accounts[0].username, 'lea');
  });

  test('refusals: another holder, another account, no text', async () => {
    const taken = await api('POST', '/pos/accounts/acc_lea/nfc-tag', 'lea', { nfc_tag: '04a1b2c3' });
    assert.equal(taken.status, 200);
    assert.equal(taken.json.success, false);
    assert.equal((await api('POST', '/pos/accounts/acc_claire/nfc-tag', 'lea', { nfc_tag: '04FFFFFF' })).status, 403);
    assert.equal((await api('POST', '/pos/accounts/acc_lea/nfc-tag', 'lea', { nfc_tag: 12 })).status, 400);
    assert.equal((await api('POST', '/pos/accounts/acc_lea/nfc-tag', 'lea', {})).status, 400);
  });
});
