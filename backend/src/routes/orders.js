'use strict';
// Orders, bookings, payments and preparation: the routes of the order model
// (src/orders/model.js). The model prices and totals; these routes check credentials,
// rights and the shape of bodies, and turn the model's refusals into answers.
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { refuse, badRequest, isPlainObject, bodyOf, posRights, requestKeyOnce } = require('../http-helpers');
const { ModelError } = require('../orders/model');
const { parisDay } = require('../orders/paris-time');

const { modelAnswer: run, FORBIDDEN } = require('./model-answer');
const clock = require('../clock');

module.exports = function orderRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const authOrDevice = userAuth(state, { allowDevice: true });
  const right = (action) => requirePermission(state, ['pos', action]);
  const book = () => state.orderBook;
  const once = requestKeyOnce(state, 'order-changes');

  const who = (req) => ({
    serial: (req.body && req.body.pos_serial_number) || req.query.serial_number || (req.device && req.device.reference) || null,
    account: req.account ? req.account._id : null,
  });
  const can = (req) => (action) => !req.account || posRights(state, req.account).includes(action);
  const body = bodyOf;

  // Runs a model action and answers: its result merged into {"success": true}, or its
  // refusal as {"success": false, "error"} (403 when a right is missing).
  const fetchOf = (orderId) => book().fetchAnswer(book().mustOrder(orderId));

  // ---- reading ----
  router.get('/pos/orders/:id/fetch', auth, (req, res) => run(res, () => fetchOf(req.params.id)));

  // The raw order, for a user or a device (the real-time handlers fetch with the device key).
  // A scanned "order:" code carries the order's id or its reference.
  router.get('/orders/:id', authOrDevice, (req, res) => {
    const order = book().order(req.params.id) || book().orders.find((o) => o.reference === req.params.id);
    return order ? run(res, () => ({ order: book().orderView(order) })) : refuse(res, 'Order not found');
  });

  // The day's listing is in routes/order-list.js.

  router.get('/bookings/listing/order-payments', auth, (req, res) => {
    const list = (v) => [].concat(v ?? []).filter((x) => typeof x === 'string' && x !== '');
    const today = parisDay(clock.now());
    const dayOf = (v) => (typeof v === 'string' && /^\d{4}-\d{2}-\d{2}/.test(v) ? v.slice(0, 10) : today);
    const bookings = book().bookingsBetween(dayOf(req.query.start), dayOf(req.query.end), { premises: list(req.query.premises), rooms: list(req.query.rooms) })
      .map((b) => book().bookingView(b));
    res.json({ success: true, bookings });
  });

  router.post('/dashboard/json', auth, (req, res) => res.json(book().dashboard()));

  // The server's price of cart items before they are posted (nothing is recorded).
  router.post('/pos/estimate-cart-json', auth, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (!Array.isArray(b.cart_items)) return badRequest(res, '"cart_items" attendu (liste)');
    return run(res, () => ({ result: { cart: book().estimate(b.cart_items) } }));
  });

  // ---- orders ----
  router.post('/orders/add', auth, right('addOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => {
      const order = book().createOrder(who(req));
      return { order: book().orderView(order) };
    });
  });

  router.post('/orders/:id/create-suborder', auth, right('addOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    const status = b.status === undefined ? 'on-hold' : b.status;
    if (!['pending', 'on-hold'].includes(status)) return refuse(res, `Statut inconnu: ${status}`);
    if (book().order(req.params.id) && book().order(req.params.id).origin === 'sub') return refuse(res, "Une sous-commande ne peut pas avoir de sous-commande");
    return run(res, () => ({ order: book().orderView(book().createSubOrder(req.params.id, { ...who(req), status })) }));
  });

  router.post('/orders/:id/lines', auth, right('editOrder'), once, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (!Array.isArray(b.lines)) return badRequest(res, '"lines" attendu (liste)');
    return run(res, () => {
      const lines = book().addLines(req.params.id, b.lines, { ...who(req), notify: b.notify === true });
      return { lines, order: book().orderView(book().order(req.params.id)) };
    });
  });

  router.post('/orders/:id/lines-product-update', auth, right('editOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (typeof b.line_id !== 'string' || b.line_id === '') return badRequest(res, '"line_id" attendu');
    if (b.product !== undefined && !book().catalog.products.some((p) => p._id === b.product)) return badRequest(res, '"product" attendu (identifiant de produit)');
    return run(res, () => {
      const result = book().updateLine(req.params.id, b, { can: can(req), ...who(req) });
      return { ...result, order: book().orderView(book().order(req.params.id)) };
    });
  });

  router.post('/orders/:id/discount', auth, right('addDiscount'), once, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => ({ line: book().addDiscount(req.params.id, b) }));
  });

  router.post('/orders/:id/voucher', auth, right('editOrder'), once, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (typeof b.voucher !== 'string') return badRequest(res, '"voucher" attendu');
    return run(res, () => book().addVoucher(req.params.id, b.voucher));
  });

  // Simple fields of an order.
  const edit = (path, apply) => router.post(path, auth, right('editOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => {
      const result = book().change(req.params.id, (order) => {
        if (order.locked) throw new ModelError('Cette commande est verrouillée');
        return apply(order, b, req);
      });
      return { order: book().orderView(book().order(req.params.id)), ...(result || {}) };
    });
  });

  edit('/orders/:id/seats', (order, b) => {
    const seats = b.seats === null ? null : Number(b.seats);
    if (seats !== null && !(Number.isInteger(seats) && seats >= 0)) throw new ModelError('Nombre de couverts invalide');
    order.seats = seats;
  });

  edit('/pos/orders/:id/pos-observations', (order, b) => {
    for (const k of ['pos_observations', 'observations', 'public_observations']) if (typeof b[k] === 'string') order[k] = b[k];
  });

  // The point of sale's placeholder customer, until a real one is given. Its name parts are empty, so
  // that the customer form opens with nothing to type over; its full name shows in lists.
  edit('/pos/orders/:id/create-customer-pos', (order) => {
    if (order.customer) return { customer: order.customer };
    const n = book().customers.length + 1;
    const customer = {
      _id: book().id('cus'),
      user: { name: { given_name: '', family_name: '', full: 'Client caisse' }, email: `pos-customer-${n}@demo-escape.invalid`, phone_mobile: null },
      tags: [],
      is_pos_customer: true,
    };
    book().customers.push(customer);
    order.customer = customer;
    return { customer };
  });

  // The customer a save edits. The customer dialog names it by the e-mail it was loaded with
  // ("current_email"): a customer picked from the search is that stored customer, linked by its id
  // and never made again, whatever order it was on; an empty or unknown one is a new customer (the
  // till's placeholder and the counter customer are never overwritten). Without "current_email" the
  // order's own customer is edited.
  const editedCustomer = (order, src) => {
    const own = order.customer && !order.customer.is_pos_customer ? order.customer : null;
    if (typeof src.current_email !== 'string') return own;
    if (src.current_email === '') return own && !(own.user && own.user.email) ? own : null;
    return book().customers.find((c) => !c.is_pos_customer && c.user && c.user.email === src.current_email) || null;
  };

  edit('/pos/orders/:id/update-customer-pos', (order, b) => {
    const src = isPlainObject(b.customer) ? b.customer : b;
    if (typeof src._id === 'string' && !src.user && !src.firstname && !src.email) {
      const known = book().customers.find((c) => c._id === src._id);
      if (!known) throw new ModelError('Client introuvable');
      order.customer = known;
      return { customer: known };
    }
    // Names as the customer dialog and a loyalty card's holder send them ("given_name", "family_name"),
    // or flat as other forms do.
    const userName = (src.user && src.user.name) || {};
    const given = userName.given_name ?? src.firstname ?? src.first_name;
    const family = userName.family_name ?? src.lastname ?? src.last_name;
    const email = src.email ?? (src.user && src.user.email);
    const phone = src.phone ?? src.phone_mobile ?? (src.user && src.user.phone_mobile);
    const postal = src.postal_code ?? (src.user && src.user.postal_code);
    const company = isPlainObject(src.company) ? src.company : null;
    const source = typeof src.source === 'string' ? src.source : undefined;
    let customer = editedCustomer(order, src);
    // A new customer needs a name or an e-mail; a known one may change any single field (a field not
    // sent keeps its value).
    if (!customer && !given && !family && !email) throw new ModelError('Nom ou e-mail du client requis');
    if (customer && [given, family, email, phone, postal].every((v) => v === undefined)) throw new ModelError('Aucune donnée client à modifier');
    if (!customer) {
      customer = { _id: book().id('cus'), user: { name: {} }, tags: [] };
      book().customers.push(customer);
    }
    const name = { given_name: given ?? customer.user.name.given_name ?? '', family_name: family ?? customer.user.name.family_name ?? '' };
    customer.user = { ...customer.user, name: { ...name, full: `${name.given_name} ${name.family_name}`.trim() }, email: email || customer.user.email || null, phone_mobile: phone ?? customer.user.phone_mobile ?? null };
    if (postal !== undefined) customer.user.postal_code = postal;
    if (company && (company.name || company.vat_number || customer.company)) {
      const kept = (key) => company[key] ?? (customer.company || {})[key] ?? '';
      customer.company = { ...(customer.company || {}), name: company.name ?? '', vat_number: company.vat_number ?? '', service: kept('service'), national_identification_number: kept('national_identification_number') };
    }
    const address = src.user && isPlainObject(src.user.address) ? src.user.address : null;
    if (address) customer.user.address = { ...(customer.user.address || {}), ...address };
    if (source !== undefined) customer.source = source;
    order.customer = customer;
    return { customer };
  });

  router.post('/customers/:id/tags', auth, right('editOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    const customer = book().customers.find((c) => c._id === req.params.id);
    if (!customer) return refuse(res, 'Client introuvable');
    const tags = Array.isArray(b.tags) ? b.tags.filter((t) => typeof t === 'string') : null;
    if (!tags) return badRequest(res, '"tags" attendu (liste)');
    customer.tags = tags;
    // Every order of this customer shows the new tags.
    for (const order of book().orders.filter((o) => o.customer && o.customer._id === customer._id)) {
      book().change(order._id, (o) => { o.customer = customer; });
    }
    return res.json({ success: true, customer });
  });

  edit('/orders/:id/assign-resource', (order, b) => {
    const resource = state.data.resources.find((r) => r._id === b.resource);
    if (!resource) throw new ModelError('Ressource inconnue');
    if (order.resources_used.some((r) => r.resource === resource._id)) throw new ModelError('Ressource déjà affectée à la commande');
    order.resources_used.push({ resource: resource._id, quantity: Number(b.quantity) || 1, method: b.method || 'teams' });
    if (b.seats !== undefined && b.seats !== null) order.seats = Number(b.seats);
  });

  edit('/orders/:id/remove-resource', (order, b) => {
    const before = order.resources_used.length;
    order.resources_used = order.resources_used.filter((r) => r.resource !== b.resource);
    if (order.resources_used.length === before) throw new ModelError("Cette ressource n'est pas affectée à la commande");
  });

  router.post('/pos/orders/:id/validate-preparation', auth, right('editOrder'), (req, res) => run(res, () => {
    book().validatePreparation(req.params.id);
    return {};
  }));

  router.post('/pos/orders/:id/print-to-device', auth, (req, res) => run(res, () => book().printToDevice(req.params.id)));

  router.post('/orders/:id/remove', auth, right('removeOrder'), (req, res) => run(res, () => {
    book().removeOrder(req.params.id);
    return {};
  }));

  // ---- bookings ----
  router.post('/bookings/save', auth, right('addBooking'), once, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (typeof b.slot !== 'string' || !b.slot) return badRequest(res, '"slot" attendu');
    return run(res, () => ({ booking: book().bookingView(book().saveBooking(b, who(req))) }));
  });

  router.post('/bookings/:id/save', auth, right('addBooking'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => ({ booking: book().bookingView(book().saveBooking(b, { ...who(req), bookingId: req.params.id })) }));
  });

  // ---- loyalty cards ----
  router.post('/orders/:id/loyalty-card', auth, right('editOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (typeof b.uuid !== 'string' || b.uuid === '') return badRequest(res, '"uuid" attendu');
    return run(res, () => book().associateLoyaltyCard(req.params.id, b.uuid));
  });

  router.get('/loyalty-cards/:id', authOrDevice, (req, res) => {
    const card = book().loyaltyCard(req.params.id);
    if (!card) return refuse(res, 'Loyalty card not found');
    return res.json({ success: true, loyaltyCard: card });
  });

  // ---- payments ----
  router.post('/orders/:id/payment-json', auth, right('addPayment'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (b.balance === 'debit' && !can(req)('addRefund')) return res.status(403).json({ success: false, error: FORBIDDEN });
    return run(res, () => book().addPayment(req.params.id, b, who(req)));
  });

  router.post('/orders/:id/payments/:paymentId', auth, right('addPayment'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => book().updatePayment(req.params.id, req.params.paymentId, b));
  });

  router.post('/orders/:id/payments/:paymentId/remove', auth, right('removePayment'), (req, res) => run(res, () => book().removePayment(req.params.id, req.params.paymentId)));

  return router;
};

