'use strict';
// The order model: pricing and totals tested directly on small fixtures, then the
// routes, rights, refusals and real-time pushes against the real server process.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { io } = require('socket.io-client');
const { startServer, KEYS, logInAll, now, nowMs } = require('../test-support/server-process');

const { loadSeed } = require('../src/seed');
const P = require('../src/orders/pricing');
const { OrderBook } = require('../src/orders/model');
const { seedOrders } = require('../src/orders/seed-orders');
const { parisDay, parisParts } = require('../src/orders/paris-time');

const catalog = loadSeed();
let n = 0;
const ids = { id: (p) => `${p}_${++n}`, uuid: () => `uuid-${++n}` };

// An order book on the seed catalogue whose pushes are recorded, without the seeded orders.
function emptyBook(now = () => new Date('2026-07-01T08:00:00Z')) {
  const pushes = [];
  const book = new OrderBook(loadSeed(), { now, notify: (event, data, room) => pushes.push({ event, data, room }) });
  return { book, pushes };
}

describe('pricing', () => {
  test('money texts are French: comma, two decimals, euro sign after', () => {
    const cases = [[1500, '15,00\u00a0€'], [1505, '15,05\u00a0€'], [123450, '1\u202f234,50\u00a0€'], [-260, '-2,60\u00a0€'], [0, '0,00\u00a0€']];
    for (const [cents, text] of cases) assert.equal(P.formatMoney(cents), text, String(cents));
  });

  test('a product line is priced from the catalogue, whatever amount the client sends', () => {
    const { lines } = P.priceProductLine(catalog, { product: 'prd_latte', price: 'prc_latte', quantity: 3, amount_charged: 1, unit_amount_charged: 1 }, { ids });
    assert.equal(lines.length, 1);
    assert.equal(lines[0].unit_amount_charged, 420);
    assert.equal(lines[0].amount_charged, 1260);
    // A dynamic price without a named price takes the catalogue's first, not the client's amount.
    const dyn = P.priceProductLine(catalog, { product: 'prd_mocktail', quantity: 1, amount_charged: 5 }, { ids });
    assert.equal(dyn.lines[0].amount_charged, 600);
  });

  test('a free price takes the client amount, and refuses without one', () => {
    const free = P.priceProductLine(catalog, { product: 'prd_gift_free', quantity: 2, amount_charged: 3000 }, { ids });
    assert.equal(free.lines[0].amount_charged, 6000);
    assert.match(P.priceProductLine(catalog, { product: 'prd_gift_free', quantity: 1 }, { ids }).error, /Montant/);
  });

  test('refusals: unknown product, price of another product, bad quantity, foreign attribute', () => {
    const cases = [
      [{ product: 'prd_nope' }, /Produit inconnu/],
      [{ product: 'prd_latte', price: 'prc_beer_50cl' }, /Tarif inconnu/],
      [{ product: 'prd_latte', price: 'prc_latte', quantity: 0 }, /Quantité/],
      [{ product: 'prd_latte', price: 'prc_latte', quantity: 1.5 }, /Quantité/],
      [{ product: 'prd_latte', price: 'prc_latte', product_attributes: [{ attribute: 'attr_cooking', value: 'av_cooking_rare' }] }, /Attribut/],
      [{ product: 'prd_poster' }, /tarif/],
    ];
    for (const [input, error] of cases) assert.match(P.priceProductLine(catalog, input, { ids }).error, error, JSON.stringify(input));
  });

  test('attribute supplements become sub-lines of the master line', () => {
    const { lines } = P.priceProductLine(catalog, {
      product: 'prd_burger', price: 'prc_burger', quantity: 2, group_uuid: 'g-burger',
      product_attributes: [{ attribute: 'attr_cooking', value: 'av_cooking_rare' }, { attribute: 'attr_toppings', value: 'av_topping_cheese' }, { attribute: 'attr_toppings', value: 'av_topping_bacon' }],
    }, { ids });
    const [master, ...subs] = lines;
    assert.equal(master.origin, 'main');
    assert.equal(master.origin_uuid, undefined);
    assert.equal(master.amount_charged, 2500);
    assert.deepEqual(subs.map((s) => [s.origin, s.origin_uuid, s.group_uuid, s.attribute_value, s.amount_charged, s.price.mode]), [
      ['sub', master.uuid, 'g-burger', 'av_topping_cheese', 200, 'additional'],
      ['sub', master.uuid, 'g-burger', 'av_topping_bacon', 300, 'additional'],
    ]);
  });

  test('payment amounts: decimal texts in units to cents', () => {
    const cases = [['15.0', 1500], ['15.05', 1505], [15, 1500], ['19.99', 1999], ['0', null], ['-1', null], ['1.234', null], ['abc', null], [null, null]];
    for (const [text, cents] of cases) assert.equal(P.parsePaymentAmount(text), cents, String(text));
  });

  test('discounts: on a line with its supplements, on a group, on the order; capped; taxes spread', () => {
    const burger = P.priceProductLine(catalog, { product: 'prd_burger', price: 'prc_burger', quantity: 1, product_attributes: [{ attribute: 'attr_toppings', value: 'av_topping_bacon' }] }, { ids }).lines;
    const beer = P.priceProductLine(catalog, { product: 'prd_beer', price: 'prc_beer_50cl', quantity: 1 }, { ids }).lines;
    const lineDiscount = { _id: 'd1', discount_line: burger[0]._id, discount: { percent_off: 50 }, amount_charged: 0 };
    const capped = { _id: 'd2', discount_group_uuid: beer[0].group_uuid, discount: { amount_off: 5000 }, amount_charged: 0 };
    const orderWide = { _id: 'd3', coupon: { percent_off: 10 }, amount_charged: 0 };
    const lines = [...burger, ...beer, lineDiscount, capped, orderWide];
    const { amount_charged, taxes } = P.computeOrderAmounts(lines);
    assert.equal(lineDiscount.amount_charged, -700); // half of 1250 + 150
    assert.equal(capped.amount_charged, -800); // never more than the beer
    assert.equal(orderWide.amount_charged, -70); // 10 % of what is left (700)
    assert.equal(amount_charged, 630);
    assert.equal(taxes.reduce((s, t) => s + t.amount_charged, 0), 630);
    assert.deepEqual(taxes.map((t) => t.tax_percent), [10]); // the beer (20 %) is wholly discounted
  });

  test('lines outside the total count nowhere', () => {
    const lines = [{ _id: 'a', amount_charged: 1000, tax_percent: 10 }, { _id: 'b', amount_charged: 400, take_into_total_amount: false, tax_percent: 20 }];
    assert.deepEqual(P.computeOrderAmounts(lines), { amount_charged: 1000, taxes: [{ tax_percent: 10, amount_tax: 91, amount_charged: 1000 }] });
  });
});

