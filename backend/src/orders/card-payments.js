'use strict';
// What a card payment is, in one place: a payment in the card mode, one handed to a terminal (the
// till's built-in one, "nepting", or a server terminal, "zaroruziveri"), or a payment link (it carries
// the link's validity, "expires_time", or its address, "link"): whatever its mode, the customer pays a
// link by card.

const given = (value) => value !== undefined && value !== null && value !== '';

function isCardPayment(p) {
  if (!p) return false;
  return p.mode === 'credit-card' || p.provider === 'nepting' || p.provider === 'zaroruziveri'
    || given(p.expires_time) || given(p.link);
}

module.exports = { isCardPayment };
