'use strict';
// The server's printer pool and the cash drawers: a device whose printer is a pool printer sends its
// documents here instead of to its own printer channel. Nothing prints; every job is kept so that
// tests can see what would have come out, and written to the terminal journal when the server has one
// (the demo's window on what a desktop till printed and opened).
const fs = require('node:fs');
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, badRequest, bodyOf } = require('../http-helpers');
const clock = require('../clock');

// The documents a pool printer takes (the last path segment).
const DOCUMENTS = new Set([
  'print-receipt-ticket',
  'print-qrcode',
  'print-order-ticket',
  'print-order-proof',
  'print-payment-proof',
  'print-lines-preparations-later',
  'print-x-ticket',
  'print-z-ticket',
  'print-location-amounts',
  'cash-drawer',
]);

// Long texts (images, documents as data) are summed up by their length, as the simulated terminal's
// journal does.
function journalValue(value) {
  if (typeof value === 'string') return value.length > 2000 ? `<${value.length} characters>` : value;
  if (Array.isArray(value)) return value.map(journalValue);
  if (value && typeof value === 'object') return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, journalValue(v)]));
  return value;
}

module.exports = function printingRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const journal = (channel, method, args) => {
    if (!state.terminalJournal) return;
    const line = { channel, method, arguments: journalValue(args) };
    try {
      fs.appendFileSync(state.terminalJournal, `${JSON.stringify(line)}\n`);
    } catch (e) {
      process.stderr.write(`terminal journal: ${e.message}\n`);
    }
  };

  router.post('/pool-printers/:reference/:document', auth, (req, res) => {
    const { reference, document } = req.params;
    if (!DOCUMENTS.has(document)) return badRequest(res, `Document inconnu: ${document}`);
    if (!state.data.devices.some((d) => d.printer && d.printer.reference === reference)) {
      return refuse(res, 'Imprimante inconnue');
    }
    if (!bodyOf(req, res)) return undefined;
    state.printJobs.push({ printer: reference, document, body: req.body || {}, at: clock.now().toISOString() });
    journal(`pool-printer ${reference}`, document, req.body || {});
    return res.json({ success: true });
  });

  router.post('/pos/payment-storage/locations/:id/cash-drawer', auth, (req, res) => {
    const locations = state.data.storageLocations || [];
    if (!locations.some((l) => l._id === req.params.id)) return refuse(res, 'Caisse inconnue');
    state.cashDrawerOpenings.push({ location: req.params.id, by: req.account._id, at: clock.now().toISOString() });
    journal('cash_drawer', 'open', { location: req.params.id });
    return res.json({ success: true });
  });

  return router;
};
