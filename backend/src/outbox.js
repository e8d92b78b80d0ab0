'use strict';
// The one outbox of the demo server: every e-mail a route "sends" (invoices, payment proofs) is kept
// in "data.outbox", which the tests read through GET /__test/state.
const clock = require('./clock');

function sendMail(state, mail) {
  if (!state.data.outbox) state.data.outbox = [];
  const entry = { ...mail, at: clock.now().toISOString() };
  state.data.outbox.push(entry);
  return entry;
}

// The address check of every route that sends: one "@", a dot in the domain, no blank.
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

module.exports = { sendMail, EMAIL };