describe('order model', () => {
  test('a slot becomes a booking with one line per customer category in one group', () => {
    const { book, pushes } = emptyBook();
    const order = book.createOrder({ serial: 'VIRTUALDEVICE' });
    const slot = book.schedule.slotsOf(book.schedule.room('room_pirates'), '2026-07-01')[15];
    const booking = book.saveBooking({ order: order._id, room: 'room_pirates', slot: slot._id, players: [{ _id: 'cc_adult', value: 2 }, { _id: 'cc_child', value: 1 }], room_attributes: { attr_difficulty: 'av_difficulty_easy' } });
    assert.equal(slot._id, 'pirates-20260701-1500');
    assert.equal(booking.start, '2026-07-01T13:00:00.000Z'); // 15:00 in Paris, summer time
    assert.deepEqual(order.lines.map((l) => [l.customer_category, l.quantity, l.amount_charged, l.product_type, l.booking._id, l.price.customer_category]), [
      ['cc_adult', 2, 5600, 'ticket', booking._id, 'cc_adult'],
      ['cc_child', 1, 2200, 'ticket', booking._id, 'cc_child'],
    ]);
    assert.equal(new Set(order.lines.map((l) => l.group_uuid)).size, 1);
    assert.equal(order.amount_charged, 7800);
    assert.deepEqual(order.lines[0].room_attributes, [{ attribute: 'attr_difficulty', value: 'av_difficulty_easy' }]);
    // One ticket per player, each with its event.
    assert.equal(book.tickets.length, 3);
    assert.deepEqual(order.events.map((e) => e.event), ['ticket_add', 'ticket_add', 'ticket_add']);
    assert.ok(pushes.some((p) => p.event === 'booking:updated' && p.data.bookingId === booking._id && p.data.orderId === order._id));
    // Fewer players: tickets go, with their events; the slot cannot be booked twice.
    book.saveBooking({ players: [{ _id: 'cc_adult', value: 2 }] }, { bookingId: booking._id });
    assert.deepEqual(order.lines.map((l) => l.customer_category), ['cc_adult']);
    assert.equal(order.events.filter((e) => e.event === 'ticket_remove').length, 1);
    assert.throws(() => book.saveBooking({ order: order._id, slot: slot._id, players: [{ _id: 'cc_adult', value: 3 }] }), /déjà réservé/);
  });

  test('booking refusals: unknown slot, slot off the grid, too many players, category not offered', () => {
    const { book } = emptyBook();
    const order = book.createOrder({});
    const cases = [
      [{ slot: 'pirates-20260701-1510', players: [{ _id: 'cc_adult', value: 4 }] }, /Créneau introuvable/],
      [{ slot: 'nowhere-20260701-1500', players: [{ _id: 'cc_adult', value: 4 }] }, /Créneau introuvable/],
      [{ slot: 'pirates-20260701-1500', players: [{ _id: 'cc_adult', value: 9 }] }, /joueurs/],
      [{ slot: 'pirates-20260701-1500', players: [{ _id: 'cc_student', value: 3 }] }, /catégorie/],
      [{ slot: 'pirates-20260701-1500', room: 'room_bank', players: [{ _id: 'cc_adult', value: 3 }] }, /salle/],
    ];
    for (const [body, error] of cases) assert.throws(() => book.saveBooking({ order: order._id, ...body }), error, JSON.stringify(body));
    assert.equal(order.lines.length, 0);
  });

  test('package items keep their uuids; items without a package price are shown, not counted', () => {
    const { book } = emptyBook();
    const order = book.createOrder({});
    const pkg = { package: 'prd_pkg_birthday', group_uuid: 'g-pkg', package_uuid: 'p-pkg' };
    book.addLines(order._id, [{ ...pkg, product: 'prd_soda', quantity: 3 }, { ...pkg, product: 'prd_cake', quantity: 1 }]);
    const duo = { package: 'prd_pkg_duo', group_uuid: 'g-duo', package_uuid: 'p-duo' };
    book.addLines(order._id, [{ ...duo, product: 'prd_espresso', quantity: 1 }]);
    assert.deepEqual(order.lines.map((l) => [l.group_uuid, l.package_uuid, l.amount_charged, l.take_into_total_amount]), [
      ['g-pkg', 'p-pkg', 600, true], ['g-pkg', 'p-pkg', 0, true], ['g-duo', 'p-duo', 250, false],
    ]);
    assert.equal(order.amount_charged, 600);
  });

  test('payments move what is left to pay and the status; overpaying leaves a negative amount', () => {
    const { book, pushes } = emptyBook();
    const order = book.createOrder({});
    book.addLines(order._id, [{ product: 'prd_espresso', price: 'prc_espresso', quantity: 4 }]);
    const steps = [
      [{ mode: 'cash', amount: '4.0' }, 600, 'pending'],
      [{ mode: 'credit-card', amount: '6.0', status: 'pending' }, 600, 'pending'],
      [{ mode: 'credit-card', amount: '6.0', status: 'failed' }, 600, 'pending'],
      [{ mode: 'check', amount: '7.5' }, -150, 'completed'],
    ];
    for (const [payment, left, status] of steps) {
      book.addPayment(order._id, payment);
      assert.deepEqual([order.leftToPay, order.missingPayment, order.status], [left, Math.max(0, left), status], JSON.stringify(payment));
    }
    assert.equal(order.alreadyPaid, 1150);
    assert.deepEqual(pushes.at(-1), { event: 'order:status:updated', data: { orderId: order._id, status: 'completed' }, room: null });
    // Removing a payment reopens the order.
    const cash = book.paymentsOf(order).find((p) => p.mode === 'check');
    book.removePayment(order._id, cash._id);
    assert.deepEqual([order.status, order.leftToPay], ['pending', 600]);
  });

  test('a pending card payment is captured by its update; one terminal transaction is recorded once', () => {
    const { book } = emptyBook();
    const order = book.createOrder({});
    book.addLines(order._id, [{ product: 'prd_cake', price: 'prc_cake', quantity: 1 }]);
    const { payment } = book.addPayment(order._id, { mode: 'credit-card', amount: '25.0', status: 'pending' });
    assert.equal(order.leftToPay, 2500);
    book.updatePayment(order._id, payment._id, { status: 'captured', metadata: { transaction_id: 'TX-1' } });
    assert.deepEqual([order.leftToPay, order.status], [0, 'completed']);
    const again = book.addPayment(order._id, { mode: 'credit-card', amount: '25.0', status: 'captured', metadata: { transaction_id: 'TX-1' } });
    assert.equal(again.payment._id, payment._id);
    assert.equal(book.paymentsOf(order).length, 1);
    assert.throws(() => book.updatePayment(order._id, 'pay_unknown', { status: 'captured' }), /^Error: 404$|404/);
  });

  test('the hook: first lines, added lines, print to device, each pushed once to the right devices', () => {
    const { book, pushes } = emptyBook();
    const order = book.createOrder({ serial: 'VIRTUALDEVICE' });
    pushes.length = 0;
    book.addLines(order._id, [{ product: 'prd_burger', price: 'prc_burger', quantity: 1, group_uuid: 'g1', pos_picked_up_later: true }], { serial: 'VIRTUALDEVICE' });
    book.addLines(order._id, [{ product: 'prd_fee_service', price: 'prc_fee_service', quantity: 1, group_uuid: 'g2' }], { serial: 'VIRTUALDEVICE' });
    const result = book.printToDevice(order._id);
    assert.deepEqual(pushes.map((p) => [p.event, p.room]), [
      ['order:add-lines', null], ['E800SERIAL01:order:first-add-lines', 'E800SERIAL01'], ['order:lines:updated', null], ['order:status:updated', null],
      ['order:add-lines', null], ['order:lines:updated', null], ['order:status:updated', null],
      ['order:lines:updated', null], ['order:status:updated', null], ['A920SERIAL01:print-lines', 'A920SERIAL01'],
    ]);
    // A till's lines are announced to every device and printed by none: the till sends them to preparation.
    assert.deepEqual(pushes[0].data, { orderId: order._id, serial_number: null, groupUuids: ['g1'] });
    assert.deepEqual(pushes.at(-1).data, { orderId: order._id, groupUuids: ['g1'] });
    // Only printable lines are marked (the service fee is not printable).
    assert.deepEqual(result.groupUuids, ['g1']);
    assert.deepEqual(order.lines.map((l) => [l.pos_is_printed, l.pos_waiting_preparation]), [[true, true], [false, false]]);
    book.validatePreparation(order._id);
    assert.equal(order.lines[0].pos_waiting_preparation, false);
  });

  test('each line is asked of a device once: by the print-to-device after a till\'s lines, or by the push of lines added with notify', () => {
    // The groups each push asks a device to print, in order: [device, groups].
    const asks = (pushes) => pushes.flatMap((p) => {
      if (p.event === 'order:add-lines') return p.data.serial_number ? [[p.data.serial_number, p.data.groupUuids]] : [];
      if (p.event.endsWith(':print-lines')) return [[p.event.slice(0, -':print-lines'.length), p.data.groupUuids]];
      return [];
    });
    const burger = { product: 'prd_burger', price: 'prc_burger', quantity: 1, group_uuid: 'g1' };
    const fee = { product: 'prd_fee_service', price: 'prc_fee_service', quantity: 1, group_uuid: 'g2' };
    const cases = [
      { what: 'a till\'s lines, then print-to-device twice', notify: false, asked: [['A920SERIAL01', ['g1']]], printed: [true, false] },
      { what: 'lines added with notify, then print-to-device', notify: true, asked: [['A920SERIAL01', ['g1', 'g2']]], printed: [true, false] },
      { what: 'lines added with notify without a preparation device', notify: true, noPreparation: true, asked: [['VIRTUALDEVICE', ['g1', 'g2']]], printed: [true, false] },
      { what: 'a till\'s lines without a preparation device', notify: false, noPreparation: true, asked: [], printed: [true, false] },
    ];
    for (const c of cases) {
      const { book, pushes } = emptyBook();
      if (c.noPreparation) for (const d of book.catalog.devices) d.pos_preparation_device = false;
      const order = book.createOrder({ serial: 'VIRTUALDEVICE' });
      book.addLines(order._id, [burger, fee], { serial: 'VIRTUALDEVICE', notify: c.notify });
      book.printToDevice(order._id);
      book.printToDevice(order._id);
      assert.deepEqual(asks(pushes), c.asked, c.what);
      assert.deepEqual(order.lines.map((l) => l.pos_is_printed), c.printed, c.what);
    }
  });

  test('removing a line takes its supplements and its discount with it', () => {
    const { book } = emptyBook();
    const order = book.createOrder({});
    const [latte] = book.addLines(order._id, [{ product: 'prd_latte', price: 'prc_latte', quantity: 1, product_attributes: [{ attribute: 'attr_milk', value: 'av_milk_soy' }] }]);
    book.addLines(order._id, [{ product: 'prd_tea', price: 'prc_tea', quantity: 1 }]);
    book.addDiscount(order._id, { name: 'Fidélité', percent_off: 100, discount_line: latte._id });
    assert.equal(order.amount_charged, 300);
    book.updateLine(order._id, { line_id: latte._id, update_line_mode: 'remove' });
    assert.deepEqual(order.lines.map((l) => l.product && l.product._id), ['prd_tea']);
    assert.equal(order.amount_charged, 300);
  });

  test('quantity updates reprice the line and its supplements; "add" adds', () => {
    const { book } = emptyBook();
    const order = book.createOrder({});
    const [latte] = book.addLines(order._id, [{ product: 'prd_latte', price: 'prc_latte', quantity: 1, product_attributes: [{ attribute: 'attr_milk', value: 'av_milk_oat' }] }]);
    book.updateLine(order._id, { line_id: latte._id, update_line_mode: 'update', quantity: 3, amount_charged: 1 });
    assert.deepEqual(order.lines.map((l) => [l.quantity, l.amount_charged]), [[3, 1260], [3, 150]]);
    book.updateLine(order._id, { line_id: latte._id, update_line_mode: 'add', quantity: 2 });
    assert.deepEqual(order.lines.map((l) => [l._id === latte._id, l.quantity]), [[true, 5], [false, 5]]);
    assert.equal(order.amount_charged, 5 * 470);
  });

  test('"add" on a product sold one line at a time makes a new line', () => {
    const { book } = emptyBook();
    const order = book.createOrder({});
    const [sandwich] = book.addLines(order._id, [{ product: 'prd_sandwich', price: 'prc_sandwich', quantity: 1 }]);
    book.updateLine(order._id, { line_id: sandwich._id, update_line_mode: 'add', quantity: 2, price: 'prc_sandwich', product: 'prd_sandwich' });
    assert.deepEqual(order.lines.map((l) => [l.product._id, l.quantity]), [['prd_sandwich', 1], ['prd_sandwich', 2]]);
    assert.notEqual(order.lines[0].group_uuid, order.lines[1].group_uuid);
  });

  test('gift vouchers: sold with their event, usable once paid, spent down to their balance', () => {
    const { book } = emptyBook();
    const seller = book.createOrder({});
    const [line] = book.addLines(seller._id, [{ product: 'prd_gift_50', price: 'prc_gift_50', quantity: 1 }]);
    const event = seller.events.find((e) => e.event === 'giftVoucher_add');
    assert.equal(event.line, line._id);
    const reference = event.event_result_data.reference;
    const buyer = book.createOrder({});
    book.addLines(buyer._id, [{ product: 'prd_cake', price: 'prc_cake', quantity: 1 }]);
    assert.throws(() => book.addVoucher(buyer._id, reference), /pas valable/); // not paid yet
    book.addPayment(seller._id, { mode: 'cash', amount: '50.0' });
    book.addVoucher(buyer._id, reference);
    assert.deepEqual([buyer.amount_charged, buyer.status], [0, 'completed']);
    const voucher = book.giftVouchers.find((v) => v.reference === reference);
    assert.equal(voucher.balance, 2500);
    assert.throws(() => book.addVoucher(buyer._id, 'GV-DEMO-USED'), /épuisé/);
    assert.throws(() => book.addVoucher(buyer._id, 'NOPE'), /Bon inconnu/);
  });

  test('estimates price cart items like the posts and record nothing', () => {
    const { book, pushes } = emptyBook();
    const result = book.estimate([
      { product: 'prd_latte', price: 'prc_latte', quantity: 2, product_attributes: [{ attribute: 'attr_milk', value: 'av_milk_oat' }] },
      { slot: 'bank-20260701-1800', room_attributes: [], players_category: [{ customer_category: 'cc_adult', players: 3 }, { customer_category: 'cc_student', players: 1 }] },
      { product: 'prd_ticket_vr', customer_category: 'cc_child', room: 'room_vr', item_mode: 'ticket', players: 2 },
    ]);
    assert.deepEqual(result.lines.map((l) => [l.product, l.amount_charged]), [['prd_latte', 940], ['room_bank', 11500], ['prd_ticket_vr', 2400]]);
    assert.equal(result.amount_charged, 14840);
    assert.deepEqual([book.orders.length, book.bookings.length, pushes.length], [0, 0, 0]);
    assert.throws(() => book.estimate([{ slot: 'bank-20260701-1810', players_category: [{ customer_category: 'cc_adult', players: 3 }] }]), /Créneau/);
  });

  test('on the nights summer time starts and ends, every seeded order is made on the present Paris day', () => {
    // 01:55 and 03:10 Paris on 2027-03-28 (a day of 23 hours), 02:30 twice on 2027-10-31 (25 hours).
    for (const startedAt of ['2027-03-28T00:55:00Z', '2027-03-28T01:10:00Z', '2027-10-31T00:30:00Z', '2027-10-31T01:30:00Z']) {
      const now = new Date(startedAt);
      const book = new OrderBook(loadSeed({ now }), { now: () => now });
      seedOrders(book);
      const days = new Set(book.orders.map((o) => parisDay(new Date(o.created_on))));
      assert.deepEqual([...days], [parisDay(now)], startedAt);
    }
  });

  test('the whole seed is laid at the hard hours of the year, the nights of summer time included', () => {
    const clock = require('../src/clock');
    const { State } = require('../src/state');
    try {
      for (const instant of ['2027-03-28T01:55:00+01:00', '2027-03-28T03:10:00+02:00', '2027-10-31T02:30:00+02:00',
        '2027-10-31T02:30:00+01:00', '2027-05-15T23:58:00+02:00', '2026-12-16T00:05:00+01:00']) {
        clock.pinTo(instant);
        const state = new State();
        const today = parisDay(clock.now());
        assert.ok(state.orderBook.orders.some((o) => parisDay(new Date(o.created_on)) === today), instant);
        // Each seeded slot is the one its wall-clock time names: a booking starts at its slot's start.
        for (const b of state.orderBook.bookings.filter((x) => x.status !== 'cancelled' && x.slot)) {
          const slot = state.orderBook.schedule.slotById(b.slot);
          if (slot) assert.equal(b.start, slot.start, `${instant} ${b.slot}`);
        }
      }
    } finally {
      clock.pinTo(null);
    }
  });

  test('seeded day is relative to the start: past, current and coming sessions, every status', () => {
    for (const startedAt of ['2026-07-01T08:10:00Z', '2026-12-14T19:42:00Z']) {
      const now = new Date(startedAt);
      const book = new OrderBook(loadSeed({ now }), { now: () => now });
      const seeded = seedOrders(book);
      const booking = (key) => book.bookingsOf(seeded[key])[0];
      assert.ok(new Date(booking('past').end) < now, 'past');
      assert.ok(new Date(booking('current').start) <= now && now < new Date(booking('current').end), 'current');
      assert.ok(new Date(booking('coming').start) > now, 'coming');
      for (const b of book.bookings) assert.match(b.start, /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:00\.000Z$/);
      assert.equal(parisDay(new Date(booking('current').start)), parisDay(now));
      const statuses = new Set(book.orders.map((o) => o.status));
      for (const s of ['pending', 'on-hold', 'completed', 'cancelled']) assert.ok(statuses.has(s), s);
      assert.ok(seeded.bar.leftToPay < 0, 'an overpaid order');
      assert.equal(seeded.birthdaySub.origin_order, seeded.birthday._id);
      assert.ok(book.orders.every((o) => new Date(o.created_on) <= now));
      const parts = parisParts(new Date(booking('current').start));
      assert.equal((parts.hour * 60 + parts.minute) % 60, 0, 'bank sessions start on the hour');
    }
  });

  test('a large organisation adds a 500-line order', () => {
    const book = new OrderBook(loadSeed({ large: true }));
    const seeded = seedOrders(book, { large: true });
    assert.equal(seeded.large.lines.length, 500);
    assert.ok(seeded.large.amount_charged > 0);
  });
});

