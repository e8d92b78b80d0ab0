'use strict';
// Handing a recorded payment over to one of the server's payment terminals, and the pool printer's
// pick-up-later and QR documents, against the real server process.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('../test-support/server-process');

describe('payment terminals and pool documents', () => {
  let srv;
  let token;
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, { body, headers: { authorization: `JWT ${token}`, 'x-auth-type': 'jwt' } });
  const state = async () => (await srv.request('GET', '/__test/state')).json;

  // A reset forgets the tokens: log in again after it.
  const fresh = async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    const r = await srv.request('POST', '/api/v2/auth/token-pos', { body: { username: 'claire', code: '123456' }, headers: { authorization: 'JWT null', 'x-auth-type': 'jwt' } });
    token = r.json.token;
  };

  before(async () => { srv = await startServer(['--test-routes']); });
  after(async () => { await srv.stop(); });

  test('a payment handed to a seeded terminal is recorded once per request; unknown ones are refused', async () => {
    await fresh();
    const order = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
    const payment = (await api('POST', `/orders/${order}/payment-json`, { mode: 'credit-card', amount: '2.0', status: 'pending' })).json.payment._id;
    const terminals = (await api('GET', '/payment-terminals')).json.terminals;
    assert.ok(terminals.length >= 1);

    const ok = await api('POST', `/payments/${payment}/terminals`, { terminal: terminals[0]._id });
    assert.equal(ok.json.success, true);
    assert.equal(ok.json.payment._id, payment);
    assert.equal(ok.json.terminal, terminals[0]._id);
    for (const [paymentId, terminal, error] of [[payment, 'term_nowhere', 'Terminal inconnu'], ['pay_nowhere', terminals[0]._id, 'Paiement introuvable']]) {
      const refused = await api('POST', `/payments/${paymentId}/terminals`, { terminal });
      assert.equal(refused.status, 200);
      assert.deepEqual(refused.json, { success: false, error });
    }
    const handOvers = (await state()).data.paymentTerminalHandOvers;
    assert.equal(handOvers.length, 1);
    assert.equal(handOvers[0].payment, payment);
    assert.equal(handOvers[0].amount, 200);

    // A reset forgets them.
    await srv.request('POST', '/__test/reset', { body: {} });
    assert.equal((await state()).data.paymentTerminalHandOvers, undefined);
  });

  test('the terminal outcome: approved captures with both receipts, refused fails, none cuts the line', async () => {
    await fresh();
    const devices = (await state()).data.devices;
    const desktop = devices.find((d) => d.reference === 'VIRTUALDEVICE');
    assert.equal(typeof desktop.terminal._id, 'string', 'the desktop demo device has a server terminal');
    const e800 = devices.find((d) => d.reference === 'E800SERIAL01');
    const order = (await api('POST', '/orders/add', { pos_serial_number: 'E800SERIAL01' })).json.order._id;
    const pay = async () => (await api('POST', `/orders/${order}/payment-json`, { mode: 'credit-card', amount: '12.5', status: 'pending', provider: 'zaroruziveri' })).json.payment._id;

    const approvedId = await pay();
    const approved = await api('POST', `/payments/${approvedId}/terminals`, { terminal: e800.terminal._id });
    assert.equal(approved.json.success, true);
    assert.equal(approved.json.payment.status, 'captured');
    assert.match(approved.json.cashierReceipt, /TICKET COMMERCANT[\s\S]*12,50 EUR/);
    assert.match(approved.json.customerReceipt, /TICKET CLIENT[\s\S]*\*\*\*\* 4242/);

    for (const outcome of ['refused', 'none']) {
      assert.equal((await srv.request('POST', '/__test/payment-terminal', { body: { outcome } })).json.success, true);
      const id = await pay();
      if (outcome === 'refused') {
        const refused = await api('POST', `/payments/${id}/terminals`, { terminal: e800.terminal._id });
        assert.equal(refused.json.success, false);
        assert.equal(refused.json.payment.status, 'failed');
      } else {
        await assert.rejects(api('POST', `/payments/${id}/terminals`, { terminal: e800.terminal._id }));
      }
    }
    assert.deepEqual((await state()).data.paymentTerminalHandOvers.map((h) => h.outcome), ['approved', 'refused', 'none']);
    assert.equal((await srv.request('POST', '/__test/payment-terminal', { body: { outcome: 'maybe' } })).status, 400);
  });

  test('a terminal that approved, then a recording that fails: an error status, not a refusal', async () => {
    await fresh();
    assert.equal((await srv.request('POST', '/__test/payment-terminal', { body: { outcome: 'approved' } })).json.success, true);
    const order = (await api('POST', '/orders/add', { pos_serial_number: 'E800SERIAL01' })).json.order._id;
    const card = (await api('POST', `/orders/${order}/payment-json`, { mode: 'credit-card', amount: '30.0', status: 'captured' })).json.payment._id;
    const refund = (await api('POST', `/orders/${order}/payment-json`, { mode: 'credit-card', amount: '10.0', status: 'pending', balance: 'debit', origin_payment: card })).json.payment._id;
    assert.ok(refund);
    // The refunded payment goes away meanwhile: the refund's result can no longer be recorded.
    assert.equal((await api('POST', `/orders/${order}/payments/${card}/remove`, {})).json.success, true);

    const answer = await api('POST', `/payments/${refund}/terminals`, { terminal: 'term_accueil' });
    assert.equal(answer.status, 500);
    assert.equal(answer.json.success, false);
    assert.equal(typeof answer.json.error, 'string');
    assert.equal((await state()).data.paymentTerminalHandOvers.filter((h) => h.payment === refund).length, 1, 'the terminal was asked');
  });

  test('a hand-over sent again under its request key is made once: the first answer again, or the line cut again', async () => {
    await fresh();
    const order = (await api('POST', '/orders/add', { pos_serial_number: 'E800SERIAL01' })).json.order._id;
    const handOver = (id, key) => srv.request('POST', `/api/v2/payments/${id}/terminals`, {
      body: { terminal: 'term_accueil' },
      headers: { authorization: `JWT ${token}`, 'x-auth-type': 'jwt', 'Idempotency-Key': key },
    });
    const cases = [
      { outcome: 'approved', status: 'captured' },
      { outcome: 'refused', status: 'failed' },
      { outcome: 'none', status: 'pending' },
    ];
    for (const { outcome, status } of cases) {
      assert.equal((await srv.request('POST', '/__test/payment-terminal', { body: { outcome } })).json.success, true);
      const id = (await api('POST', `/orders/${order}/payment-json`, { mode: 'credit-card', amount: '5.0', status: 'pending' })).json.payment._id;
      const key = `hand-over-${outcome}`;
      if (outcome === 'none') {
        await assert.rejects(handOver(id, key));
        await assert.rejects(handOver(id, key), outcome);
      } else {
        const first = await handOver(id, key);
        // The terminal's answer is the same whatever it says now.
        assert.equal((await srv.request('POST', '/__test/payment-terminal', { body: { outcome: 'approved' } })).json.success, true);
        const again = await handOver(id, key);
        assert.deepEqual(again.json, first.json, outcome);
      }
      const made = (await state()).data.paymentTerminalHandOvers.filter((h) => h.payment === id);
      assert.equal(made.length, 1, outcome);
      const payment = (await state()).orders.payments.find((p) => p._id === id);
      assert.equal(payment.status, status, outcome);
    }
    // Another key is another hand-over.
    assert.equal((await srv.request('POST', '/__test/payment-terminal', { body: { outcome: 'approved' } })).json.success, true);
    const id = (await api('POST', `/orders/${order}/payment-json`, { mode: 'credit-card', amount: '1.0', status: 'pending' })).json.payment._id;
    await handOver(id, 'k-1');
    await handOver(id, 'k-2');
    assert.equal((await state()).data.paymentTerminalHandOvers.filter((h) => h.payment === id).length, 2);
  });

  test('the pool keeps the pick-up-later lines and the QR ticket it was sent', async () => {
    await fresh();
    const lines = [{ _id: 'l1', pos_picked_up_later: true }];
    assert.equal((await api('POST', '/pool-printers/PRN-ACCUEIL/print-lines-preparations-later', { order: 'o1', lines })).json.success, true);
    assert.equal((await api('POST', '/pool-printers/PRN-ACCUEIL/print-qrcode', { order: 'o1', qrCode: 'order:o1' })).json.success, true);
    const jobs = (await state()).printJobs;
    assert.deepEqual(jobs.map((j) => [j.printer, j.document, j.body]), [
      ['PRN-ACCUEIL', 'print-lines-preparations-later', { order: 'o1', lines }],
      ['PRN-ACCUEIL', 'print-qrcode', { order: 'o1', qrCode: 'order:o1' }],
    ]);
  });
});

