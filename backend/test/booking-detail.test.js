'use strict';
// A booking as its detail reads it (places, session, teams as sub-bookings, NFC readiness), the seeded
// booking with its order and comments, the booking's documents, and the test patch of a booking.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');
const { State } = require('../src/state');
const { bookingDetailView } = require('../src/routes/booking-detail');

describe('booking detail', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const seeded = async () => {
    const s = (await srv.request('GET', '/__test/state')).json;
    return s.orders.bookings.find((b) => b.terminal_code === 'T-4821');
  };

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, { claire: '123456' }));
  });
  after(async () => { await srv.stop(); });

  test('the seeded booking: places with both user sources and a null, session, teams adding up, room', async () => {
    const booking = await seeded();
    assert.ok(booking, 'seeded booking');
    const r = await api('GET', `/bookings/${booking._id}`, 'claire');
    assert.equal(r.status, 200);
    const { booking: b, subBookings } = r.json;
    assert.equal(b.room_players, 6);
    assert.equal(b.players.length, 6);
    assert.equal(b.players[1], null);
    assert.equal(b.players[0].account.user.name.family_name, 'Fontaine');
    assert.equal(b.players[2].account.user, undefined);
    assert.equal(b.players[2].accountData.user.email, 'marc.durand@example.invalid');
    assert.deepEqual([b.session.time, b.session.success, b.session.rating_game_master], [3725, true, true]);
    assert.deepEqual(b.game_master, ['acc_lea', 'mbr_guest', 'acc_claire']);
    assert.equal(b.attachments.length, 3);
    assert.deepEqual([b.terminal_code, b.team_name, b.teams, b.nfc_tag], ['T-4821', 'Les Corsaires', 2, 'NFC-TEAM-01']);
    assert.equal(b.is_nfc_ready, false, 'the unnamed team holds no tag');
    assert.match(b.observations, /&amp;/);
    assert.deepEqual([b.room._id, b.room.minimum_players], ['room_pirates', 2]);
    assert.deepEqual(subBookings.map((t) => [t.team_name, t.room_players, t.players.length]), [['Les Corsaires', 4, 4], ['', 2, 2]]);
    assert.equal(subBookings.reduce((n, t) => n + t.room_players, 0), b.room_players);
    assert.equal(b.order._id, booking.order);
  });

  test('its order: icon lines, a customer with tags and no phone, comments, a linked order left to pay', async () => {
    const booking = await seeded();
    const fetched = (await api('GET', `/pos/orders/${booking.order}/fetch`, 'claire')).json;
    const icons = fetched.order.lines.filter((l) => l.product && l.product.fa_icon).map((l) => [l.product._id, l.product.fa_icon, l.quantity]);
    assert.deepEqual(icons.map(([id]) => id), ['prd_burger', 'prd_soda', 'prd_juice', 'prd_burger', 'prd_cake']);
    const soda = fetched.order.lines.find((l) => l.product && l.product._id === 'prd_soda').product;
    const juice = fetched.order.lines.find((l) => l.product && l.product._id === 'prd_juice').product;
    assert.deepEqual([soda.fa_icon, soda.fa_icon_color], [juice.fa_icon, juice.fa_icon_color]);
    assert.equal(fetched.order.lines.find((l) => l.product && l.product._id === 'prd_cake').product.display_price_name, true);
    assert.equal(fetched.order.customer.user.phone_mobile, null);
    assert.ok(fetched.order.customer.tags.length > 0);
    assert.ok(fetched.leftLinkToPay > 0);
    assert.equal(fetched.linkOrders.length, 1);
    const comments = (await api('POST', `/comments/listing/order/${booking.order}`, 'claire', {})).json.comments;
    assert.deepEqual(comments.map((c) => c.sender.color), ['rgb(225, 29, 72)', '#2563eb']);
    assert.ok(comments.every((c) => c.created_on.endsWith('Z')));
  });

  test('documents: a real PDF per template; an unknown booking or template is a 404', async () => {
    const booking = await seeded();
    const pdf = await api('GET', `/bookings/${booking._id}/pdf?template=tpl_booking_confirm`, 'claire');
    assert.equal(pdf.status, 200);
    assert.match(pdf.type, /application\/pdf/);
    assert.equal(pdf.text.slice(0, 5), '%PDF-');
    for (const p of [`/bookings/${booking._id}/pdf?template=tpl_nope`, `/bookings/${booking._id}/pdf`, '/bookings/bkg_nope/pdf?template=tpl_booking_confirm']) {
      const r = await api('GET', p, 'claire');
      assert.equal(r.status, 404, p);
      assert.equal(typeof r.json.error, 'string', p);
    }
    assert.equal((await srv.request('GET', `/api/v2/bookings/${booking._id}/pdf?template=tpl_booking_confirm`, {})).status, 401);
  });

  test('the test patch reaches the model\'s bookings', async () => {
    const booking = await seeded();
    const r = await srv.request('POST', '/__test/patch', { body: { collection: 'bookings', _id: booking._id, set: { players: [null, null], team_bookings: [] } } });
    assert.equal(r.json.success, true);
    const read = (await api('GET', `/bookings/${booking._id}`, 'claire')).json;
    assert.deepEqual([read.booking.players, read.subBookings, read.booking.teams], [[null, null], [], 2]);
    assert.equal((await srv.request('POST', '/__test/patch', { body: { collection: 'bookings', _id: 'bkg_nope', set: {} } })).status, 404);
  });
});

describe('NFC readiness', () => {
  test('every team, or without teams every place, holds a tag', () => {
    const book = new State({}).orderBook;
    const booking = book.bookings.find((b) => b.status !== 'cancelled' && !b.team_bookings);
    const tag = (t) => ({ nfc_tag: t });
    const cases = [
      [{ room_players: 2, players: [tag('A'), tag('B')] }, true],
      [{ room_players: 2, players: [tag('A'), null] }, false],
      [{ room_players: 2, players: [tag('A'), tag('')] }, false],
      [{ room_players: 0, players: [] }, false],
      [{ room_players: 2, players: [], team_bookings: [{ _id: 't', nfc_tag: 'T' }] }, true],
      [{ room_players: 2, players: [tag('A'), tag('B')], team_bookings: [{ _id: 't', nfc_tag: 'T' }, { _id: 'u' }] }, false],
    ];
    for (const [set, ready] of cases) {
      const view = bookingDetailView(book, { ...booking, ...set }).booking;
      assert.equal(view.is_nfc_ready, ready, JSON.stringify(set));
    }
  });
});
