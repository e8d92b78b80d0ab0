'use strict';
// Paying an order line by line: the lines a payment settles ("origin_paid_lines") are checked against
// the order before the payment is recorded, the discount lines of the fetch carry the discount per
// unit of each line they touch. The orders the calculation tools split are seeded in
// src/seed/paylines.js.

const { taxOf } = require('./pricing');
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

module.exports = { checkPaidLines, discountLineElements };
