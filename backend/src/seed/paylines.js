'use strict';
// The line-by-line payment's share of the seed.

// Two orders of today for the calculation tools:
// - "split_shares": 4 players, 50.00 in all, 20.00 paid in cash without paid lines (30.00 left);
// - "split_lines": a 3-unit line of 10.00 with one unit paid by its paid lines, a discounted pizza, a
//   burger with its side dishes, a package, a room slot for two categories of players, a coupon, and
//   two payments without paid lines (one of them failed).
function seedPaylinesOrders(book) {
  const now = book.now();
  const slot = (roomId, offset) => book.schedule.slotAround(book.schedule.room(roomId), now, offset);
  const who = { serial: 'VIRTUALDEVICE', account: 'acc_claire' };
  const pay = (order, mode, cents, extra = {}) => book.addPayment(order._id, {
    mode, amount: (cents / 100).toFixed(2), status: 'captured', balance: 'credit', on_site: true, ...extra,
  }, who);
  // The slots around now depend on the hour: the first free one from `offset` on.
  const book1 = (order, roomId, offset, players) => {
    for (let o = offset; o < offset + 12; o += 1) {
      try {
        return book.saveBooking({ order: order._id, room: roomId, slot: slot(roomId, o)._id, players });
      } catch (e) { if (!/réservé/.test(e.message)) throw e; }
    }
    return null;
  };
  const made = new Date(now.getTime() - 45 * 60e3).toISOString();

  const shares = book.createOrder({ ...who, customer: book.customers.find((c) => c._id === 'cus_chloe') || null });
  book1(shares, 'room_vr', 1, [{ _id: 'cc_adult', value: 4 }]);
  if (shares.amount_charged > 5000) {
    book.addDiscount(shares._id, { name: 'Remise groupe', mode: 'charged', amount_off: shares.amount_charged - 5000 });
  } else if (shares.amount_charged < 5000) {
    book.addLines(shares._id, [{ product: 'prd_soda', price: 'prc_soda', quantity: 1 }]);
    book.addDiscount(shares._id, { name: 'Remise groupe', mode: 'charged', amount_off: shares.amount_charged - 5000 });
  }
  shares.pos_observations = "Partage de l'addition en parts égales";
  pay(shares, 'cash', 2000);

  const lines = book.createOrder({ ...who, customer: book.customers.find((c) => c._id === 'cus_bruno') || null });
  const [tickets] = book.addLines(lines._id, [{ product: 'prd_ticket_single', price: 'prc_ticket_single', quantity: 3 }]);
  const [pizza] = book.addLines(lines._id, [{ product: 'prd_pizza', price: 'prc_pizza_medium', quantity: 2 }]);
  book.addDiscount(lines._id, { name: 'Pizza offerte à moitié', mode: 'charged', amount_off: 300, discount_line: pizza._id });
  book.addLines(lines._id, [{ product: 'prd_burger', price: 'prc_burger', quantity: 1, product_attributes: [{ attribute: 'attr_toppings', value: 'av_topping_bacon' }] }]);
  const pkg = { group_uuid: book.uuid(), package_uuid: book.uuid(), package: 'prd_pkg_duo' };
  book.addLines(lines._id, [
    { ...pkg, package_item: 'pki_duo_1', product: 'prd_espresso', quantity: 1 },
    { ...pkg, package_item: 'pki_duo_2', product: 'prd_soda', quantity: 1 },
  ]);
  book1(lines, 'room_vr', 3, [{ _id: 'cc_adult', value: 2 }, { _id: 'cc_child', value: 1 }]);
  book.addVoucher(lines._id, 'STUDENT5');
  lines.pos_observations = 'Paiement par ligne';
  pay(lines, 'credit-card', 1000, { origin_paid_lines: [{ line: tickets._id, price: 'prc_ticket_single', product: 'prd_ticket_single', booking: null, quantity: 1, amount: 1000 }] });
  pay(lines, 'cash', 500);
  pay(lines, 'credit-card', 1500, { status: 'failed' });

  for (const order of [shares, lines]) {
    order.created_on = made;
    order.updated_on = made;
    order.play_date = made;
    for (const p of book.paymentsOf(order)) { p.created_on = made; p.date = made; }
    for (const e of order.events || []) e.date = made;
  }
  return { shares, lines };
}

module.exports = { seedPaylinesOrders };
