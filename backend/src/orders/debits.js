'use strict';
// The checks on debits (refunds and cashback): a refund never gives back more than what is left of
// the payment it refunds, no debit takes the order's net paid below 0, and a card payment gets at most
// one cashback debit. A refund waiting for its terminal ("pending") already holds its amount back, so
// that two refunds sent at once cannot together pass the bound; a failed one holds nothing.
const P = require('./pricing');

const holds = (p) => p.balance === 'debit' && p.status !== 'failed';
const sum = (list) => list.reduce((s, p) => s + p.amount, 0);

// `body` is the debit's payment body, `amount` its amount in cents; `exclude` the payment being
// updated (its own earlier amount does not count). Calls `fail` with the refusal's message.
function checkDebit(book, order, body, amount, fail, { exclude = null, status = body.status || 'captured' } = {}) {
  if (status === 'failed') return;
  const payments = book.paymentsOf(order).filter((p) => p !== exclude);
  const originId = exclude ? exclude.origin_payment : body.origin_payment;
  const isCashback = exclude ? exclude.is_cashback === true : body.is_cashback === true;
  if (originId) {
    const origin = payments.find((p) => p._id === originId);
    if (!origin) fail("Paiement d'origine introuvable");
    if (origin.balance === 'debit') fail("Un remboursement ne peut pas être remboursé");
    const refunds = payments.filter((p) => holds(p) && p.origin_payment === originId);
    if (isCashback && refunds.some((p) => p.is_cashback === true)) fail('Un rendu de monnaie est déjà enregistré pour ce paiement');
    if (sum(refunds) + amount > origin.amount) fail('Le remboursement dépasse le montant restant du paiement');
  }
  const waiting = sum(payments.filter((p) => p.balance === 'debit' && p.status === 'pending'));
  if (amount > P.paidAmount(payments) - waiting) fail('Le remboursement dépasse le montant payé de la commande');
}

module.exports = { checkDebit };
