'use strict';
// The linked-orders views' share of the seed.

const { parisDay, parisInstant } = require('../orders/paris-time');

// A main order made at 08:30 (Paris) with two sub-orders, the one of 10:00 made before the one of
// 09:00, so that the views' sorting by creation shows. The 10:00 one is paid.
function seedLinkedOrders(book) {
  const day = parisDay(book.now());
  const at = (hour, minute = 0) => parisInstant(day, hour * 60 + minute).toISOString();
  const customer = book.customers.find((c) => c._id === 'cus_tagged') || null;
  const main = book.createOrder({ serial: 'VIRTUALDEVICE', account: 'acc_claire', customer });
  book.addLines(main._id, [{ product: 'prd_espresso', price: 'prc_espresso', quantity: 2 }]);
  const late = book.createSubOrder(main._id, { serial: 'VIRTUALDEVICE', account: 'acc_claire' });
  book.addLines(late._id, [{ product: 'prd_soda', price: 'prc_soda', quantity: 1 }]);
  book.addPayment(late._id, { mode: 'cash', amount: (late.leftToPay / 100).toFixed(2), status: 'captured', balance: 'credit', on_site: true },
    { serial: 'VIRTUALDEVICE', account: 'acc_claire' });
  const early = book.createSubOrder(main._id, { serial: 'VIRTUALDEVICE', account: 'acc_claire' });
  book.addLines(early._id, [{ product: 'prd_mug', price: 'prc_mug', quantity: 1 }]);
  const stamps = [[main, 'F-MAIN', at(8, 30)], [late, 'F-SUB-10', at(10)], [early, 'F-SUB-09', at(9)]];
  for (const [order, reference, created] of stamps) {
    order.reference = reference;
    order.created_on = created;
    order.updated_on = created;
    order.play_date = created;
    book.recompute(order);
    for (const p of book.paymentsOf(order)) { p.created_on = created; p.date = created; }
    for (const e of order.events) e.date = created;
  }
}

module.exports = { seedLinkedOrders };
