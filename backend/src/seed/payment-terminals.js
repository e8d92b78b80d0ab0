'use strict';
// The payment terminals' share of the seed.

// The desktop demo device takes its card payments on the counter terminal.
function seedPaymentTerminals(data) {
  const desktop = (data.devices || []).find((d) => d._id === 'dev_virtual');
  if (desktop && !desktop.terminal) desktop.terminal = { _id: 'term_accueil', name: 'TPE Accueil', reference: 'TPE-ACCUEIL' };
}

module.exports = { seedPaymentTerminals };
