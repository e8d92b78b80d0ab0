'use strict';
// The organisation's server-side payment terminals: the till hands a recorded payment over to one of
// them, which takes the card itself and answers with the outcome. The outcome of the demo terminals
// is the server's `--terminal-outcome` ("approved" by default), or what a test route set: approved captures the payment and answers it with
// the two receipts, refused fails it, "none" never answers (the connection is cut). Each hand-over
// is kept in the state ("data.paymentTerminalHandOvers") for the tests. A hand-over carrying a request
// key ("Idempotency-Key") is made once: the same key again gets the first hand-over's answer (its line
// cut again when it had none), and no terminal is asked twice.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, bodyOf, requestKeyOnce } = require('../http-helpers');
const { SEEDED_TERMINALS } = require('../seed/payment-terminals');
const clock = require('../clock');

const OUTCOMES = ['approved', 'refused', 'none'];

const euros = (cents) => `${Math.floor(cents / 100)},${String(cents % 100).padStart(2, '0')} EUR`;

function receipt(title, terminal, payment, status) {
  return [title, terminal.name, `PAIEMENT ${payment._id}`, 'CARTE **** **** **** 4242', `MONTANT ${euros(payment.amount)}`, status].join('\n');
}

module.exports = function paymentTerminalRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);

  // The terminals of the demo venue, made on first use after each reset: the counter terminals and the
  // terminals the seeded devices are bound to.
  const terminals = () => {
    if (!state.data.paymentTerminals) {
      const list = SEEDED_TERMINALS.map((t) => ({ ...t }));
      for (const device of state.data.devices || []) {
        const t = device.terminal;
        if (t && t._id && !list.some((known) => known._id === t._id)) list.push({ _id: t._id, name: t.name, reference: t.reference });
      }
      state.data.paymentTerminals = list;
    }
    return state.data.paymentTerminals;
  };
  const handOvers = () => {
    if (!state.data.paymentTerminalHandOvers) state.data.paymentTerminalHandOvers = [];
    return state.data.paymentTerminalHandOvers;
  };

  router.get('/payment-terminals', auth, (req, res) => res.json({ success: true, terminals: terminals() }));

  router.post('/payments/:paymentId/terminals', auth, requestKeyOnce(state, 'terminal-hand-overs'), (req, res) => {
    if (!bodyOf(req, res)) return undefined;
    const terminalId = req.body && req.body.terminal;
    const payment = state.orderBook.payments.find((p) => p._id === req.params.paymentId);
    if (!payment) return refuse(res, 'Paiement introuvable');
    const terminal = terminals().find((t) => t._id === terminalId);
    if (!terminal) return refuse(res, 'Terminal inconnu');
    const outcome = state.data.paymentTerminalOutcome || state.defaultTerminalOutcome || 'approved';
    handOvers().push({ payment: payment._id, terminal: terminal._id, amount: payment.amount, outcome, at: clock.now().toISOString() });
    // The terminal has been asked: the repeats of this hand-over get its answer, refusal included, or
    // the line cut again.
    res.locals.requestKeyActed();
    if (outcome === 'none') return req.socket.destroy();
    const approved = outcome === 'approved';
    let updated;
    try {
      updated = state.orderBook.updatePayment(payment.order, payment._id, {
        status: approved ? 'captured' : 'failed',
        provider: 'zaroruziveri',
        metadata: { terminal: terminal._id, outcome },
      }).payment;
    } catch (e) {
      // The terminal has already answered: a refusal here would tell the till that no card was taken.
      // An error status says the server failed, and leaves what the terminal did to be checked.
      return res.status(500).json({ success: false, error: e.message });
    }
    if (!approved) return res.json({ success: false, error: 'Paiement refusé par le terminal', payment: updated });
    return res.json({
      success: true,
      payment: updated,
      terminal: terminal._id,
      cashierReceipt: receipt('TICKET COMMERCANT', terminal, updated, 'ACCEPTE'),
      customerReceipt: receipt('TICKET CLIENT', terminal, updated, 'ACCEPTE'),
    });
  });

  return router;
};

// Test-only: how the demo terminals answer from now on.
module.exports.testRoutes = function paymentTerminalTestRoutes(state) {
  const router = express.Router();
  router.post('/__test/payment-terminal', (req, res) => {
    const outcome = req.body && req.body.outcome;
    if (!OUTCOMES.includes(outcome)) return res.status(400).json({ error: `outcome: ${OUTCOMES.join(', ')}` });
    state.data.paymentTerminalOutcome = outcome;
    return res.json({ success: true, outcome });
  });
  return router;
};

module.exports.OUTCOMES = OUTCOMES;
