'use strict';
// What a scanned code is looked up by: gift vouchers, coupons and products by barcode (user or
// device), and staff badges (device only). A badge search answers the account with a one-time
// badge code in "pos_code" instead of the PIN: the code logs that account in once through
// "/auth/token-pos" within a minute, and the PINs never leave the server.
const crypto = require('node:crypto');
const express = require('express');
const { userAuth, deviceAuth } = require('../auth');
const { refuse, requireQuery } = require('../http-helpers');
// The state module's account view (read through the module, as the answer is made).
const stateModule = require('../state');
const clock = require('../clock');

const BADGE_CODE_TTL_MS = 60 * 1000;
// 160 random bits as hex: told apart from a six-digit PIN by its form alone.
const BADGE_CODE_FORM = /^[0-9a-f]{40}$/;

const hashOf = (code) => crypto.createHash('sha256').update(code).digest('hex');

// Gives a one-time code for the account and records only its hash, its account and its end.
function issueBadgeCode(state, account) {
  const code = crypto.randomBytes(20).toString('hex');
  const list = state.data.badgeCodes || (state.data.badgeCodes = []);
  const now = clock.nowMs();
  // Codes past their minute are forgotten as new ones are made.
  state.data.badgeCodes = list.filter((c) => c.expires_at > now);
  state.data.badgeCodes.push({
    _id: `bdg_${crypto.randomBytes(6).toString('hex')}`,
    account: account._id,
    code_sha256: hashOf(code),
    expires_at: now + BADGE_CODE_TTL_MS,
  });
  return code;
}

// The login road of a badge: null when `code` does not have a badge code's form (a PIN, to be
// checked as such), otherwise whether it is a live code of that account; a matching code is spent
// whether the answer is yes or no.
function redeemBadgeCode(state, username, code) {
  if (typeof code !== 'string' || !BADGE_CODE_FORM.test(code)) return null;
  const list = state.data.badgeCodes || [];
  const hash = hashOf(code);
  const index = list.findIndex((c) => c.code_sha256 === hash);
  if (index < 0) return false;
  const [entry] = list.splice(index, 1);
  const account = state.accountByUsername(username);
  return Boolean(account) && entry.account === account._id && entry.expires_at > clock.nowMs();
}

module.exports = function scanRoutes(state) {
  const router = express.Router();
  const authOrDevice = userAuth(state, { allowDevice: true });
  const device = deviceAuth(state);
  const book = () => state.orderBook;
  // A code printed on a voucher or a coupon is its id or its reference (references in any case).
  const byIdOrReference = (list, key) => (list || []).find(
    (r) => r._id === key || (typeof r.reference === 'string' && r.reference.toUpperCase() === key.toUpperCase()),
  ) || null;

  router.get('/gift-vouchers/:id', authOrDevice, (req, res) => {
    const giftVoucher = byIdOrReference(book().giftVouchers, req.params.id);
    if (!giftVoucher) return refuse(res, 'Gift voucher not found');
    return res.json({ success: true, giftVoucher });
  });

  router.get('/coupons/:id', authOrDevice, (req, res) => {
    const coupon = byIdOrReference(state.data.coupons, req.params.id);
    if (!coupon) return refuse(res, 'Coupon not found');
    return res.json({ success: true, coupon });
  });

  router.get('/pos/products/barcode/:code', authOrDevice, (req, res) => {
    const product = (state.data.products || []).find((p) => p.barcode === req.params.code);
    if (!product) return refuse(res, 'Product not found');
    return res.json({ success: true, product });
  });

  router.get('/search/nfc-tag', device, requireQuery('nfc_tag'), (req, res) => {
    const tag = req.query.nfc_tag.toUpperCase();
    const account = state.data.accounts.find((a) => typeof a.nfc_tag === 'string' && a.nfc_tag.toUpperCase() === tag);
    if (!account) return res.json({ success: true, accounts: [] });
    return res.json({ success: true, accounts: [{ ...stateModule.publicAccount(account), pos_code: issueBadgeCode(state, account) }] });
  });

  return router;
};

module.exports.redeemBadgeCode = redeemBadgeCode;
module.exports.BADGE_CODE_TTL_MS = BADGE_CODE_TTL_MS;