// ---- against the server process ----

const CODES = { claire: '123456', hugo: '234567', lea: '345678', sam: '456789' };

describe('order routes', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: KEYS[who] ? { authorization: `Bearer ${KEYS[who]}` } : { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const newOrder = async (who = 'claire') => (await api('POST', '/orders/add', who, { pos_serial_number: 'VIRTUALDEVICE' })).json.order._id;
  const fetchOrder = async (id, who = 'claire') => (await api('GET', `/pos/orders/${id}/fetch`, who)).json;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, CODES));
  });
  after(async () => { await srv.stop(); });

  test('the fetch answers every key the app reads, amounts in cents with French texts', async () => {
    const state = (await srv.request('GET', '/__test/state')).json;
    const current = state.orders.orders.find((o) => o.status === 'pending' && o.alreadyPaid > 0);
    const f = await fetchOrder(current._id);
    for (const key of ['success', 'order', 'payments', 'leftToPay', 'leftToPayFormatted', 'alreadyPaid', 'alreadyPaidFormatted', 'alreadyLinkPaid',
      'alreadyLinkPaidFormatted', 'leftLinkToPay', 'leftLinkToPayFormatted', 'totalLinkAmountCharged', 'totalLinkAmountChargedFormatted', 'linkOrders',
      'invoices', 'coupons', 'tickets']) assert.ok(key in f, key);
    for (const key of ['_id', 'uuid', 'reference', 'status', 'locked', 'source', 'created_on', 'play_date', 'amount_charged', 'amount_charged_formatted',
      'taxes', 'missingPayment', 'customer', 'loyalty_card', 'resources_used', 'seats', 'observations', 'public_observations', 'pos_observations',
      'has_comment', 'origin', 'origin_order', 'events', 'lines']) assert.ok(key in f.order, `order.${key}`);
    assert.equal(f.leftToPay, f.order.amount_charged - f.alreadyPaid);
    assert.equal(f.order.missingPayment, f.leftToPay);
    assert.equal(f.leftToPayFormatted, `${(f.leftToPay / 100).toFixed(2).replace('.', ',')}\u00a0€`);
    const pay = f.payments[0];
    for (const key of ['_id', 'mode', 'amount', 'amount_formatted', 'status', 'balance', 'locked', 'is_sharepay', 'date', 'created_on']) assert.ok(key in pay, `payment.${key}`);
    assert.ok(Number.isInteger(pay.amount));
    const booking = f.order.lines.find((l) => l.booking);
    for (const key of ['_id', 'group_uuid', 'product', 'quantity', 'price', 'amount_charged', 'unit_amount_charged', 'booking', 'room', 'slot', 'slotData', 'customer_categories']) {
      assert.ok(key in booking, `line.${key}`);
    }
    assert.ok(f.order.lines.some((l) => l.origin === 'sub' && l.origin_uuid), 'a supplement sub-line');
    assert.ok(f.order.lines.some((l) => l.discount_group_uuid), 'a group discount');
  });

  test('lines posted with amounts are priced by the server; refusals are 200 success false', async () => {
    const id = await newOrder();
    const r = await api('POST', `/orders/${id}/lines?serial_number=VIRTUALDEVICE`, 'hugo', { notify: false, lines: [{ product: 'prd_beer', type: 'product', price: 'prc_beer_25cl', quantity: 2, amount_charged: 2, unit_amount_charged: 1, group_uuid: 'g-beer', order: id }] });
    assert.equal(r.status, 200);
    assert.equal(r.json.lines[0].amount_charged, 900);
    assert.equal((await fetchOrder(id)).order.amount_charged, 900);
    const refusals = [
      ['POST', `/orders/${id}/lines`, { lines: [{ product: 'prd_nope', quantity: 1 }] }, 'Produit inconnu'],
      ['GET', '/pos/orders/ord_unknown/fetch', undefined, 'Commande introuvable'],
      ['POST', `/orders/${id}/voucher`, { voucher: 'OLDPROMO' }, 'Ce bon a expiré'],
      ['POST', `/orders/${id}/payment-json`, { mode: 'cash', amount: '-3' }, 'Montant du paiement invalide'],
      ['POST', `/orders/${id}/payment-json`, { mode: 'bitcoin', amount: '3.0' }, 'Mode de paiement inconnu'],
      ['POST', '/bookings/save', { order: id, slot: 'pirates-20260101-1010', players: [{ _id: 'cc_adult', value: 4 }] }, 'Créneau introuvable'],
      ['POST', '/bookings/save', { order: id, slot: 'pirates-20260101-1000', players: [{ _id: 'cc_adult', value: 9 }] }, 'Cette salle accepte de 2 à 6 joueurs'],
      ['POST', `/orders/${id}/lines-product-update`, { line_id: 'line_nope', update_line_mode: 'remove' }, 'Ligne introuvable'],
    ];
    for (const [method, p, body, error] of refusals) {
      const res = await api(method, p, 'claire', body);
      assert.deepEqual([res.status, res.json], [200, { success: false, error }], p);
    }
    assert.equal((await fetchOrder(id)).order.lines.length, 1);
    // A malformed body is 400, not a refusal.
    assert.equal((await api('POST', `/orders/${id}/lines`, 'claire', { lines: 'x' })).status, 400);
  });

  test('rights are checked: 403 {"success": false, "error"}, a device key is 401', async () => {
    const id = await newOrder();
    const [beer] = (await api('POST', `/orders/${id}/lines`, 'claire', { lines: [{ product: 'prd_beer', price: 'prc_beer_25cl', quantity: 1 }] })).json.lines;
    const discount = (await api('POST', `/orders/${id}/discount`, 'claire', { name: 'x', mode: 'charged', percent_off: 10, discount_line: beer._id })).json.line;
    const cases = [
      ['hugo', 'POST', `/orders/${id}/discount`, { percent_off: 10 }], // a waiter gives no discount
      ['hugo', 'POST', `/orders/${id}/lines-product-update`, { line_id: discount._id, update_line_mode: 'remove' }], // nor removes one
      ['lea', 'POST', `/orders/${id}/remove`, {}], // a cashier removes no order
      ['sam', 'POST', `/orders/${id}/payments/pay_x/remove`, {}], // a waiter and game master removes no payment
      ['hugo', 'POST', '/bookings/save', { order: id, slot: 'x' }], // nor does a waiter book
      ['hugo', 'POST', `/orders/${id}/payment-json`, { mode: 'cash', amount: '1.0', balance: 'debit' }], // refunds need the right
    ];
    for (const [who, method, p, body] of cases) {
      const res = await api(method, p, who, body);
      assert.equal(res.status, 403, `${who} ${p}`);
      assert.equal(res.json.success, false);
      assert.equal(typeof res.json.error, 'string');
    }
    assert.equal((await api('GET', `/pos/orders/${id}/fetch`, 'VIRTUALDEVICE')).status, 401);
    assert.equal((await fetchOrder(id)).order.lines.length, 2); // nothing changed
  });

  test('payments over HTTP: leftToPay and status move, overpay goes negative, unknown update is "404"', async () => {
    const id = await newOrder();
    await api('POST', `/orders/${id}/lines`, 'claire', { lines: [{ product: 'prd_pizza', price: 'prc_pizza_medium', quantity: 1 }] });
    const pending = (await api('POST', `/orders/${id}/payment-json`, 'hugo', { mode: 'credit-card', amount: '12.0', status: 'pending', balance: 'credit', pos_serial_number: 'A920SERIAL01' })).json.payment;
    let f = await fetchOrder(id);
    assert.deepEqual([f.leftToPay, f.order.status], [1200, 'pending']);
    assert.equal((await api('POST', `/orders/${id}/payments/${pending._id}`, 'hugo', { status: 'captured' })).json.success, true);
    f = await fetchOrder(id);
    assert.deepEqual([f.leftToPay, f.alreadyPaid, f.order.status], [0, 1200, 'completed']);
    await api('POST', `/orders/${id}/payment-json`, 'hugo', { mode: 'cash', amount: '5.5', status: 'captured' });
    f = await fetchOrder(id);
    assert.deepEqual([f.leftToPay, f.leftToPayFormatted, f.order.missingPayment], [-550, '-5,50\u00a0€', 0]);
    const unknown = await api('POST', `/orders/${id}/payments/pay_nope`, 'hugo', { status: 'captured' });
    assert.deepEqual([unknown.status, unknown.json], [200, { success: false, error: '404' }]);
    assert.equal((await api('POST', `/orders/${id}/payments/${pending._id}/remove`, 'lea', {})).json.success, true);
    f = await fetchOrder(id);
    assert.deepEqual([f.leftToPay, f.order.status], [650, 'pending']);
  });

  test('order settings: each request changes what the next fetch shows', async () => {
    const id = await newOrder();
    const slot = `quiz-${parisDay(new Date(nowMs() + 2 * 86400e3)).replace(/-/g, '')}-1800`;
    const steps = [
      ['/pos/orders/ID/create-customer-pos', {}, (o) => o.customer.user.email.includes('pos-customer')],
      ['/pos/orders/ID/update-customer-pos', { firstname: 'Inès', lastname: 'Petit', email: 'ines@example.invalid' }, (o) => o.customer.user.name.full === 'Inès Petit'],
      ['/orders/ID/seats', { seats: 5 }, (o) => o.seats === 5],
      ['/pos/orders/ID/pos-observations', { pos_observations: 'Table près de la fenêtre' }, (o) => o.pos_observations === 'Table près de la fenêtre' && o.has_comment === true],
      ['/orders/ID/assign-resource', { resource: 'res_table_2', quantity: 1, method: 'teams', seats: null }, (o) => o.resources_used.some((r) => r.resource === 'res_table_2')],
      ['/orders/ID/remove-resource', { resource: 'res_table_2' }, (o) => o.resources_used.length === 0],
      ['/bookings/save', { room: 'room_quiz', order: 'ID', slot, mode: 'validate', quantity: 1, room_attributes: {}, players: [{ _id: 'cc_adult', value: 4 }] }, (o) => o.amount_charged === 8000],
      ['/orders/ID/voucher', { voucher: 'STUDENT5' }, (o) => o.amount_charged === 7500],
      ['/orders/ID/voucher', { voucher: 'GV-DEMO-5000' }, (o) => o.amount_charged === 2500 && o.lines.some((l) => l.gift_voucher)],
    ];
    for (const [p, body, check] of steps) {
      const r = await api('POST', p.replace('ID', id), 'claire', JSON.parse(JSON.stringify(body).replace('"ID"', JSON.stringify(id))));
      assert.equal(r.json.success, true, `${p}: ${r.json.error}`);
      assert.ok(check((await fetchOrder(id)).order), p);
    }
    // The booking's players change through the booking; the lines follow.
    const bookingLine = (await fetchOrder(id)).order.lines.find((l) => l.booking);
    const edited = await api('POST', `/bookings/${bookingLine.booking._id}/save`, 'claire', { players: [{ _id: 'cc_adult', value: 6 }] });
    assert.equal(edited.json.booking.room_players, 6);
    const f = await fetchOrder(id);
    assert.deepEqual([f.order.lines.find((l) => l.booking).quantity, f.tickets.filter((t) => t.status === 'valid').length], [6, 6]);
    // Tags of the order's customer.
    const tags = await api('POST', `/customers/${f.order.customer._id}/tags`, 'claire', { tags: ['tag_birthday'] });
    assert.equal(tags.json.success, true);
    assert.deepEqual((await fetchOrder(id)).order.customer.tags, ['tag_birthday']);
    // Only an empty order is removed: its lines go first (the booking and the voucher with them).
    assert.equal((await api('POST', `/orders/${id}/remove`, 'claire', {})).json.success, false);
    for (const line of (await fetchOrder(id)).order.lines.filter((l) => !l.origin_line)) {
      await api('POST', `/orders/${id}/lines-product-update`, 'claire', { line_id: line._id, update_line_mode: 'remove' });
    }
    assert.deepEqual((await fetchOrder(id)).order.lines, []);
    // A removed order is cancelled; then it refuses changes.
    assert.equal((await api('POST', `/orders/${id}/remove`, 'claire', {})).json.success, true);
    const gone = await fetchOrder(id);
    assert.equal(gone.order.status, 'cancelled');
    const state = (await srv.request('GET', '/__test/state')).json;
    assert.equal(state.orders.giftVouchers.find((v) => v.reference === 'GV-DEMO-5000').balance, 5000);
    assert.deepEqual((await api('POST', `/orders/${id}/seats`, 'claire', { seats: 2 })).json, { success: false, error: 'Cette commande est annulée' });
  });

  test('GET /orders/<id> answers a device key and a user token; the sub-order is linked', async () => {
    const main = await newOrder();
    const sub = (await api('POST', `/orders/${main}/create-suborder`, 'claire', { status: 'on-hold', pos_serial_number: 'VIRTUALDEVICE' })).json.order;
    assert.deepEqual([sub.origin, sub.origin_order, sub.status], ['sub', main, 'on-hold']);
    for (const who of ['A920SERIAL01', 'claire']) {
      const r = await api('GET', `/orders/${sub._id}`, who);
      assert.deepEqual([r.status, r.json.success, r.json.order._id], [200, true, sub._id], who);
    }
    assert.equal((await srv.request('GET', `/api/v2/orders/${sub._id}`, { headers: { authorization: 'Bearer wrong' } })).status, 401);
    assert.deepEqual((await fetchOrder(main)).linkOrders.map((o) => o._id), [sub._id]);
  });

  test('pushes reach the devices: add-lines to all, first-add-lines and print-lines to their devices, journalled', async () => {
    const connect = (serial) => new Promise((resolve, reject) => {
      const socket = io(`${srv.base}/pos`, { path: '/realtime', transports: ['websocket'], query: { serial_number: serial }, auth: { apiKey: KEYS[serial] }, reconnection: false });
      socket.received = [];
      socket.onAny((event, data) => socket.received.push([event, data]));
      socket.once('connect', () => resolve(socket));
      socket.once('connect_error', reject);
    });
    const sockets = { VIRTUALDEVICE: await connect('VIRTUALDEVICE'), A920SERIAL01: await connect('A920SERIAL01'), E800SERIAL01: await connect('E800SERIAL01') };
    try {
      const id = await newOrder();
      // As a till validates a cart: its lines with "notify" false, then print-to-device, here twice.
      await api('POST', `/orders/${id}/lines?serial_number=VIRTUALDEVICE`, 'claire', { notify: false, lines: [{ product: 'prd_crepe', price: 'prc_crepe', quantity: 1, group_uuid: 'g-crepe', pos_picked_up_later: true }] });
      await api('POST', `/pos/orders/${id}/print-to-device`, 'claire', {});
      await api('POST', `/pos/orders/${id}/print-to-device`, 'claire', {});
      const wanted = (serial, event) => new Promise((resolve) => {
        const look = () => { const hit = sockets[serial].received.find(([e]) => e === event); if (hit) resolve(hit[1]); else setTimeout(look, 10); };
        look();
      });
      assert.deepEqual(await wanted('VIRTUALDEVICE', 'order:add-lines'), { orderId: id, serial_number: null, groupUuids: ['g-crepe'] });
      assert.deepEqual(await wanted('VIRTUALDEVICE', 'order:lines:updated'), { orderId: id });
      assert.deepEqual(await wanted('E800SERIAL01', 'E800SERIAL01:order:first-add-lines'), { orderId: id });
      assert.deepEqual(await wanted('A920SERIAL01', 'A920SERIAL01:print-lines'), { orderId: id, groupUuids: ['g-crepe'] });
      assert.ok(!sockets.VIRTUALDEVICE.received.some(([e]) => e.endsWith(':print-lines') || e.endsWith(':first-add-lines')));
      const state = (await srv.request('GET', '/__test/state')).json;
      const journal = state.realtime.pushes.filter((p) => p.data.orderId === id).map((p) => p.event);
      assert.equal(journal.filter((e) => e === 'A920SERIAL01:print-lines').length, 1);
      assert.equal(journal.filter((e) => e === 'order:add-lines').length, 1);
      const fetched = await fetchOrder(id);
      assert.deepEqual([fetched.order.lines[0].pos_is_printed, fetched.order.lines[0].pos_waiting_preparation], [true, true]);
    } finally {
      for (const s of Object.values(sockets)) s.close();
    }
  });

  test('the day\'s listings: orders by device, bookings by room, statistics computed', async () => {
    const today = parisDay(now());
    const all = (await api('GET', `/pos/orders/listing?date=${today}&limit=100`, 'claire')).json.orders;
    const own = (await api('GET', `/pos/orders/listing?date=${today}&limit=100&pos_serial_number=A920SERIAL01`, 'claire')).json.orders;
    assert.ok(all.length > own.length && own.length > 0);
    assert.ok(own.every((o) => o.pos_serial_number === 'A920SERIAL01'));
    for (const o of all) for (const key of ['_id', 'status', 'missingPayment']) assert.ok(key in o, key);
    const q = `start=${today}&end=${today}`;
    const bookings = (await api('GET', `/bookings/listing/order-payments?${q}`, 'claire')).json.bookings;
    assert.ok(bookings.length > 0);
    assert.ok(bookings.every((b) => parisDay(new Date(b.start)) === today));
    for (const key of ['_id', 'start', 'end', 'room', 'room_players', 'room_attributes', 'observations', 'order']) assert.ok(key in bookings[0], key);
    for (const key of ['_id', 'status', 'lines', 'observations', 'public_observations', 'has_comment']) assert.ok(key in bookings[0].order, `order.${key}`);
    const two = (await api('GET', `/bookings/listing/order-payments?${q}&rooms=room_lab&rooms=room_bank`, 'claire')).json.bookings;
    assert.deepEqual([...new Set(two.map((b) => b.room._id))].sort(), ['room_bank', 'room_lab']);
    const annex = (await api('GET', `/bookings/listing/order-payments?${q}&premises=prem_annex`, 'claire')).json.bookings;
    assert.deepEqual([...new Set(annex.map((b) => b.room._id))], ['room_laser']);
    const stats = (await api('POST', '/dashboard/json', 'hugo', {})).json;
    const kept = bookings.filter((b) => ['pending', 'on-hold', 'completed'].includes(b.order.status));
    assert.equal(stats.nbPeriodBookings, kept.length);
    assert.equal(stats.nbPeriodPlayers, kept.reduce((s, b) => s + b.room_players, 0));
    const ordersOfToday = all.filter((o) => parisDay(new Date(o.created_on)) === today && ['pending', 'on-hold', 'completed'].includes(o.status));
    assert.equal(Math.round(stats.amountPeriodOrders * 100), ordersOfToday.reduce((sum, o) => sum + o.amount_charged, 0), 'in currency units, not cents');
    for (const key of ['nbPeriodMaxPlayersSlots', 'nbPeriodSlots', 'nbPeriodBookedSlots', 'periodFillRate', 'periodPlayerFillRate', 'amountPeriodPayments']) {
      assert.equal(typeof stats[key], 'number', key);
    }
  });

  test('the test state shows the model, and a reset brings the seed back', async () => {
    const before = (await srv.request('GET', '/__test/state')).json.orders;
    for (const key of ['orders', 'bookings', 'payments', 'tickets', 'giftVouchers']) assert.ok(Array.isArray(before[key]), key);
    await srv.request('POST', '/__test/reset');
    const after = (await srv.request('GET', '/__test/state')).json;
    // 15, the linked-order family, the payment page's 4, the payment tools' 2, the booking detail's order with its
    // linked order, the cash register's 3, the planning's 3, the live screen's 8, the planning views' 1 and
    // yesterday's day pass
    assert.equal(after.orders.orders.length, 42);
    assert.deepEqual(after.realtime.pushes, []);
  });
});
