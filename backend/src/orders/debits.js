'use strict';
// The checks on debits (refunds and cashback): a refund never gives back more than what is left of
// the payment it refunds, no debit takes the order's net paid below 0, and a card payment gets at most
// one cashback debit. A refund waiting for its terminal ("pending") already holds its amount back, so
// that two refunds sent at once cannot together pass the bound; a failed one holds nothing.
//
// What of an order's excess may still go back (`excessLeft`): what was paid too much, less the refunds
// still under way (not failed, not yet captured: a captured one is already out of the paid amount) and
// the credit notes made for the order (coupons "is_credit" naming it, "amount_off" in cents). A credit
// note changes nothing of the order's figures ("leftToPay" keeps the excess), so once an order has
// one, a refund may give back only what is left of the excess: a refund of a payment past it would
// leave the order reading settled while the customer holds that excess twice (in hand and as a note).
// Cash back is no refund of the excess: the cash handed over with a card payment was charged on that
// card on top of what was owed, so its debit (one "is_cashback" naming a captured card payment) is
// bounded by that payment and the order's paid amount, whatever credit notes the order has.
const P = require('./pricing');
const { storedCents } = require('../values');
const { isCardPayment } = require('./card-payments');

const holds = (p) => p.balance === 'debit' && p.status !== 'failed';
const capturedCard = (p) => !!p && p.balance !== 'debit' && p.status === 'captured' && isCardPayment(p);
const sum = (list) => list.reduce((s, p) => s + p.amount, 0);
const underWay = (payments) => sum(payments.filter((p) => holds(p) && p.status !== 'captured'));

// The credit notes made for `order`, in cents.
function creditNotesOf(book, order) {
  return book.catalog.coupons
    .filter((c) => c.is_credit === true && c.order === order._id)
    .reduce((s, c) => s + storedCents(c.amount_off), 0);
}

// What of `order`'s excess may still go back, in cents (0 for an order that owes or is exactly paid);
// `exclude`, a payment that does not count (the one being updated).
function excessLeft(book, order, { exclude = null } = {}) {
  const payments = book.paymentsOf(order).filter((p) => p !== exclude);
  const excess = P.paidAmount(payments) - underWay(payments) - order.amount_charged - creditNotesOf(book, order);
  return Math.max(0, excess);
}

// `body` is the debit's payment body, `amount` its amount in cents; `exclude` the payment being
// updated (its own earlier amount does not count). Calls `fail` with the refusal's message.
function checkDebit(book, order, body, amount, fail, { exclude = null, status = body.status || 'captured' } = {}) {
  if (status === 'failed') return;
  const payments = book.paymentsOf(order).filter((p) => p !== exclude);
  const originId = exclude ? exclude.origin_payment : body.origin_payment;
  const isCashback = exclude ? exclude.is_cashback === true : body.is_cashback === true;
  const origin = originId ? payments.find((p) => p._id === originId) : null;
  if (originId) {
    if (!origin) fail("Paiement d'origine introuvable");
    if (origin.balance === 'debit') fail("Un remboursement ne peut pas être remboursé");
    const refunds = payments.filter((p) => holds(p) && p.origin_payment === originId);
    if (isCashback && refunds.some((p) => p.is_cashback === true)) fail('Un rendu de monnaie est déjà enregistré pour ce paiement');
    if (sum(refunds) + amount > origin.amount) fail('Le remboursement dépasse le montant restant du paiement');
  }
  const waiting = sum(payments.filter((p) => p.balance === 'debit' && p.status === 'pending'));
  if (amount > P.paidAmount(payments) - waiting) fail('Le remboursement dépasse le montant payé de la commande');
  const cashBack = isCashback && capturedCard(origin);
  if (!cashBack && creditNotesOf(book, order) > 0 && amount > excessLeft(book, order, { exclude })) {
    fail('Le remboursement dépasse le trop-perçu que les avoirs de la commande laissent');
  }
}

module.exports = { checkDebit, excessLeft };
