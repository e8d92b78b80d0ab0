'use strict';
// Loyalty cards beyond reading one: the search of the card dialog, a new card (with or without the
// number of a physical card), taking a card off an order, and turning a card's points into a
// single-use coupon that the order's voucher request accepts.
const crypto = require('node:crypto');
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { refuse, bodyOf, requestKeyOnce } = require('../http-helpers');
const { ModelError } = require('../orders/model');
const { modelAnswer: run } = require('./model-answer');
const { textOf: text } = require('../values');

const fail = (message) => { throw new ModelError(message); };
const lower = (v) => text(v).toLowerCase();
const digits = (v) => text(v).replace(/\D/g, '');

// A card made from the create form's flat body ("address.street" and its two neighbours are keys
// with a dot in them).
function holderOf(b) {
  const family = text(b.family_name).trim();
  const given = text(b.given_name).trim();
  return {
    full_name: `${given} ${family}`.trim(),
    family_name: family,
    given_name: given,
    email: text(b.email).trim(),
    phone: text(b.phone).trim(),
    postal_code: text(b['address.postal_code']).trim(),
    birthday: typeof b.birthday === 'string' && b.birthday ? b.birthday : null,
    address: { street: text(b['address.street']), postal_code: text(b['address.postal_code']), locality: text(b['address.locality']) },
  };
}

module.exports = function loyaltyCardRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const right = (action) => requirePermission(state, ['pos', action]);
  const book = () => state.orderBook;
  const body = bodyOf;
  const required = (b) => {
    if (!text(b.family_name).trim() || !text(b.given_name).trim() || !text(b.email).trim()) fail('Nom, prénom et e-mail sont obligatoires');
  };
  const newCard = (uuid, b) => {
    const card = {
      _id: `lc_${crypto.randomBytes(5).toString('hex')}`, uuid, reference: `FID-${crypto.randomBytes(3).toString('hex').toUpperCase()}`,
      ...holderOf(b), points: 0, converted_amount: 0, valid: true, is_complet: true, created_on: book().now().toISOString(),
    };
    book().loyaltyCards.push(card);
    return card;
  };

  // Every card whose names, e-mail, phone or number hold the text (any case); incomplete cards too.
  router.get('/loyalty-cards/search/json', auth, (req, res) => {
    const q = lower(req.query.q).trim();
    if (!q) return res.json({ success: true, loyaltyCards: [] });
    const qDigits = digits(q);
    const found = book().loyaltyCards.filter((c) => c.valid !== false && (
      [c.full_name, c.family_name, c.given_name, c.email, c.reference, c.uuid].some((v) => lower(v).includes(q))
      || (qDigits.length >= 3 && [c.phone, c.uuid].some((v) => digits(v).includes(qDigits)))));
    return res.json({ success: true, loyaltyCards: found });
  });

  // A new card with a number of the server's.
  router.post('/loyalty-cards/add', auth, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => {
      required(b);
      let uuid;
      do { uuid = String(crypto.randomInt(100000000, 999999999)) + String(crypto.randomInt(100, 999)); } while (book().loyaltyCard(uuid));
      return { results: { loyaltyCard: newCard(uuid, b) } };
    });
  });

  // A physical card's number given to a holder: a new number makes the card; a number already held
  // is refused unless it is the same holder (same e-mail), whose data is then updated.
  router.post('/loyalty-cards/assign', auth, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => {
      required(b);
      const uuid = text(b.uuid).trim();
      if (!uuid) fail('Numéro de carte manquant');
      const held = book().loyaltyCard(uuid);
      if (!held) return { loyaltyCard: newCard(uuid, b) };
      if (lower(held.email) !== lower(b.email).trim()) fail('Ce numéro de carte appartient à un autre titulaire');
      Object.assign(held, holderOf(b), { is_complet: true });
      return { loyaltyCard: held };
    });
  });

  router.post('/orders/:id/loyalty-card/remove', auth, right('editOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => book().change(req.params.id, (order) => {
      if (order.locked) fail('Cette commande est verrouillée');
      if (!order.loyalty_card) fail("Cette commande n'a pas de carte de fidélité");
      order.loyalty_card = null;
      return { loyalty_card: null };
    }));
  });

  // The whole balance becomes a single-use coupon of the card's converted amount (once per request key).
  router.post('/loyalty-cards/:uuid/coupon', auth, requestKeyOnce(state, 'loyalty-coupons'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    const card = book().loyaltyCard(req.params.uuid);
    if (!card) return refuse(res, 'Loyalty card not found');
    if (card.valid === false) return refuse(res, "Cette carte de fidélité n'est plus valable");
    if (!(Number(card.points) > 0)) return refuse(res, "Cette carte n'a pas de points à convertir");
    const amount = Number(card.converted_amount) || 0;
    const coupon = {
      _id: `cpn_${crypto.randomBytes(5).toString('hex')}`, reference: `FID${crypto.randomBytes(4).toString('hex').toUpperCase()}`,
      name: `Fidélité ${(amount / 100).toFixed(2).replace('.', ',')} €`, color: '#F59E0B', category: null, percent_off: null,
      amount_off: amount, max_redemptions: 1, times_redeemed: 0, valid: true, loyalty_card: card._id,
    };
    state.data.coupons.push(coupon);
    card.points = 0;
    card.converted_amount = 0;
    return res.json({ success: true, coupon });
  });

  return router;
};

