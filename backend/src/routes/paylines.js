'use strict';
// Paying an order line by line: the lines a payment settles ("origin_paid_lines") are checked against
// the order before the payment is recorded, the discount lines of the fetch carry the discount per
// unit of each line they touch, and two seeded orders give the calculation tools something to split.

const { taxOf } = require('../orders/pricing');
const PAID_LINE_KEYS = ['line', 'quantity'];

const unitsOf = (line) => (line.quantity === undefined || line.quantity === null ? 1 : Number(line.quantity) || 0);
const isDiscount = (l) => Boolean(l.discount_line || l.discount_group_uuid || l.discount || l.coupon || l.gift_voucher);

// Units of each order line settled by the order's payments that did not fail.
function paidUnits(book, order) {
  const paid = new Map();
  for (const p of book.paymentsOf(order)) {
    if (p.status === 'failed' || !Array.isArray(p.origin_paid_lines)) continue;
    for (const e of p.origin_paid_lines) paid.set(String(e.line), (paid.get(String(e.line)) || 0) + (Number(e.quantity) || 0));
  }
  return paid;
}

// Throws the model's refusal when `paidLines` names a line the order does not have, or pays more units
// of a line than earlier payments left unpaid. Nothing to check without paid lines.
function checkPaidLines(book, order, paidLines, fail) {
  if (paidLines === undefined || paidLines === null) return;
  if (!Array.isArray(paidLines)) fail('"origin_paid_lines" doit être une liste');
  const asked = new Map();
  for (const entry of paidLines) {
    if (!entry || typeof entry !== 'object' || PAID_LINE_KEYS.some((k) => entry[k] === undefined || entry[k] === null)) {
      fail('Ligne payée invalide');
    }
    const quantity = Number(entry.quantity);
    if (!Number.isInteger(quantity) || quantity <= 0) fail('Quantité payée invalide');
    const line = order.lines.find((l) => l._id === String(entry.line) && !isDiscount(l));
    if (!line) fail(`Ligne inconnue dans cette commande: ${entry.line}`);
    asked.set(line._id, (asked.get(line._id) || 0) + quantity);
  }
  const paid = paidUnits(book, order);
  for (const [id, quantity] of asked) {
    const line = order.lines.find((l) => l._id === id);
    const left = unitsOf(line) - (paid.get(id) || 0);
    if (quantity > left) fail(`Il ne reste que ${Math.max(0, left)} unité(s) à payer sur la ligne ${id}`);
  }
}

// The lines a targeted discount touches, each with its share of the discount per unit (positive cents),
// spread like the totals spread it: in proportion to what each line weighs.
function discountLineElements(order, discount) {
  const master = order.lines.find((l) => l._id === discount.discount_line);
  const targets = order.lines.filter((l) => !isDiscount(l) && (
    discount.discount_line
      ? l._id === discount.discount_line || (master && l.origin === 'sub' && l.origin_uuid === master.uuid)
      : l.group_uuid === discount.discount_group_uuid));
  const base = targets.reduce((s, l) => s + Math.max(0, l.amount_charged || 0), 0);
  const off = Math.abs(discount.amount_charged || 0);
  return targets.map((l) => {
    const unit = base > 0 ? Math.round((off * Math.max(0, l.amount_charged || 0)) / base / Math.max(1, unitsOf(l))) : 0;
    // What one unit loses, with the tax it carries (the proof takes both off the unit's own figures).
    return { line: l._id, unit_amount_charged: unit, unit_amount: unit, unit_amount_tax: taxOf(unit, Number(l.tax_percent) || 0) };
  });
}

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

module.exports = { checkPaidLines, discountLineElements, seedPaylinesOrders };
