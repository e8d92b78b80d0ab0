'use strict';
// The settings screen's own requests: a staff member records their badge. Only for their own account;
// a badge another account holds (in any case) is refused, so a badge logs in one person only.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse } = require('../http-helpers');

module.exports = function settingsRoutes(state) {
  const router = express.Router();
  const user = userAuth(state);

  router.post('/pos/accounts/:id/nfc-tag', user, (req, res) => {
    const tag = req.body && req.body.nfc_tag;
    if (typeof tag !== 'string' || tag.trim() === '') {
      return res.status(400).json({ success: false, error: 'nfc_tag attendu (texte)' });
    }
    if (req.params.id !== req.account._id) {
      return res.status(403).json({ success: false, error: 'Badge réservé à son propre compte' });
    }
    const upper = tag.trim().toUpperCase();
    const holder = state.data.accounts.find(
      (a) => a._id !== req.account._id && typeof a.nfc_tag === 'string' && a.nfc_tag.toUpperCase() === upper);
    if (holder) return refuse(res, 'Ce badge appartient déjà à un autre compte');
    const account = state.data.accounts.find((a) => a._id === req.account._id);
    account.nfc_tag = upper;
    return res.json({ success: true, nfc_tag: upper });
  });

  return router;
};
