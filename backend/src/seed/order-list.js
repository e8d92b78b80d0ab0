'use strict';
// The order list's share of today's orders: one of each status the list and its filters tell apart
// (completed, failed, refunded), a locked order, comments of every kind, an order made yesterday and
// played today, and one made on another till. Everything goes through the model, as the other seeded
// orders do.
const { seedMoment } = require('../orders/paris-time');
const MINUTE = 60e3;

function seedOrderList(book) {
  const now = seedMoment(book.now());
  const at = (minutes) => new Date(now.getTime() + minutes * MINUTE).toISOString();
  const customer = (id) => book.customers.find((c) => c._id === id) || null;
  const made = [];
  const make = (minutesAgo, options) => {
    const order = book.createOrder(options);
    order.created_on = at(-minutesAgo);
    order.updated_on = order.created_on;
    order.play_date = order.created_on;
    made.push(order);
    return order;
  };
  const pay = (order, mode) => book.addPayment(order._id, {
    mode, amount: (order.leftToPay / 100).toFixed(2), status: 'captured', balance: 'credit', on_site: true,
  }, { serial: order.pos_serial_number, account: order.created_by });

  // Paid at the bar, then closed.
  const completed = make(55, { serial: 'E800SERIAL01', account: 'acc_lea', customer: customer('cus_chloe') });
  book.addLines(completed._id, [{ product: 'prd_espresso', price: 'prc_espresso', quantity: 3 }]);
  pay(completed, 'cash');
  completed.status = 'completed';
  completed.last_observations = 'Table 4';

  // A card payment the bank refused.
  const failed = make(35, { serial: 'VIRTUALDEVICE', account: 'acc_claire' });
  book.addLines(failed._id, [{ product: 'prd_mug', price: 'prc_mug', quantity: 1 }]);
  failed.status = 'failed';

  // Paid and given back.
  const refunded = make(80, { serial: 'A920SERIAL01', account: 'acc_hugo', customer: customer('cus_david') });
  book.addLines(refunded._id, [{ product: 'prd_tshirt', price: 'prc_tshirt', quantity: 1, product_attributes: [{ attribute: 'attr_size', value: 'av_size_l' }] }]);
  refunded.status = 'refunded';

  // Locked by the accounting: nothing may change it any more.
  const locked = make(120, { serial: 'VIRTUALDEVICE', account: 'acc_claire', customer: customer('cus_alice') });
  book.addLines(locked._id, [{ product: 'prd_soda', price: 'prc_soda', quantity: 2 }]);
  locked.locked = true;
  locked.pos_observations = 'Facture à envoyer';
  locked.observations = 'Commande de l&#39;&eacute;quipe';
  locked.last_observations = 'Vu avec la compta';

  // Booked yesterday for a session today.
  const early = make(24 * 60, { serial: 'E800SERIAL01', account: 'acc_lea', customer: customer('cus_bruno'), status: 'on-hold' });
  // The lab's first free slot from the one after now (other seeds book some of its slots).
  const lab = book.schedule.room('room_lab');
  let booking = null;
  for (let offset = 1; !booking && offset < 12; offset += 1) {
    try {
      booking = book.saveBooking({ order: early._id, room: 'room_lab', slot: book.schedule.slotAround(lab, now, offset)._id, players: [{ _id: 'cc_adult', value: 3 }] });
    } catch (e) { if (!/réservé/.test(e.message)) throw e; }
  }
  early.created_on = at(-24 * 60);
  early.play_date = booking && booking.start ? booking.start : at(60);

  for (const order of made) {
    book.recompute(order);
    for (const p of book.paymentsOf(order)) { p.created_on = order.created_on; p.date = order.created_on; }
    for (const e of order.events) e.date = order.created_on;
  }
  for (const b of book.bookings.filter((x) => made.some((o) => o._id === x.order))) b.created_on = (book.order(b.order) || {}).created_on;
}

module.exports = { seedOrderList };
