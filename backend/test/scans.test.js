'use strict';
// What the scan dialogs read and record: a ticket read at the door by its printed reference, its entries
// counted as the dialog counts them (missing = 1, 0 = without limit), stock movements of a product,
// coupons and gift vouchers with their end and uses, and the test patch reaching the model's records.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll, nowMs } = require('../test-support/server-process');
const { usesLeft } = require('../src/routes/scans');

describe('scan fixtures and routes', () => {
  let srv;
  const users = {};
  const api = (method, p, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: { authorization: `JWT ${users.claire}`, 'x-auth-type': 'jwt' },
  });
  const state = async () => (await srv.request('GET', '/__test/state')).json;
  const patch = (collection, _id, set) => srv.request('POST', '/__test/patch', { body: { collection, _id, set } });

  before(async () => { srv = await startServer(['--test-routes']); });
  beforeEach(async () => {
    await srv.request('POST', '/__test/reset');
    Object.assign(users, await logInAll(srv, { claire: '123456' }));
  });
  after(async () => { await srv.stop(); });

  test('uses left: a missing number is 1; 0 is without limit for tickets and vouchers only', () => {
    const cases = [
      [{ times_redeemed: 0 }, true, true],
      [{ times_redeemed: 1 }, true, false],
      [{ times_redeemed: 1, max_redemptions: null }, true, false],
      [{ times_redeemed: 3, max_redemptions: 0 }, true, true],
      [{ times_redeemed: 0, max_redemptions: 0 }, false, false],
      [{ times_redeemed: 2, max_redemptions: 3 }, false, true],
      [{ times_redeemed: 'x', max_redemptions: 1 }, true, true],
    ];
    for (const [record, unlimitedZero, expected] of cases) assert.equal(usesLeft(record, { unlimitedZero }), expected, JSON.stringify(record));
  });

  test('a ticket read by its reference carries what the door reads', async () => {
    const timed = (await api('GET', '/tickets/tk-timed-1')).json;
    assert.equal(timed.success, true);
    const t = timed.ticket;
    assert.equal(t.reference, 'TK-TIMED-1');
    assert.deepEqual(t.room, { _id: 'room_laser', name: 'Laser game', ticket_has_duration: true });
    // The exit minimum is the product's only.
    assert.equal(t.product.ticket_min_exit_duration, 45);
    assert.equal(t.ticket_duration, 60);
    assert.deepEqual([t.category.name, t.customer_category.name], ['Adulte', 'Adulte']);
    assert.deepEqual(Object.keys(t.order).sort(), ['_id', 'play_date', 'reference', 'status']);
    assert.equal(t.order.status, 'completed');
    assert.equal(t.last_redeemed, null);
    assert.equal(timed.order._id, t.order._id);
    assert.ok(Array.isArray(timed.order.tickets) || timed.order.lines.length > 0);

    const pass = (await api('GET', '/tickets/TK-DAYPASS')).json.ticket;
    assert.equal(pass.booking, null);
    assert.equal(pass.max_redemptions, 0);
    assert.ok(Date.parse(pass.start) <= nowMs() && nowMs() < Date.parse(pass.end));
    assert.equal(pass.room, undefined);
    assert.equal(pass.product.name, 'Entrée salle de jeux');
    assert.equal((await api('GET', '/tickets/TK-UNPAID-1')).json.ticket.order.status, 'pending');
    assert.equal((await api('GET', '/tickets/TK-PAID-1')).json.ticket.order.status, 'completed');
    assert.match((await api('GET', '/tickets/TK-NOPE')).json.error, /not found/);

    // An entry, then its moment on the next read.
    await api('POST', `/tickets/${t._id}/redeemed`, {});
    const entered = (await api('GET', '/tickets/TK-TIMED-1')).json.ticket;
    assert.equal(entered.last_redeemed, entered.events[0].start);
  });

  test('entries: 0 allows any number, a missing number one', async () => {
    const pass = (await api('GET', '/tickets/TK-DAYPASS')).json.ticket;
    for (let i = 0; i < 3; i++) assert.equal((await api('POST', `/tickets/${pass._id}/redeemed`, {})).json.success, true);
    const paid = (await api('GET', '/tickets/TK-PAID-2')).json.ticket;
    await patch('tickets', paid._id, { max_redemptions: null });
    assert.equal((await api('POST', '/tickets/redeemed', { ticketIds: [paid._id] })).json.success, true);
    assert.match((await api('POST', `/tickets/${paid._id}/redeemed`, {})).json.error, /déjà été utilisé/);
    const s = await state();
    assert.equal(s.orders.tickets.find((x) => x._id === pass._id).times_redeemed, 3);
  });

  test('stock movements add, take off or set the count, and are kept', async () => {
    const soda = 'prd_soda';
    const stock = async () => (await state()).data.products.find((p) => p._id === soda).stock;
    assert.equal(await stock(), 24);
    const steps = [
      [{ type: 'out', quantity: 12, description: 'Casse' }, 12],
      [{ type: 'in', quantity: 6, description: '' }, 18],
      [{ type: 'diff', quantity: 30, description: 'Inventaire' }, 30],
      [{ type: 'in', quantity: 0, description: '' }, 30],
    ];
    for (const [body, expected] of steps) {
      const r = (await api('POST', `/pos/products/${soda}/stock-movements`, body)).json;
      assert.equal(r.success, true, JSON.stringify(body));
      assert.equal(await stock(), expected, JSON.stringify(body));
    }
    const movements = (await state()).data.stockMovements;
    assert.deepEqual(movements.map((m) => [m.type, m.quantity, m.description]), steps.map(([b]) => [b.type, b.quantity, b.description]));

    for (const body of [{ type: 'out', quantity: -1 }, { type: 'out', quantity: 1.5 }, { type: 'out', quantity: '3' }, { type: 'move', quantity: 1 }, { quantity: 1 }]) {
      assert.equal((await api('POST', `/pos/products/${soda}/stock-movements`, body)).status, 400, JSON.stringify(body));
    }
    assert.match((await api('POST', '/pos/products/prd_nope/stock-movements', { type: 'in', quantity: 1 })).json.error, /introuvable/);
    const espresso = await api('POST', '/pos/products/prd_espresso/stock-movements', { type: 'in', quantity: 1 });
    assert.equal(espresso.status, 200);
    assert.match(espresso.json.error, /gestion de stock/);
    assert.equal(await stock(), 30);
  });

  test('coupons: an end on each, multi-use ones count their uses, a past end is refused', async () => {
    const s = await state();
    for (const c of s.data.coupons) assert.equal(typeof c.end, 'string', c.reference);
    const welcome = s.data.coupons.find((c) => c.reference === 'WELCOME10');
    assert.ok(Date.parse(welcome.end) > nowMs(), 'later today');
    assert.ok(welcome.max_redemptions > 1);
    const order = s.orders.orders.find((o) => o.status === 'pending' && o.lines.length > 0 && !o.lines.some((l) => l.coupon));
    assert.equal((await api('POST', `/orders/${order._id}/voucher`, { voucher: 'LAPSED5' })).json.error, 'Ce bon a expiré');
    // The unusable demo coupons have one reason each, the one their name gives.
    const old = s.data.coupons.find((c) => c.reference === 'OLDPROMO');
    assert.ok(Date.parse(old.end) < nowMs() && old.times_redeemed < old.max_redemptions && old.valid, 'expired only');
    assert.equal((await api('POST', `/orders/${order._id}/voucher`, { voucher: 'OLDPROMO' })).json.error, 'Ce bon a expiré');
    const used = s.data.coupons.find((c) => c.reference === 'USEDPROMO');
    assert.ok(Date.parse(used.end) > nowMs() && used.times_redeemed >= used.max_redemptions, 'used up only');
    assert.match((await api('POST', `/orders/${order._id}/voucher`, { voucher: 'USEDPROMO' })).json.error, /plus valable/);
    assert.equal((await api('POST', `/orders/${order._id}/voucher`, { voucher: 'WELCOME10' })).json.success, true);
    // A coupon without a number of uses is used up after one.
    await patch('coupons', 'cpn_gift20', { max_redemptions: null, times_redeemed: 1 });
    assert.match((await api('POST', `/orders/${order._id}/voucher`, { voucher: 'GIFT20AB' })).json.error, /plus valable/);
  });

  test('gift vouchers carry their uses, end, players and sending; used, expired and unlimited ones', async () => {
    const read = async (code) => (await api('GET', `/gift-vouchers/${code}`)).json.giftVoucher;
    const unlimited = await read('GV-DEMO-5000');
    assert.deepEqual([unlimited.amount_charged, unlimited.max_redemptions, unlimited.times_redeemed, unlimited.sent_on], [5000, 0, 0, null]);
    const sent = await read('GV-SCAN-SENT');
    assert.deepEqual([sent._id, sent.room_players, sent.sent_on], ['gvs_sent', 4, '2026-07-01T10:00:00.000Z']);
    assert.ok(Date.parse((await read('GV-DEMO-OLD')).end) < nowMs());
    assert.ok(Date.parse((await read('GV-SCAN-LAPSED')).end) < nowMs());

    const s = await state();
    const order = s.orders.orders.find((o) => o.status === 'pending' && o.leftToPay > 0);
    const voucherAt = async (ref) => (await api('POST', `/orders/${order._id}/voucher`, { voucher: ref })).json;
    assert.match((await voucherAt('GV-SCAN-LAPSED')).error, /expiré/);
    assert.match((await voucherAt('GV-DEMO-USED')).error, /épuisé/);
    assert.equal((await voucherAt('GV-DEMO-5000')).success, true);
    assert.equal((await read('GV-DEMO-5000')).times_redeemed, 1);
    // The patch reaches the model's own copy.
    await patch('giftVouchers', 'gv_demo_50', { sent_on: '2026-12-01T09:00:00.000Z' });
    assert.equal((await read('GV-DEMO-5000')).sent_on, '2026-12-01T09:00:00.000Z');
  });
});
