'use strict';
// The organisation's server-side payment terminals: the till hands a recorded payment over to one of
// them, which then takes the card itself. Nothing is charged here; each hand-over is kept in the
// state ("data.paymentTerminalHandOvers") for the tests.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, isPlainObject, badRequest } = require('../http-helpers');

// The terminals of the demo venue, made on first use after each reset.
const SEEDED_TERMINALS = [
  { _id: 'term_accueil', name: 'TPE Accueil', reference: 'TPE-ACCUEIL' },
  { _id: 'term_bar', name: 'TPE Bar', reference: 'TPE-BAR' },
];

module.exports = function paymentTerminalRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);

  const terminals = () => {
    if (!state.data.paymentTerminals) state.data.paymentTerminals = SEEDED_TERMINALS.map((t) => ({ ...t }));
    return state.data.paymentTerminals;
  };
  const handOvers = () => {
    if (!state.data.paymentTerminalHandOvers) state.data.paymentTerminalHandOvers = [];
    return state.data.paymentTerminalHandOvers;
  };

  router.get('/payment-terminals', auth, (req, res) => res.json({ success: true, terminals: terminals() }));

  router.post('/payments/:paymentId/terminals', auth, (req, res) => {
    if (req.body !== undefined && !isPlainObject(req.body)) return badRequest(res, 'Corps JSON attendu');
    const terminalId = req.body && req.body.terminal;
    const payment = state.orderBook.payments.find((p) => p._id === req.params.paymentId);
    if (!payment) return refuse(res, 'Paiement introuvable');
    const terminal = terminals().find((t) => t._id === terminalId);
    if (!terminal) return refuse(res, 'Terminal inconnu');
    const handOver = { payment: payment._id, terminal: terminal._id, amount: payment.amount, at: new Date().toISOString() };
    handOvers().push(handOver);
    return res.json({ success: true, payment: payment._id, terminal: terminal._id });
  });

  return router;
};
