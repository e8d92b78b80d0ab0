'use strict';
// Today's orders and bookings, made relative to the moment the server starts (or is
// reset): a past, a current and coming sessions; paid, unpaid, overpaid and on-hold
// orders; a main order with a sub-order; lines of every kind. Everything goes through
// the model, so the seeded orders are priced and totalled like the ones the app makes.
const { seedMoment } = require('../orders/paris-time');
const MINUTE = 60e3;

function seedOrders(book, { large = false } = {}) {
  // Orders and sessions lie around the seed's moment: the present, held on the present Paris day.
  const now = seedMoment(book.now());
  const room = (id) => book.schedule.room(id);
  const slot = (roomId, offset) => book.schedule.slotAround(room(roomId), now, offset);
  const customer = (id) => book.customers.find((c) => c._id === id) || null;
  const at = (minutes) => new Date(now.getTime() + minutes * MINUTE).toISOString();
  const byName = (serial, account) => ({ serial, account });
  const orders = {};

  const make = (key, minutesAgo, options) => {
    const order = book.createOrder({ ...options });
    order.created_on = at(-minutesAgo);
    order.updated_on = order.created_on;
    order.play_date = order.created_on;
    orders[key] = order;
    return order;
  };
  const pay = (order, mode, cents, extra = {}) => book.addPayment(order._id, {
    mode, amount: (cents / 100).toFixed(2), status: 'captured', balance: 'credit', on_site: true, ...extra,
  }, byName(order.pos_serial_number, order.created_by));

  // 1. A session that is over, paid in cash; drinks on the side.
  const past = make('past', 150, { ...byName('VIRTUALDEVICE', 'acc_claire'), customer: customer('cus_bruno') });
  book.saveBooking({ order: past._id, room: 'room_pirates', slot: slot('room_pirates', -2)._id, players: [{ _id: 'cc_adult', value: 4 }, { _id: 'cc_child', value: 1 }], room_attributes: { attr_difficulty: 'av_difficulty_hard' } });
  book.addLines(past._id, [{ product: 'prd_soda', price: 'prc_soda', quantity: 4 }]);
  pay(past, 'cash', past.leftToPay);

  // 2. A session under way: partly paid by card, a card payment still pending, a burger
  //    with a supplement waiting in the kitchen, a discount on the burger.
  const current = make('current', 70, { ...byName('A920SERIAL01', 'acc_hugo'), customer: customer('cus_chloe') });
  book.saveBooking({ order: current._id, room: 'room_bank', slot: slot('room_bank', 0)._id, players: [{ _id: 'cc_adult', value: 4 }, { _id: 'cc_student', value: 2 }], room_attributes: { attr_language: 'av_language_en' } });
  const [burger] = book.addLines(current._id, [{ product: 'prd_burger', price: 'prc_burger', quantity: 2, pos_picked_up_later: true, product_attributes: [{ attribute: 'attr_cooking', value: 'av_cooking_medium' }, { attribute: 'attr_toppings', value: 'av_topping_bacon' }] }]);
  book.addLines(current._id, [{ product: 'prd_latte', price: 'prc_latte', quantity: 1, product_attributes: [{ attribute: 'attr_milk', value: 'av_milk_oat' }] }]);
  book.addDiscount(current._id, { name: 'Geste commercial', mode: 'charged', amount_off: 500, discount_group_uuid: burger.group_uuid });
  book.printToDevice(current._id);
  pay(current, 'credit-card', 10000, { provider: 'nepting', metadata: { transaction_id: 'SEED-TX-0001' } });
  book.addPayment(current._id, { mode: 'credit-card', amount: '20.00', status: 'pending', balance: 'credit', provider: 'nepting', on_site: true }, byName('A920SERIAL01', 'acc_hugo'));

  // 3. A coming session, on hold, nothing paid.
  const coming = make('coming', 40, { ...byName('E800SERIAL01', 'acc_lea'), status: 'on-hold', customer: customer('cus_david') });
  book.saveBooking({ order: coming._id, room: 'room_lab', slot: slot('room_lab', 2)._id, players: [{ _id: 'cc_adult', value: 2 }, { _id: 'cc_child', value: 2 }] });
  book.addLines(coming._id, [{ product: 'prd_ticket_entry', price: 'prc_ticket_entry_adult', customer_category: 'cc_adult', quantity: 2 }]);
  book.tickets.find((t) => t.order === coming._id && !t.booking).max_redemptions = 2; // a two-visit entry

  // 4. A birthday: a package (room, cake, drinks) with a coupon, and a sub-order on hold
  //    for the parents' drinks.
  const main = make('birthday', 30, { ...byName('VIRTUALDEVICE', 'acc_nina'), customer: customer('cus_alice') });
  const pkg = { group_uuid: book.uuid(), package_uuid: book.uuid(), package: 'prd_pkg_birthday' };
  book.saveBooking({ order: main._id, ...pkg, package_item: 'pki_birthday_room', room: 'room_pirates', slot: slot('room_pirates', 3)._id, mode: 'validate', quantity: 1, players_category: [{ customer_category: 'cc_child', players: 4 }, { customer_category: 'cc_adult', players: 2 }], room_attributes: { attr_difficulty: 'av_difficulty_easy' } });
  book.addLines(main._id, [
    { ...pkg, package_item: 'pki_birthday_cake', product: 'prd_cake', quantity: 1, product_attributes: [{ attribute: 'attr_cake_message', value: 'Joyeux anniversaire Léo' }] },
    { ...pkg, package_item: 'pki_birthday_drinks', product: 'prd_soda', quantity: 4 },
    { ...pkg, package_item: 'pki_birthday_drinks', product: 'prd_juice', quantity: 2 },
  ]);
  book.addVoucher(main._id, 'WELCOME10');
  main.observations = 'Anniversaire de Léo, 8 ans';
  book.recompute(main);
  const sub = book.createSubOrder(main._id, byName('VIRTUALDEVICE', 'acc_nina'));
  sub.created_on = at(-25);
  orders.birthdaySub = sub;
  book.addLines(sub._id, [{ product: 'prd_beer', price: 'prc_beer_50cl', quantity: 2 }, { product: 'prd_cocktail', price: 'prc_cocktail', quantity: 1, pos_picked_up_later: true }]);

  // 5. A bar order paid and overpaid in cash, with a gift voucher sold and an espresso.
  const bar = make('bar', 20, { ...byName('A920SERIAL01', 'acc_sam') });
  book.addLines(bar._id, [{ product: 'prd_espresso', price: 'prc_espresso', quantity: 2 }, { product: 'prd_gift_50', price: 'prc_gift_50', quantity: 1 }]);
  pay(bar, 'cash', 5600, { metadata: { cash_received: 5600, cash_returned: 0 } });

  // 6. A small order paid with a gift voucher and a card.
  const voucher = make('voucher', 12, { ...byName('E800SERIAL01', 'acc_lea'), customer: customer('cus_alice') });
  book.addLines(voucher._id, [{ product: 'prd_tshirt', price: 'prc_tshirt', quantity: 1, product_attributes: [{ attribute: 'attr_size', value: 'av_size_l' }] }, { product: 'prd_mug', price: 'prc_mug', quantity: 1 }]);
  book.addVoucher(voucher._id, 'GV-DEMO-2000');
  pay(voucher, 'credit-card', voucher.leftToPay, { provider: 'nepting', metadata: { transaction_id: 'SEED-TX-0002' } });

  // 7. A public order waiting for its payment link, on hold, for a quiz session tonight.
  const web = make('public', 300, { status: 'on-hold', source: 'public', customer: customer('cus_bruno') });
  web.expires_on = at(60);
  book.saveBooking({ order: web._id, room: 'room_quiz', slot: slot('room_quiz', 4)._id, players: [{ _id: 'cc_adult', value: 6 }] });
  book.addPayment(web._id, { mode: 'credit-card', amount: (web.leftToPay / 100).toFixed(2), status: 'pending', balance: 'credit', is_sharepay: false }, {});

  // 8. A cancelled order: counted nowhere.
  const cancelled = make('cancelled', 90, { ...byName('VIRTUALDEVICE', 'acc_claire') });
  book.addLines(cancelled._id, [{ product: 'prd_pizza', price: 'prc_pizza_large', quantity: 1 }]);
  book.removeOrder(cancelled._id);

  // 9. A laser game session of the annex, in the past, completed.
  const annex = make('annex', 200, { ...byName('VIRTUALDEVICE', 'acc_claire') });
  book.saveBooking({ order: annex._id, room: 'room_laser', slot: slot('room_laser', -6)._id, players: [{ _id: 'cc_adult', value: 4 }, { _id: 'cc_child', value: 4 }] });
  pay(annex, 'check', annex.leftToPay);

  // Marks the planning's alerts gather: room options and products with an icon are in the
  // catalogue (difficulty, language, burger, cake); comments on a booking, on an order for the
  // venue, from the customer, and the till's own note (which only sets "has_comment").
  book.bookingsOf(coming)[0].observations = 'Un joueur en fauteuil roulant';
  web.public_observations = 'Merci de prévoir des bougies';
  book.recompute(web);
  annex.pos_observations = 'Gilets taille enfant';
  book.recompute(annex);

  if (large) {
    // A 500-line order of generated products (performance of fetching and parsing).
    const big = make('large', 60, { ...byName('VIRTUALDEVICE', 'acc_claire') });
    const products = book.catalog.products.filter((p) => p._id.startsWith('prd_gen_')).slice(0, 500);
    book.addLines(big._id, products.map((p, i) => ({ product: p._id, price: p.prices[0]._id, quantity: 1 + (i % 3), pos_picked_up_later: i % 7 === 0 })));
  }

  // Seeded times: created a while ago, paid soon after.
  for (const order of book.orders) {
    for (const p of book.paymentsOf(order)) { p.created_on = order.created_on; p.date = order.created_on; }
    for (const e of order.events) e.date = order.created_on;
  }
  for (const b of book.bookings) b.created_on = (book.order(b.order) || {}).created_on;
  return orders;
}

module.exports = { seedOrders };
