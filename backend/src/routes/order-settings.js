'use strict';
// The order-settings dialogs' routes: the customer search and an order's comment thread (the search of
// past orders is in order-search.js). The customers live in the order model (src/orders/model.js);
// the comments here.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, isPlainObject } = require('../http-helpers');

const MAX_CUSTOMERS = 50;

const lower = (v) => (typeof v === 'string' ? v.toLowerCase() : '');

// Customers of the demo organisation seeded for the dialogs (called from seed.js): a person, a
// company of the public administration, one without an e-mail of their own, the counter customer and
// one with tags.
function seedOrderSettings(data) {
  data.customers.push(
    { _id: 'cus_emile', user: { name: { given_name: 'Émile', family_name: 'Perrin', full: 'Émile Perrin' }, email: 'emile.perrin@example.invalid', phone_mobile: '+33 6 00 00 00 21', postal_code: '75011' }, source: 'Bouche à oreille', tags: [] },
    { _id: 'cus_mairie', user: { name: { given_name: 'Service', family_name: 'Jeunesse', full: 'Service Jeunesse' }, email: 'jeunesse@mairie.example.invalid', phone_mobile: '+33 1 00 00 00 22', postal_code: '69001' }, company: { name: 'Mairie de Lyon', vat_number: 'FR00123456789', is_public_administration: true }, tags: ['tag_company'] },
    { _id: 'cus_noemail', user: { name: { given_name: 'Lucie', family_name: 'Bernard', full: 'Lucie Bernard' }, email: 'noemail+lucie.bernard@demo-escape.invalid', phone_mobile: '+33 6 00 00 00 23' }, tags: [] },
    { _id: 'cus_counter', user: { name: { given_name: 'Client', family_name: 'Comptoir', full: 'Client Comptoir' }, email: 'comptoir@demo-escape.invalid', phone_mobile: null }, tags: [] },
    { _id: 'cus_tagged', user: { name: { given_name: 'Paul', family_name: 'Mercier', full: 'Paul Mercier' }, email: 'paul.mercier@example.invalid', phone_mobile: '+33 6 00 00 00 24' }, tags: ['tag_vip', 'tag_new', 'tag_vip'] },
  );
  data.orderComments = [];
}

module.exports = function orderSettingsRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;
  const comments = () => {
    if (!state.data.orderComments) state.data.orderComments = [];
    return state.data.orderComments;
  };

  router.get('/customers/json', auth, (req, res) => {
    const q = lower(typeof req.query.q === 'string' ? req.query.q : '').trim();
    const texts = (c) => [c.user && c.user.name && c.user.name.full, c.user && c.user.name && c.user.name.given_name,
      c.user && c.user.name && c.user.name.family_name, c.user && c.user.email, c.user && c.user.phone_mobile, c.company && c.company.name];
    const results = book().customers
      .filter((c) => !q || texts(c).some((t) => lower(t).includes(q)))
      .slice(0, MAX_CUSTOMERS);
    res.json({ success: true, results });
  });

  router.post('/comments/listing/order/:id', auth, (req, res) => {
    if (!book().order(req.params.id)) return refuse(res, 'Commande introuvable');
    return res.json({ success: true, comments: comments().filter((c) => c.order === req.params.id) });
  });

  router.post('/comments/create-json', auth, (req, res) => {
    const b = isPlainObject(req.body) ? req.body : {};
    if (typeof b.order !== 'string' || !book().order(b.order)) return refuse(res, 'Commande introuvable');
    if (typeof b.message !== 'string' || b.message.trim() === '') return refuse(res, 'Message vide');
    const account = req.account;
    const comment = {
      _id: book().id('com'),
      order: b.order,
      message: b.message,
      created_on: new Date().toISOString(),
      sender: { color: account.color || '#6B7280', user: { name: { full: (account.user && account.user.name && account.user.name.full) || account.username } } },
    };
    comments().push(comment);
    book().change(b.order, (o) => { o.has_comment = true; });
    return res.json({ success: true, comment });
  });

  return router;
};
module.exports.seedOrderSettings = seedOrderSettings;
