'use strict';
// Order documents against the real server process: invoices (draft, validation numbering, removal of
// drafts only, e-mail to the outbox, PDF), the customer fields invoices carry, and the tickets'
// documents, dates and cancelled validations.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

describe('order documents', () => {
  let srv;
  let tokens;
  const api = (who, method, p, body) => srv.request(method, `/api/v2${p}`, { body, headers: { authorization: `JWT ${tokens[who]}`, 'x-auth-type': 'jwt' } });
  const state = async () => (await srv.request('GET', '/__test/state')).json;
  const fresh = async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    tokens = await logInAll(srv, { claire: '123456', hugo: '234567', lea: '345678' });
  };
  const orderOf = async (reference) => (await state()).orders.orders.find((o) => o.reference === reference);
  const fetchOrder = async (id) => (await api('claire', 'GET', `/pos/orders/${id}/fetch`)).json;

  before(async () => { srv = await startServer(['--test-routes']); });
  after(async () => { await srv.stop(); });

  test('a draft holds the server total, is numbered in order of validation and removed only while a draft', async () => {
    await fresh();
    const { orders } = (await state()).orders;
    const [a, b] = orders.filter((o) => o.status !== 'cancelled' && o.amount_charged > 0);
    const first = (await api('claire', 'POST', `/orders/${a._id}/invoice`, { amount_charged: 1 })).json.invoice;
    const second = (await api('claire', 'POST', `/orders/${b._id}/invoice`, { amount_charged: 0 })).json.invoice;
    assert.equal(first.reference, null);
    assert.equal(first.amount_charged, a.amount_charged, 'the total the back-end holds, not the one posted');
    // Validated second first: it gets the first number.
    assert.equal((await api('claire', 'POST', `/invoices/${second._id}/validate`, {})).json.invoice.reference, 'F00001');
    assert.equal((await api('claire', 'POST', `/invoices/${first._id}/validate`, {})).json.invoice.reference, 'F00002');
    const again = (await api('claire', 'POST', `/invoices/${first._id}/validate`, {})).json;
    assert.equal(again.success, false);
    const removal = (await api('claire', 'POST', `/invoices/${first._id}/remove`, {})).json;
    assert.deepEqual([removal.success, typeof removal.error], [false, 'string']);
    const draft = (await api('claire', 'POST', `/orders/${a._id}/invoice`, {})).json.invoice;
    assert.equal((await api('claire', 'POST', `/invoices/${draft._id}/remove`, {})).json.success, true);
    assert.deepEqual((await fetchOrder(a._id)).invoices.map((i) => i.reference), ['F00002']);
  });

  test('rights: léa may neither validate nor remove, hugo may not add; a refusal changes nothing', async () => {
    await fresh();
    const order = (await state()).orders.orders.find((o) => o.status !== 'cancelled');
    const draft = (await api('claire', 'POST', `/orders/${order._id}/invoice`, {})).json.invoice;
    const validated = (await api('claire', 'POST', `/orders/${order._id}/invoice`, {})).json.invoice;
    await api('claire', 'POST', `/invoices/${validated._id}/validate`, {});
    const cases = [
      ['lea', `/invoices/${draft._id}/validate`, {}],
      ['lea', `/invoices/${draft._id}/remove`, {}],
      ['hugo', `/orders/${order._id}/invoice`, {}],
    ];
    for (const [who, path, body] of cases) assert.equal((await api(who, 'POST', path, body)).status, 403, `${who} ${path}`);
    const invoices = (await fetchOrder(order._id)).invoices;
    assert.deepEqual(invoices.map((i) => [i._id, i.reference, i.sent_on ?? null]),
      [[draft._id, null, null], [validated._id, 'F00001', null]]);
    assert.deepEqual((await state()).data.outbox ?? [], [], 'no mail went out');
    // Sending a copy of a validated invoice needs a logged-in user only.
    for (const who of ['lea', 'hugo']) {
      assert.equal((await api(who, 'POST', `/invoices/${validated._id}/email`, { to: `${who}@example.com` })).json.success, true, who);
    }
    assert.deepEqual((await state()).data.outbox.map((m) => m.to), ['lea@example.com', 'hugo@example.com']);
  });

  test('e-mail: validated only, checked address kept intact in the one outbox, "sent_on" set', async () => {
    await fresh();
    const order = (await state()).orders.orders.find((o) => o.status !== 'cancelled');
    const invoice = (await api('claire', 'POST', `/orders/${order._id}/invoice`, {})).json.invoice;
    const draftMail = (await api('claire', 'POST', `/invoices/${invoice._id}/email`, { to: 'a@example.com' })).json;
    assert.equal(draftMail.success, false);
    await api('claire', 'POST', `/invoices/${invoice._id}/validate`, {});
    for (const bad of ['', 'nobody', 'a b@example.com', 'a@example']) {
      assert.equal((await api('claire', 'POST', `/invoices/${invoice._id}/email`, { to: bad })).json.success, false, bad);
    }
    const sent = (await api('claire', 'POST', `/invoices/${invoice._id}/email`, { to: 'a+b@example.com' })).json;
    assert.equal(sent.success, true);
    assert.ok(sent.invoice.sent_on);
    const { outbox } = (await state()).data;
    assert.deepEqual(outbox.map((m) => [m.kind, m.to, m.reference]), [['invoice', 'a+b@example.com', 'F00001']]);
  });

  test('PDFs: invoice and ticket documents are PDFs, merged tickets one page each in the order asked; unknown ids 404', async () => {
    await fresh();
    const order = (await state()).orders.orders.find((o) => o.status !== 'cancelled');
    const invoice = (await api('claire', 'POST', `/orders/${order._id}/invoice`, {})).json.invoice;
    const tickets = (await state()).orders.tickets.slice(0, 3).map((t) => t._id);
    const pdfs = [
      await api('claire', 'GET', `/invoices/${invoice._id}/pdf`),
      await api('claire', 'GET', `/tickets/${tickets[0]}/pdf`),
      await api('claire', 'POST', '/tickets/merged-pdf', { tickets: [tickets[2], tickets[0]] }),
    ];
    for (const r of pdfs) {
      assert.equal(r.status, 200);
      assert.equal(r.text.slice(0, 4), '%PDF');
    }
    const pages = (pdfs[2].text.match(/\/Type \/Page\b/g) || []).length;
    assert.equal(pages, 2);
    for (const [method, path, body] of [['GET', '/invoices/nope/pdf'], ['GET', '/tickets/nope/pdf'], ['POST', '/tickets/merged-pdf', { tickets: ['nope'] }]]) {
      assert.equal((await api('claire', method, path, body)).status, 404, path);
    }
  });

  test('ticket dates: Paris day bounds, end before start, unknown ids and bad dates refused', async () => {
    await fresh();
    const [t1, t2] = (await state()).orders.tickets;
    const ok = (await api('claire', 'POST', '/tickets/update-date', { start: '2026-07-01', end: '2026-07-01', ticketIds: [t1._id, t2._id] })).json;
    assert.equal(ok.success, true);
    // Summer time in Paris: the day runs from 22:00 UTC the day before.
    assert.deepEqual(ok.tickets.map((t) => [t.start, t.end]), Array(2).fill(['2026-06-30T22:00:00.000Z', '2026-07-01T21:59:59.000Z']));
    const refused = [
      [{ start: '2026-07-02', end: '2026-07-01', ticketIds: [t1._id] }, 200],
      [{ start: '2026-07-01', end: '2026-07-02', ticketIds: ['nope'] }, 200],
      [{ start: '2026-02-30', end: '2026-03-02', ticketIds: [t1._id] }, 400],
      [{ start: '01/07/2026', end: '2026-07-02', ticketIds: [t1._id] }, 400],
    ];
    for (const [body, status] of refused) {
      const r = await api('claire', 'POST', '/tickets/update-date', body);
      assert.equal(r.status, status, JSON.stringify(body));
      if (status === 200) assert.equal(r.json.success, false);
    }
    const kept = (await state()).orders.tickets.find((t) => t._id === t1._id);
    assert.equal(kept.end, '2026-07-01T21:59:59.000Z');
  });

  test('tickets carry their slot, price and players; one entry is good twice; a validation is taken back', async () => {
    await fresh();
    const { tickets } = (await state()).orders;
    const session = tickets.find((t) => t.booking);
    assert.ok(session.start && session.end && session.room_players > 0 && session.amount_charged > 0);
    const twice = tickets.find((t) => t.max_redemptions === 2);
    assert.equal(twice.start, null);
    assert.equal((await api('claire', 'POST', `/tickets/${twice._id}/unredeemed`, {})).json.success, false, 'never used');
    for (let i = 0; i < 2; i++) assert.equal((await api('claire', 'POST', `/tickets/${twice._id}/redeemed`, {})).json.success, true);
    let now = (await state()).orders.tickets.find((t) => t._id === twice._id);
    assert.equal(now.times_redeemed, 2);
    assert.ok(now.last_redeemed);
    assert.equal((await api('claire', 'POST', `/tickets/${twice._id}/unredeemed`, {})).json.success, true);
    now = (await state()).orders.tickets.find((t) => t._id === twice._id);
    assert.equal(now.times_redeemed, 1);
    assert.equal(now.events.filter((e) => e.type === 'entry').length, 1);
  });

  test('the customer save keeps the company and the address invoices print', async () => {
    await fresh();
    const order = await orderOf('C1001');
    const customer = {
      company: { name: 'ACME', vat_number: 'FR1', service: 'Compta', national_identification_number: '123' },
      user: { name: { family_name: 'Durand', given_name: 'Zoé' }, address: { street: '1 rue A', locality: 'Lyon', postal_code: '69001' }, phone_mobile: '0600', email: 'zoe@example.com', postal_code: '69001' },
    };
    assert.equal((await api('claire', 'POST', `/pos/orders/${order._id}/update-customer-pos`, customer)).json.success, true);
    const saved = (await fetchOrder(order._id)).order.customer;
    assert.deepEqual(saved.company, customer.company);
    assert.deepEqual(saved.user.address, customer.user.address);
    assert.deepEqual([saved.user.name.family_name, saved.user.name.given_name], ['Durand', 'Zoé']);
  });
});
