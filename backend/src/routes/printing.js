'use strict';
// The server's printer pool and the cash drawers: a device whose printer is a pool printer sends its
// documents here instead of to its own printer channel. Nothing prints; every job is kept so that
// tests can see what would have come out.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, isPlainObject, badRequest } = require('../http-helpers');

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
  'cash-drawer',
]);

module.exports = function printingRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);

  router.post('/pool-printers/:reference/:document', auth, (req, res) => {
    const { reference, document } = req.params;
    if (!DOCUMENTS.has(document)) return badRequest(res, `Document inconnu: ${document}`);
    if (!state.data.devices.some((d) => d.printer && d.printer.reference === reference)) {
      return refuse(res, 'Imprimante inconnue');
    }
    if (req.body !== undefined && !isPlainObject(req.body)) return badRequest(res, 'Corps JSON attendu');
    state.printJobs.push({ printer: reference, document, body: req.body || {}, at: new Date().toISOString() });
    return res.json({ success: true });
  });

  router.post('/pos/payment-storage/locations/:id/cash-drawer', auth, (req, res) => {
    const locations = state.data.storageLocations || [];
    if (!locations.some((l) => l._id === req.params.id)) return refuse(res, 'Caisse inconnue');
    state.cashDrawerOpenings.push({ location: req.params.id, by: req.account._id, at: new Date().toISOString() });
    return res.json({ success: true });
  });

  return router;
};
