'use strict';
// Loyalty cards and the customer update made from a card: the card goes on the order, the card can be
// read by its uuid, and a customer update that leaves a field out keeps that field.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, KEYS, logInAll } = require('../test-support/server-process');

const CODES = { claire: '123456' };
const EMMA = '250100000001';
const LOUIS = '250100000002';
const OLD = '250100000003';

describe('loyalty cards', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: KEYS[who] ? { authorization: `Bearer ${KEYS[who]}` } : { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const newOrder = async () => (await api('POST', '/orders/add', 'claire', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
  const fetchOrder = async (id) => (await api('GET', `/pos/orders/${id}/fetch`, 'claire')).json;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('a card is read by its uuid; an unknown one is "not found"; one card has no e-mail', async () => {
    const emma = await api('GET', `/loyalty-cards/${EMMA}`, 'claire');
    assert.deepEqual([emma.json.success, emma.json.loyaltyCard.family_name, emma.json.loyaltyCard.converted_amount], [true, 'Roux', 1200]);
    const louis = await api('GET', `/loyalty-cards/${LOUIS}`, 'A920SERIAL01');
    assert.equal(louis.json.loyaltyCard.email, null);
    const unknown = await api('GET', '/loyalty-cards/nope', 'claire');
    assert.equal(unknown.status, 200);
    assert.equal(unknown.json.success, false);
    assert.match(unknown.json.error, /not found/);
  });

  test('every card carries a card number, digits only, as the cards the server makes itself', async () => {
    // The card dialogs title a card by its number: a seeded card must read as one, not as an id.
    const cards = (await srv.request('GET', '/__test/state')).json.data.loyaltyCards;
    assert.ok(cards.length >= 6);
    for (const card of cards) assert.match(card.uuid, /^\d{9,12}$/, card._id);
    assert.equal((await api('GET', '/loyalty-cards/lc_emma', 'claire')).json.loyaltyCard.uuid, EMMA);
  });

  test('associating puts the card on the order; unknown, invalid and missing cards are refused', async () => {
    const id = await newOrder();
    const r = await api('POST', `/orders/${id}/loyalty-card`, 'claire', { uuid: EMMA });
    assert.equal(r.json.success, true);
    assert.equal((await fetchOrder(id)).order.loyalty_card.uuid, EMMA);
    for (const [body, status, error] of [[{ uuid: 'nope' }, 200, /introuvable/], [{ uuid: OLD }, 200, /plus valable/], [{}, 400, /uuid/]]) {
      const refused = await api('POST', `/orders/${id}/loyalty-card`, 'claire', body);
      assert.equal(refused.status, status, JSON.stringify(body));
      assert.match(refused.json.error, error, JSON.stringify(body));
    }
    assert.equal((await api('POST', '/orders/ord_nope/loyalty-card', 'claire', { uuid: EMMA })).json.success, false);
  });

  test('a customer update in the card holder shape changes only the fields it sends', async () => {
    const id = await newOrder();
    await api('POST', `/pos/orders/${id}/update-customer-pos`, 'claire', { _id: 'cus_alice' });
    const update = { user: { name: { family_name: 'Girard', given_name: 'Louis' }, phone_mobile: '+33 6 00 00 00 12', postal_code: '69001' } };
    assert.equal((await api('POST', `/pos/orders/${id}/update-customer-pos`, 'claire', update)).json.success, true);
    const user = (await fetchOrder(id)).order.customer.user;
    assert.deepEqual([user.name.full, user.email, user.phone_mobile, user.postal_code],
      ['Louis Girard', 'alice.moreau@example.invalid', '+33 6 00 00 00 12', '69001']);
    // An update that carries nothing is refused rather than silently done.
    assert.equal((await api('POST', `/pos/orders/${id}/update-customer-pos`, 'claire', { user: {} })).json.success, false);
  });
});
