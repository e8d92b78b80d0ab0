'use strict';
// The payment terminals' share of the seed.

// The counter terminals of the demo venue (the routes make the list on first use after each reset).
const SEEDED_TERMINALS = [
  { _id: 'term_accueil', name: 'TPE Accueil', reference: 'TPE-ACCUEIL' },
  { _id: 'term_bar', name: 'TPE Bar', reference: 'TPE-BAR' },
];

// The desktop demo device takes its card payments on the counter terminal.
function seedPaymentTerminals(data) {
  const desktop = (data.devices || []).find((d) => d._id === 'dev_virtual');
  if (desktop && !desktop.terminal) desktop.terminal = { _id: 'term_accueil', name: 'TPE Accueil', reference: 'TPE-ACCUEIL' };
}

module.exports = { seedPaymentTerminals, SEEDED_TERMINALS };