describe('the demo\'s choices: the terminals\' outcome and the terminal journal', () => {
  const fs = require('node:fs');
  const os = require('node:os');
  const path = require('node:path');
  let srv;
  let token;
  let journal;
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, { body, headers: { authorization: `JWT ${token}`, 'x-auth-type': 'jwt' } });
  const login = async () => {
    const r = await srv.request('POST', '/api/v2/auth/token-pos', { body: { username: 'claire', code: '123456' }, headers: { authorization: 'JWT null', 'x-auth-type': 'jwt' } });
    token = r.json.token;
  };

  before(async () => {
    journal = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'pos-journal-')), 'terminal-journal.jsonl');
    srv = await startServer(['--test-routes', '--terminal-outcome', 'refused', '--terminal-journal', journal]);
    await login();
  });
  after(async () => {
    await srv.stop();
    fs.rmSync(path.dirname(journal), { recursive: true, force: true });
  });

  test('the chosen outcome answers every hand-over until a test sets another, and again after a reset', async () => {
    const handOver = async () => {
      const order = (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
      const payment = (await api('POST', `/orders/${order}/payment-json`, { mode: 'credit-card', amount: '3.0', status: 'pending' })).json.payment._id;
      return (await api('POST', `/payments/${payment}/terminals`, { terminal: 'term_accueil' })).json;
    };
    const refused = await handOver();
    assert.equal(refused.success, false);
    assert.equal(refused.payment.status, 'failed');
    assert.equal((await srv.request('POST', '/__test/payment-terminal', { body: { outcome: 'approved' } })).json.success, true);
    assert.equal((await handOver()).success, true);
    await srv.request('POST', '/__test/reset', { body: {} });
    await login();
    assert.equal((await handOver()).success, false);
  });

  test('what the pool printers print and the drawers that open are written to the journal, long texts summed up', async () => {
    assert.equal((await api('POST', '/pool-printers/PRN-ACCUEIL/print-receipt-ticket', { text: 'TICKET CLIENT', image: 'x'.repeat(5000) })).json.success, true);
    assert.equal((await api('POST', '/pos/payment-storage/locations/psl_main_register/cash-drawer', {})).json.success, true);
    const lines = fs.readFileSync(journal, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    assert.deepEqual(lines, [
      { channel: 'pool-printer PRN-ACCUEIL', method: 'print-receipt-ticket', arguments: { text: 'TICKET CLIENT', image: '<5000 characters>' } },
      { channel: 'cash_drawer', method: 'open', arguments: { location: 'psl_main_register' } },
    ]);
  });

  test('an unknown outcome is refused at start', async () => {
    await assert.rejects(startServer(['--terminal-outcome', 'maybe']), /terminal-outcome/);
  });
});
