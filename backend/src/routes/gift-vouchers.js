'use strict';
// The gift vouchers of an order line as the voucher dialog handles them: the line's offered data
// (who offers it, to whom, how it is sent), a voucher's PDF, its sending by e-mail (recorded, never
// sent) and the confirmation that it was posted, and the search by reference of the link dialog.
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { refuse, isPlainObject, bodyOf } = require('../http-helpers');
const { ModelError } = require('../orders/model');
const { modelAnswer: run } = require('./model-answer');
const { sendPdf } = require('../pdf');
const { textOf: text } = require('../values');

const fail = (message) => { throw new ModelError(message); };
const METHODS = ['email:me', 'email:to', 'post:to'];

module.exports = function giftVoucherRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const right = (action) => requirePermission(state, ['pos', action]);
  const book = () => state.orderBook;
  const body = bodyOf;
  const voucherOf = (key) => book().giftVouchers.find((v) => v._id === key || text(v.reference).toUpperCase() === text(key).toUpperCase()) || null;
  const mails = () => state.data.voucherMails || (state.data.voucherMails = []);

  router.get('/gift-vouchers/search/json', auth, (req, res) => {
    const q = text(req.query.q).trim().toUpperCase();
    if (!q) return res.json({ success: true, vouchers: [] });
    const vouchers = book().giftVouchers.filter((v) => text(v.reference).toUpperCase().includes(q) && v.status !== 'cancelled');
    return res.json({ success: true, vouchers });
  });

  router.post('/orders/:id/line-update-giftvoucher-offered', auth, right('editOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => book().change(req.params.id, (order) => {
      const line = order.lines.find((l) => l._id === b.line_id);
      if (!line) fail('Ligne introuvable');
      if (line.product_type !== 'gift-voucher') fail("Cette ligne n'est pas un bon cadeau");
      if (!METHODS.includes(b.method)) fail("Mode d'envoi inconnu");
      const name = isPlainObject(b.name) ? b.name : {};
      const address = isPlainObject(b.address) ? b.address : {};
      line.gift_voucher_offered = {
        method: b.method, by: text(b.by), to: text(b.to),
        name: { family_name: text(name.family_name), given_name: text(name.given_name) },
        message: text(b.message), email: text(b.email), phone_mobile: text(b.phone_mobile),
        address: { street: text(address.street), postal_code: text(address.postal_code), locality: text(address.locality) },
      };
      return { line: { _id: line._id, gift_voucher_offered: line.gift_voucher_offered } };
    }));
  });

  router.get('/gift-vouchers/:id/pdf', auth, async (req, res, next) => {
    const voucher = voucherOf(req.params.id);
    if (!voucher) return refuse(res, 'Gift voucher not found');
    const cents = Math.abs(Number(voucher.amount_charged ?? voucher.amount_off) || 0);
    const lines = [
      { text: `Référence : ${voucher.reference}`, bold: true, size: 14 },
      `Montant : ${(cents / 100).toFixed(2).replace('.', ',')} €`,
      voucher.end ? `Valable jusqu'au ${text(voucher.end).slice(0, 10)}` : 'Sans date de fin',
    ];
    try {
      return await sendPdf(res, [{ title: text(voucher.name) || 'Bon cadeau', subtitle: voucher.reference, lines }],
        { title: `Bon cadeau ${voucher.reference}`, fileName: `${voucher.reference}.pdf` });
    } catch (err) { return next(err); }
  });

  router.post('/gift-vouchers/:id/email', auth, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    const voucher = voucherOf(req.params.id);
    if (!voucher) return refuse(res, 'Gift voucher not found');
    const to = text(b.to).trim();
    if (!to) return refuse(res, 'Adresse e-mail manquante');
    voucher.sent_on = book().now().toISOString();
    mails().push({ voucher: voucher._id, to, at: voucher.sent_on });
    return res.json({ success: true, giftVoucher: voucher });
  });

  router.post('/gift-vouchers/:id/post-confirm', auth, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    const voucher = voucherOf(req.params.id);
    if (!voucher) return refuse(res, 'Gift voucher not found');
    voucher.sent_on = book().now().toISOString();
    voucher.posted_on = voucher.sent_on;
    return res.json({ success: true, giftVoucher: voucher });
  });

  return router;
};

