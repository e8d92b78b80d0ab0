'use strict';
// The marks of today's seeded bookings as the planning's alerts read them from the bookings
// listing: room options and products with an icon, and each way a booking carries a comment.
const { test } = require('node:test');
const assert = require('node:assert/strict');

const { loadSeed } = require('../src/seed');
const { OrderBook } = require('../src/orders/model');
const { seedOrders } = require('../src/orders/seed-orders');
const { parisDay } = require('../src/orders/paris-time');

function listing(now) {
  const catalog = loadSeed();
  const book = new OrderBook(catalog, { now: () => now });
  const seeded = seedOrders(book);
  const day = parisDay(now);
  const views = book.bookingsBetween(day, day).map((b) => book.bookingView(b));
  const byOrder = (key) => views.find((b) => b.order && b.order._id === seeded[key]._id);
  return { catalog, views, byOrder };
}

test('the catalogue marks room options and products with an icon and a colour', () => {
  const { attributeValues, products } = loadSeed();
  const value = (id) => attributeValues.find((v) => v._id === id);
  assert.deepEqual([value('av_language_fr').fa_icon, value('av_language_fr').fa_icon_color], ['fas fa-language', '#2563eb']);
  assert.deepEqual([value('av_language_en').fa_icon, value('av_language_en').fa_icon_color], ['fas fa-language', '#2563eb'], 'two names, one icon and colour');
  assert.equal(value('av_difficulty_easy').fa_icon, 'fas fa-star');
  assert.equal(value('av_difficulty_easy').fa_icon_color, undefined, 'an icon without a colour');
  const product = (id) => products.find((p) => p._id === id);
  assert.deepEqual([product('prd_burger').fa_icon, product('prd_burger').fa_icon_color], ['fas fa-burger', '#f97316']);
  assert.equal(product('prd_soda').fa_icon, '', 'an empty icon text marks nothing');
});

test("today's bookings carry each kind of mark, whatever the hour the server starts", () => {
  for (const startedAt of ['2026-07-01T08:10:00Z', '2026-12-14T15:42:00Z']) {
    const { catalog, byOrder } = listing(new Date(startedAt));
    const iconOf = (id) => (catalog.attributeValues.find((v) => v._id === id) || {}).fa_icon;
    const productIcon = (id) => (catalog.products.find((p) => p._id === id) || {}).fa_icon;

    const past = byOrder('past');
    assert.ok(past.room_attributes.some((a) => iconOf(a.value) === 'fas fa-skull'), 'a room option with an icon');
    const current = byOrder('current');
    assert.ok(current.order.lines.some((l) => productIcon(l.product) === 'fas fa-burger' && l.quantity === 2), 'a product with an icon');
    assert.ok(current.order.lines.every((l) => typeof l.product === 'string' && 'quantity' in l));
    const burgers = current.order.lines.filter((l) => l.product === 'prd_burger');
    assert.equal(burgers.length, 1, "the bacon supplement is not a second burger");

    assert.notEqual(byOrder('birthday').order.observations, '', "the order's comment");
    assert.notEqual(byOrder('coming').observations, '', "the booking's own comment");
    assert.notEqual(byOrder('public').order.public_observations, '', "the customer's comment");
    const annex = byOrder('annex');
    assert.deepEqual([annex.order.observations || '', annex.observations, annex.order.public_observations || '', annex.order.has_comment],
      ['', '', '', true], 'only the till note: has_comment alone');
  }
});
