'use strict';
// The checks a payment goes through before the order model records it, and the request keys that
// make a repeated post answer the first answer again instead of recording twice. The order model
// (src/orders/model.js) records the payment and works the totals out from what it holds.
const express = require('express');
const { userAuth } = require('../auth');
const { refuse, posRights, requestKeyOnce } = require('../http-helpers');
const { centsOfUnits } = require('../values');

// The posted amount in cents, a sign allowed so that a negative amount is refused as such.
const amountCents = (value) => centsOfUnits(value, { sign: true });

module.exports = function paymentRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);

  router.post('/orders/:id/payment-json', auth, requestKeyOnce(state, 'payments'), (req, res, next) => {
    const b = req.body || {};
    const rights = posRights(state, req.account);
    if (!rights.includes('addPayment')) return refuse(res, 'Droit insuffisant pour ajouter un paiement');
    const cents = amountCents(b.amount);
    if (cents === null || cents < 0) return refuse(res, 'Montant du paiement invalide');
    if (cents === 0) return refuse(res, 'Le montant doit être supérieur à 0');
    const mode = state.data.paymentModes.find((m) => m.reference === b.mode && m.enabled !== false);
    if (!mode) return refuse(res, 'Mode de paiement inconnu');
    if (mode.pos_allowed === false) return refuse(res, "Ce mode de paiement n'est pas autorisé sur la caisse");
    const order = state.orderBook.order(req.params.id);
    if (order && order.locked) return refuse(res, 'Cette commande est verrouillée');
    if (order && (order.source === 'public' || !order.source) && order.expires_on) {
      return refuse(res, 'Cette commande est un panier client en attente');
    }
    return next();
  });

  return router;
};

// Test only: sets fields of an order (a lock, a customer cart on hold) and works its totals out again.
module.exports.testRoutes = function paymentTestRoutes(state) {
  const router = express.Router();
  router.post('/__test/orders/:id/set', (req, res) => {
    const order = state.orderBook.order(req.params.id);
    if (!order) return res.status(404).json({ error: 'Commande introuvable' });
    Object.assign(order, req.body || {});
    state.orderBook.recompute(order);
    return res.json({ success: true });
  });
  return router;
};

