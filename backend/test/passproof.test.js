'use strict';
// Culture-pass booking codes, the e-mailed payment proof and the pool's proof document, against the
// real server process.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

describe('culture pass and payment proof', () => {
  let srv;
  let token;
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, { body, headers: { authorization: `JWT ${token}`, 'x-auth-type': 'jwt' } });
  const state = async () => (await srv.request('GET', '/__test/state')).json;
  const pass = (step, code) => api('GET', `/payments/passculture/${step}?token=${encodeURIComponent(code)}`);

  const fresh = async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    token = (await logInAll(srv, { claire: '123456' })).claire;
  };

  before(async () => { srv = await startServer(['--test-routes']); });
  after(async () => { await srv.stop(); });

  test('each seeded code answers its check', async () => {
    await fresh();
    const cases = [
      ['PC-1250', { success: true, price: 12.5 }],
      ['PC-10X3', { success: true, price: 10, quantity: 3 }],
      ['PC-NOACCOUNT', { success: false, error: 'NO_PASSCULTURE' }],
      ['PC-FREE', { success: true, price: 0 }],
      ['nowhere', { success: false, error: 'Code de réservation inconnu' }],
    ];
    for (const [code, expected] of cases) {
      const r = await pass('check-token', code);
      assert.equal(r.status, 200, code);
      for (const [key, value] of Object.entries(expected)) assert.deepEqual(r.json[key], value, `${code} ${key}`);
    }
  });

  test('a validated code is used up; refused validations answer the keep request as seeded', async () => {
    await fresh();
    assert.equal((await pass('validate-token', 'PC-1250')).json.success, true);
    assert.deepEqual((await pass('validate-token', 'PC-1250')).json, { success: false, error: 'Réservation déjà validée' });
    assert.deepEqual((await pass('check-token', 'PC-1250')).json, { success: false, error: 'Réservation déjà validée' });

    assert.deepEqual((await pass('validate-token', 'PC-REFUSED-KEPT')).json, { success: false, error: 'Réservation annulée par le bénéficiaire' });
    assert.deepEqual((await pass('keep-token', 'PC-REFUSED-KEPT')).json, { success: true });
    assert.deepEqual((await pass('keep-token', 'PC-REFUSED-LOST')).json, { success: false, error: 'Réservation introuvable chez pass Culture' });
    const kept = (await state()).data.passcultureBookings.find((b) => b.code === 'PC-REFUSED-KEPT');
    assert.equal(kept.kept, 1);
  });

  test('the proof e-mail checks its address and is journalled with the address intact', async () => {
    await fresh();
    const order = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    const payment = (await api('POST', `/orders/${order}/payment-json`, { mode: 'cash', amount: '2.0', status: 'captured' })).json.payment._id;
    const sent = await api('GET', `/payments/${payment}/email?to=${encodeURIComponent('a+b@example.com')}`);
    assert.deepEqual(sent.json, { success: true });
    for (const [id, to, error] of [[payment, 'not-an-address', 'Adresse e-mail invalide'], ['pay_nowhere', 'a@example.com', 'Paiement introuvable']]) {
      const refused = await api('GET', `/payments/${id}/email?to=${encodeURIComponent(to)}`);
      assert.deepEqual(refused.json, { success: false, error });
    }
    const mails = (await state()).data.paymentMails;
    assert.deepEqual(mails.map((m) => [m.payment, m.to]), [[payment, 'a+b@example.com']]);
  });
});
