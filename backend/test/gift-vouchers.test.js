'use strict';
// Gift vouchers of an order line: issued only by products that make their own, the line's offered
// data, a voucher's PDF, its e-mail (recorded, never sent) and posting, the search by reference; and
// the loyalty-card requests of the card dialogs (search, creation, removal, points to a coupon).
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

const CODES = { claire: '123456' };
const EMMA = '250100000001';

describe('gift vouchers and loyalty cards of the order dialogs', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, {
    body, headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
  });
  const newOrder = async () => (await api('POST', '/orders/add', { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
  const fetchOrder = async (id) => (await api('GET', `/pos/orders/${id}/fetch`)).json.order;
  const giftOrder = async () => {
    const id = await newOrder();
    const added = await api('POST', `/orders/${id}/lines`, { lines: [
      { product: 'prd_gift_50', price: 'prc_gift_50', quantity: 2 },
      { product: 'prd_gift_free', price: 'prc_gift_free', quantity: 1, amount_charged: 3000 },
      { product: 'prd_espresso', price: 'prc_espresso', quantity: 1 },
    ] });
    assert.equal(added.json.success, true, JSON.stringify(added.json));
    const order = await fetchOrder(id);
    const line = (product) => order.lines.find((l) => l.product && l.product._id === product);
    return { id, order, gift: line('prd_gift_50'), free: line('prd_gift_free'), espresso: line('prd_espresso') };
  };

  before(async () => { srv = await startServer(['--test-routes']); });
  beforeEach(async () => {
    await srv.request('POST', '/__test/reset');
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('vouchers are issued only for products that make their own; the price carries face value and players', async () => {
    const { order, gift, free } = await giftOrder();
    const added = order.events.filter((e) => e.type === 'giftVoucher' && e.event === 'giftVoucher_add');
    assert.deepEqual(added.map((e) => e.line), [gift._id, gift._id]);
    assert.ok(added.every((e) => e.event_result_data._id && e.event_result_data.reference));
    assert.equal(free.product.gift_voucher_auto_generate, false);
    assert.equal(gift.product.gift_voucher_auto_generate, true);
    assert.deepEqual([gift.price.voucher_amount, gift.price.room_players], [5000, 2]);
  });

  test('the offered data is saved on a gift line; other lines and unknown methods are refused', async () => {
    const { id, gift, espresso } = await giftOrder();
    const offered = {
      line_id: gift._id, method: 'post:to', by: 'Léa', to: 'Tom', name: { family_name: 'Durand', given_name: 'Tom' },
      message: 'Bon anniversaire\nTom', email: '', phone_mobile: '', address: { locality: 'Lyon', postal_code: '69003', street: '1 rue A' },
    };
    const saved = await api('POST', `/orders/${id}/line-update-giftvoucher-offered`, offered);
    assert.equal(saved.json.success, true);
    const { line_id: _ignored, ...kept } = offered;
    assert.deepEqual((await fetchOrder(id)).lines.find((l) => l._id === gift._id).gift_voucher_offered, kept);
    for (const [body, error] of [
      [{ ...offered, line_id: espresso._id }, /pas un bon cadeau/],
      [{ ...offered, method: 'fax:to' }, /Mode d'envoi/],
      [{ ...offered, line_id: 'line_nope' }, /introuvable/],
    ]) {
      const refused = await api('POST', `/orders/${id}/line-update-giftvoucher-offered`, body);
      assert.deepEqual([refused.json.success, error.test(refused.json.error)], [false, true], JSON.stringify(body));
    }
  });

  test('a voucher has a PDF; e-mail and posting set "sent_on", the mail is recorded and never sent', async () => {
    const { order } = await giftOrder();
    const voucherId = order.events.find((e) => e.event === 'giftVoucher_add').event_result_data._id;
    const pdf = await api('GET', `/gift-vouchers/${voucherId}/pdf`);
    assert.equal(pdf.status, 200);
    assert.match(pdf.type, /application\/pdf/);
    assert.ok(pdf.text.startsWith('%PDF'));
    const before = (await api('GET', `/gift-vouchers/${voucherId}`)).json.giftVoucher;
    assert.ok(!before.sent_on);
    assert.equal((await api('POST', `/gift-vouchers/${voucherId}/email`, { to: 'tom@example.invalid' })).json.success, true);
    const sent = (await api('GET', `/gift-vouchers/${voucherId}`)).json.giftVoucher;
    assert.ok(!Number.isNaN(Date.parse(sent.sent_on)));
    assert.equal((await api('POST', `/gift-vouchers/${voucherId}/email`, {})).json.success, false);
    assert.equal((await api('POST', '/gift-vouchers/gv_nope/post-confirm', {})).json.success, false);
    assert.equal((await api('POST', '/gift-vouchers/gvl_link_40/post-confirm', {})).json.success, true);
    assert.ok((await api('GET', '/gift-vouchers/gvl_link_40')).json.giftVoucher.sent_on);
    assert.equal((await api('GET', '/gift-vouchers/gv_nope/pdf')).json.success, false);
  });

  test('the search by reference finds part of a reference in any case; an empty text finds nothing', async () => {
    const refs = async (q) => (await api('GET', `/gift-vouchers/search/json?q=${encodeURIComponent(q)}`)).json.vouchers.map((v) => v.reference).sort();
    assert.deepEqual(await refs('gv-demo'), ['GV-DEMO-2000', 'GV-DEMO-5000', 'GV-DEMO-LINK40', 'GV-DEMO-OLD', 'GV-DEMO-USED']);
    assert.deepEqual(await refs('LINK'), ['GV-DEMO-LINK40']);
    assert.deepEqual(await refs(''), []);
    const voucher = (await api('GET', '/gift-vouchers/search/json?q=LINK40')).json.vouchers[0];
    assert.deepEqual([voucher.amount_charged, voucher.max_redemptions, voucher.sent_on], [4000, 1, null]);
  });

  test('the card search matches names, e-mail, phone and number, incomplete cards included', async () => {
    const found = async (q) => (await api('GET', `/loyalty-cards/search/json?q=${encodeURIComponent(q)}`)).json;
    const names = async (q) => (await found(q)).loyaltyCards.map((c) => c._id).sort();
    assert.deepEqual(await names('emma'), ['lc_emma', 'lc_partial']);
    assert.deepEqual(await names('ROUX'), ['lc_emma']);
    assert.deepEqual(await names('hugo.petit@'), ['lc_hugo']);
    assert.deepEqual(await names('6 00 00 00 12'), ['lc_louis']);
    assert.deepEqual(await names('123456789'), ['lc_hugo']);
    const emma = (await found('Roux')).loyaltyCards[0];
    assert.deepEqual([emma.full_name, emma.is_complet, emma.address.locality, emma.birthday.slice(0, 10)], ['Emma Roux', true, 'Lyon', '1990-05-17']);
    assert.equal((await found('lc_partial_nobody')).success, true);
  });

  test('creating a card: "/add" gives a number, "/assign" takes the typed one; held numbers and missing names are refused', async () => {
    const holder = { family_name: 'Noir', given_name: 'Lou', email: 'lou@example.invalid', phone: '', birthday: '1990-05-17 00:00:00.000', 'address.street': '2 rue B', 'address.postal_code': '69001', 'address.locality': 'Lyon' };
    const added = await api('POST', '/loyalty-cards/add', holder);
    assert.equal(added.json.success, true);
    const card = added.json.results.loyaltyCard;
    assert.deepEqual([card.full_name, card.address.street, card.points, card.is_complet], ['Lou Noir', '2 rue B', 0, true]);
    assert.ok(card.uuid);
    const assigned = await api('POST', '/loyalty-cards/assign', { uuid: '123456', ...holder });
    assert.deepEqual([assigned.json.success, assigned.json.loyaltyCard.uuid], [true, '123456']);
    assert.equal((await api('GET', '/loyalty-cards/123456')).json.loyaltyCard.email, 'lou@example.invalid');
    const held = await api('POST', '/loyalty-cards/assign', { uuid: '123456789', ...holder });
    assert.deepEqual([held.json.success, /autre titulaire/.test(held.json.error)], [false, true]);
    for (const missing of ['family_name', 'given_name', 'email']) {
      const refused = await api('POST', '/loyalty-cards/add', { ...holder, [missing]: '' });
      assert.equal(refused.json.success, false, missing);
    }
  });

  test('a card comes off an order; an order without a card is refused', async () => {
    const id = await newOrder();
    assert.equal((await api('POST', `/orders/${id}/loyalty-card/remove`, { uuid: null })).json.success, false);
    await api('POST', `/orders/${id}/loyalty-card`, { uuid: EMMA });
    assert.equal((await api('POST', `/orders/${id}/loyalty-card/remove`, { uuid: null })).json.success, true);
    assert.equal((await fetchOrder(id)).loyalty_card, null);
  });

  test('points become a single-use coupon of the converted amount that the order accepts; 0 points is refused', async () => {
    const id = await newOrder();
    await api('POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_gift_free', price: 'prc_gift_free', quantity: 1, amount_charged: 3000 }] });
    const converted = await api('POST', `/loyalty-cards/${EMMA}/coupon`, {});
    assert.equal(converted.json.success, true);
    const { coupon } = converted.json;
    assert.deepEqual([coupon.amount_off, coupon.max_redemptions], [1200, 1]);
    const card = (await api('GET', `/loyalty-cards/${EMMA}`)).json.loyaltyCard;
    assert.deepEqual([card.points, card.converted_amount], [0, 0]);
    assert.equal((await api('POST', `/loyalty-cards/${EMMA}/coupon`, {})).json.success, false);
    assert.equal((await api('POST', '/loyalty-cards/lc_zoe/coupon', {})).json.success, false);
    assert.equal((await api('POST', `/orders/${id}/voucher`, { voucher: coupon.reference })).json.success, true);
    const order = await fetchOrder(id);
    assert.ok(order.lines.some((l) => l.coupon && l.coupon.reference === coupon.reference));
    assert.equal((await api('POST', `/orders/${await newOrder()}/voucher`, { voucher: coupon.reference })).json.success, false);
  });
});
