'use strict';
// An order's invoices: a draft made of the total the server holds (no "reference"), numbered when it
// is validated (F00001, F00002… in the order of validation), removed only while a draft, e-mailed only
// once validated, by any logged-in user (the mail goes to the one outbox), and its PDF, drawn from the
// order as it stands.
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { refuse, badRequest, isPlainObject } = require('../http-helpers');
const { sendPdf } = require('../pdf');
const { sendMail, EMAIL } = require('../outbox');
const clock = require('../clock');

const money = (cents) => `${((Number(cents) || 0) / 100).toFixed(2)} €`;

function invoicePage(invoice, order) {
  const customer = (order && order.customer) || {};
  const user = customer.user || {};
  const address = user.address || {};
  const company = customer.company || {};
  const lines = [];
  lines.push({ text: invoice.reference ? `Facture ${invoice.reference}` : 'BROUILLON — facture non validée', bold: true, size: 14 });
  lines.push(' ');
  if (company.name) lines.push({ text: company.name, bold: true });
  if (company.service) lines.push(company.service);
  if (company.vat_number) lines.push(`TVA : ${company.vat_number}`);
  if (company.national_identification_number) lines.push(`SIRET : ${company.national_identification_number}`);
  lines.push([user.name && user.name.given_name, user.name && user.name.family_name].filter(Boolean).join(' ') || (user.name && user.name.full) || '');
  if (address.street) lines.push(address.street);
  if (address.postal_code || address.locality) lines.push([address.postal_code, address.locality].filter(Boolean).join(' '));
  if (user.email) lines.push(user.email);
  lines.push(' ');
  for (const line of (order && order.lines) || []) {
    const name = (line.product && line.product.name) || line.name || 'Ligne';
    lines.push(`${line.quantity || 1} × ${name} — ${money(line.amount_charged)}`);
  }
  lines.push(' ');
  for (const tax of (order && order.taxes) || []) {
    lines.push(`TVA ${tax.tax_percent} % : ${money(tax.amount_tax)} sur ${money(tax.amount ?? tax.amount_charged)}`);
  }
  lines.push({ text: `Total TTC : ${money(invoice.amount_charged)}`, bold: true });
  return { title: invoice.reference ? `Facture ${invoice.reference}` : 'Facture (brouillon)', subtitle: order ? `Commande ${order.reference}` : undefined, lines };
}

module.exports = function invoiceRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const right = (action) => requirePermission(state, ['pos', action]);
  const book = () => state.orderBook;
  const invoices = () => {
    if (!book().invoices) book().invoices = [];
    return book().invoices;
  };
  const find = (id) => invoices().find((i) => i._id === id) || null;

  router.post('/orders/:id/invoice', auth, right('addInvoice'), (req, res) => {
    const order = book().order(req.params.id);
    if (!order) return refuse(res, 'Commande introuvable');
    if (req.body !== undefined && !isPlainObject(req.body)) return badRequest(res, 'Corps JSON attendu');
    const invoice = {
      _id: book().id('inv'),
      order: order._id,
      reference: null,
      amount_charged: order.amount_charged || 0,
      created_on: clock.now().toISOString(),
      created_by: req.account ? req.account._id : null,
      validated_on: null,
      sent_on: null,
    };
    invoices().push(invoice);
    return res.json({ success: true, invoice });
  });

  router.post('/invoices/:id/validate', auth, right('editInvoice'), (req, res) => {
    const invoice = find(req.params.id);
    if (!invoice) return refuse(res, 'Facture introuvable');
    if (invoice.reference) return refuse(res, 'Cette facture est déjà validée');
    const number = invoices().filter((i) => i.reference).length + 1;
    invoice.reference = `F${String(number).padStart(5, '0')}`;
    invoice.validated_on = clock.now().toISOString();
    return res.json({ success: true, invoice });
  });

  router.post('/invoices/:id/remove', auth, right('removeInvoice'), (req, res) => {
    const invoice = find(req.params.id);
    if (!invoice) return refuse(res, 'Facture introuvable');
    if (invoice.reference) return refuse(res, 'Une facture validée ne peut pas être supprimée');
    invoices().splice(invoices().indexOf(invoice), 1);
    return res.json({ success: true });
  });

  router.post('/invoices/:id/email', auth, (req, res) => {
    if (!isPlainObject(req.body)) return badRequest(res, 'Corps JSON attendu');
    const invoice = find(req.params.id);
    if (!invoice) return refuse(res, 'Facture introuvable');
    if (!invoice.reference) return refuse(res, "Une facture non validée ne peut pas être envoyée");
    const to = typeof req.body.to === 'string' ? req.body.to : '';
    if (!EMAIL.test(to)) return refuse(res, 'Adresse e-mail invalide');
    invoice.sent_on = clock.now().toISOString();
    sendMail(state, { kind: 'invoice', invoice: invoice._id, reference: invoice.reference, to });
    return res.json({ success: true, invoice });
  });

  router.get('/invoices/:id/pdf', auth, async (req, res) => {
    const invoice = find(req.params.id);
    if (!invoice) return res.status(404).json({ success: false, error: 'Facture introuvable' });
    const order = book().order(invoice.order);
    const name = invoice.reference || `brouillon-${invoice._id}`;
    return sendPdf(res, [invoicePage(invoice, order)], { title: `Facture ${name}`, fileName: `${name}.pdf` });
  });

  return router;
};
