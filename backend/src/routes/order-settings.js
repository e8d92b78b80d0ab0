'use strict';
// The order-settings dialogs' routes: the customer search and an order's comment thread (the search of
// past orders is in order-search.js). The customers live in the order model (src/orders/model.js);
// the comments here.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, isPlainObject } = require('../http-helpers');
const clock = require('../clock');

const MAX_CUSTOMERS = 50;

const lower = (v) => (typeof v === 'string' ? v.toLowerCase() : '');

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
      created_on: clock.now().toISOString(),
      sender: { color: account.color || '#6B7280', user: { name: { full: (account.user && account.user.name && account.user.name.full) || account.username } } },
    };
    comments().push(comment);
    book().change(b.order, (o) => { o.has_comment = true; });
    return res.json({ success: true, comment });
  });

  return router;
};
