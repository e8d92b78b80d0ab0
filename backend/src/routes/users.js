'use strict';
// User client routes: PIN login, the logged-in account and its rights, and the
// catalogue operations of a logged-in user (stock refresh, coupon creation).
const crypto = require('node:crypto');
const express = require('express');
const { issueToken, userAuth, requirePermission } = require('../auth');
const { refuse, badRequest, requireQuery, requestKeyOnce, isPlainObject, forDevicePremises } = require('../http-helpers');
const { sendMail, EMAIL } = require('../outbox');
const { publicAccount } = require('../state');
const clock = require('../clock');
const { centsOfUnits } = require('../values');
const { excessLeft } = require('../orders/debits');

module.exports = function userRoutes(state, { loginMaxAttempts = 5, loginLockSeconds = 30 } = {}) {
  const router = express.Router();
  const auth = userAuth(state);

  // Sent with "authorization: JWT null" before anyone is logged in: no credential needed.
  router.post('/auth/token-pos', (req, res) => {
    const body = req.body;
    if (!isPlainObject(body) || typeof body.username !== 'string' || body.username === '') {
      return badRequest(res, 'Corps {"username", "code"} attendu');
    }
    // A staff badge's one-time code, handed out by the badge search, in place of the PIN.
    const badge = require('./scan').redeemBadgeCode(state, body.username, body.code);
    if (badge === true) {
      const holder = state.accountByUsername(body.username);
      return res.json({ success: true, token: issueToken(state, holder), user: publicAccount(holder) });
    }
    if (badge === false) return refuse(res, 'Badge expiré ou déjà utilisé : présentez-le à nouveau');
    if (typeof body.code !== 'string' || !/^\d{6}$/.test(body.code)) return badRequest(res, 'Le code doit comporter six chiffres');
    const account = state.accountByUsername(body.username);
    if (!account) return refuse(res, 'Compte inconnu');

    const now = clock.nowMs();
    const failures = state.loginFailures.get(account.username) || { count: 0, lockedUntil: 0 };
    if (failures.lockedUntil > now) {
      const wait = Math.ceil((failures.lockedUntil - now) / 1000);
      return refuse(res, `Trop de tentatives : réessayez dans ${wait} s`, { retry_after: wait });
    }
    if (body.code !== account.pos_code) {
      failures.count += 1;
      if (failures.count >= loginMaxAttempts) {
        failures.count = 0;
        failures.lockedUntil = now + loginLockSeconds * 1000;
        state.loginFailures.set(account.username, failures);
        return refuse(res, `Trop de tentatives : compte bloqué ${loginLockSeconds} s`, { retry_after: loginLockSeconds });
      }
      state.loginFailures.set(account.username, failures);
      return refuse(res, 'Code incorrect', { attempts_left: loginMaxAttempts - failures.count });
    }
    state.loginFailures.delete(account.username);
    return res.json({ success: true, token: issueToken(state, account), user: publicAccount(account) });
  });

  router.get('/auth/me', auth, (req, res) => {
    res.json({ success: true, user: publicAccount(req.account) });
  });

  router.get('/auth/acl', auth, (req, res) => {
    res.json({ success: true, profiles: req.account.profiles || [], permissions: state.permissionsOf(req.account) });
  });

  router.get('/pos/products/stock', auth, requireQuery('serial_number'), (req, res) => {
    const device = state.deviceBySerial(req.query.serial_number);
    if (!device) return refuse(res, 'Appareil inconnu');
    const products = forDevicePremises(state.data.products, device)
      .filter((p) => p.has_stock_management)
      .map((p) => ({ _id: p._id, stock: p.stock }));
    return res.json({ success: true, products });
  });

  // Credit coupons after an overpayment and discount coupons: needs a discount or refund right. A coupon
  // posted again under its request key is made once; a credit note asked to notify is mailed to "to".
  router.post('/coupons/add', auth, requirePermission(state, ['pos', 'addDiscount'], ['pos', 'addRefund']), requestKeyOnce(state, 'coupons'), (req, res) => {
    const body = req.body;
    if (!isPlainObject(body)) return badRequest(res, 'Corps JSON attendu');
    // The body carries the amount in currency units (12.5); the coupon record holds it in cents, as
    // every coupon record does.
    const typed = body.amount_off ?? body.amount ?? null;
    const cents = typed === null ? null : centsOfUnits(typed, { exact: true, positive: true });
    const percent = Number(body.percent_off ?? 0);
    if (typed !== null && cents === null) return refuse(res, 'Montant du bon manquant ou invalide');
    if (cents === null && !(percent > 0 && percent <= 100)) return refuse(res, 'Montant du bon manquant ou invalide');
    if (body.reference !== undefined && state.data.coupons.some((c) => c.reference === body.reference)) {
      return refuse(res, 'Cette référence de bon existe déjà');
    }
    // A credit note gives back what was paid too much on its order, and only what is left of it.
    const order = body.is_credit === true && typeof body.order === 'string' && body.order ? state.orderBook.order(body.order) : null;
    if (body.is_credit === true && body.order && !order) return refuse(res, 'Commande introuvable');
    if (order && (cents ?? 0) > excessLeft(state.orderBook, order)) {
      return refuse(res, "L'avoir dépasse le trop-perçu restant de la commande");
    }
    const coupon = {
      name: body.is_credit ? 'Avoir' : 'Bon de réduction',
      color: '#22C55E',
      category: null,
      max_redemptions: null,
      ...body,
      amount_off: cents,
      _id: `cpn_${crypto.randomBytes(6).toString('hex')}`,
      reference: body.reference ?? crypto.randomBytes(4).toString('hex').toUpperCase(),
      times_redeemed: 0,
      valid: true,
      created_by: req.account._id,
      created_at: clock.now().toISOString(),
    };
    state.data.coupons.push(coupon);
    if (coupon.is_credit === true && coupon.notify === true && typeof body.to === 'string' && EMAIL.test(body.to)) {
      sendMail(state, { kind: 'credit_note', to: body.to, coupon: coupon._id, reference: coupon.reference, order: coupon.order ?? null });
    }
    return res.json({ success: true, coupon });
  });

  return router;
};
