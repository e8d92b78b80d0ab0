'use strict';
// The order screen's own line requests: slicing and splitting a product line, its ship date,
// linking an existing gift voucher to a line; and, for the tests, an order of many lines of mixed
// kinds. Every change goes through the order model's change hook, which reprices, totals and
// pushes.
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { badRequest, isPlainObject, bodyOf, posRights, requestKeyOnce } = require('../http-helpers');
const { ModelError } = require('../orders/model');
const P = require('../orders/pricing');
const { modelAnswer: run } = require('./model-answer');
const { shipInstant } = require('./sending');

const fail = (message) => { throw new ModelError(message); };

// New product lines like `master` with `quantity` units, priced by the catalogue.
function pricedLike(book, master, quantity) {
  const input = {
    product: master.product._id,
    quantity,
    price: master.price && master.price._id,
    product_attributes: master.product_attributes,
    pos_picked_up_later: master.pos_picked_up_later,
    amount_charged: master.unit_amount_charged,
  };
  if (!input.price) delete input.price;
  const result = P.priceProductLine(book.catalog, input, { ids: book.ids });
  if (result.error) fail(result.error);
  return result.lines;
}

// Cuts a plain product line: "slice" takes `quantity` units off into a line of its own, "split"
// makes `quantity` equal lines of it.
function cutLine(book, order, body) {
  book.assertEditable(order);
  const line = order.lines.find((l) => l._id === body.line_id);
  if (!line) fail('Ligne introuvable');
  if (!line.product || line.booking || line.package || line.origin === 'sub') fail('Cette ligne ne se divise pas');
  const quantity = Number(body.quantity);
  if (!Number.isInteger(quantity) || quantity < 1 || quantity >= line.quantity) fail('Quantité invalide');
  const mode = body.update_line_mode;
  let sizes;
  if (mode === 'slice') sizes = [line.quantity - quantity, quantity];
  else {
    if (line.quantity % quantity !== 0) fail(`${line.quantity} ne se divise pas en ${quantity} parts égales`);
    sizes = Array.from({ length: quantity }, () => line.quantity / quantity);
  }
  const subs = order.lines.filter((l) => l.origin_uuid === line.uuid);
  const made = [];
  sizes.forEach((size, i) => {
    const [main, ...rest] = pricedLike(book, line, size);
    if (i === 0) Object.assign(main, { _id: line._id, uuid: line.uuid, group_uuid: line.group_uuid });
    for (const s of rest) s.origin_uuid = main.uuid;
    Object.assign(main, { pos_is_printed: line.pos_is_printed, pos_waiting_preparation: line.pos_waiting_preparation });
    made.push(main, ...rest);
  });
  const at = order.lines.indexOf(line);
  order.lines = order.lines.filter((l) => l !== line && !subs.includes(l));
  order.lines.splice(at, 0, ...made);
  return { lines: made.filter((l) => l.origin !== 'sub').map((l) => l._id) };
}

function orderLineRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const right = (action) => requirePermission(state, ['pos', action]);
  const book = () => state.orderBook;
  const body = (req, res) => bodyOf(req, res, { required: true });

  // Slices and splits, and a quantity lowered to 0 (the line goes away); every other change is the
  // order routes' own. Its request key is kept here, for every change of a line.
  router.post('/orders/:id/lines-product-update', requestKeyOnce(state, 'order-changes'), (req, res, next) => {
    const mode = req.body && req.body.update_line_mode;
    const toZero = isPlainObject(req.body) && (mode || 'update') === 'update' && req.body.quantity !== undefined
      && Number(req.body.quantity) === 0;
    if (toZero) {
      return auth(req, res, () => right('editOrder')(req, res, () => run(res, () => {
        const can = (action) => posRights(state, req.account).includes(action);
        const result = book().updateLine(req.params.id, { line_id: req.body.line_id, update_line_mode: 'remove' }, { can });
        return { ...result, order: book().orderView(book().order(req.params.id)) };
      })));
    }
    if (mode !== 'slice' && mode !== 'split') return next();
    return auth(req, res, () => right('editOrder')(req, res, () => {
      const b = body(req, res);
      if (!b) return undefined;
      if (typeof b.line_id !== 'string' || b.line_id === '') return badRequest(res, '"line_id" attendu');
      return run(res, () => {
        const result = book().change(req.params.id, (order) => cutLine(book(), order, b),
          { serial: b.pos_serial_number || null });
        return { ...result, order: book().orderView(book().order(req.params.id)) };
      });
    }));
  });

  router.post('/orders/:id/line/:lineId/product-shipping', auth, right('editOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => book().change(req.params.id, (order) => {
      book().assertEditable(order);
      const line = order.lines.find((l) => l._id === req.params.lineId);
      if (!line) fail('Ligne introuvable');
      // A till sends the Paris wall-clock time it shows ("2024-03-07 14:05:00.000").
      const when = shipInstant(b.shipped_on);
      if (!when) fail("Date d'expédition invalide");
      line.shipped_on = when.toISOString();
      return { line: { _id: line._id, shipped_on: line.shipped_on } };
    }));
  });

  router.post('/orders/:id/voucher-link', auth, right('editOrder'), (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    return run(res, () => book().change(req.params.id, (order) => {
      book().assertEditable(order);
      const line = order.lines.find((l) => l._id === b.line_id);
      if (!line) fail('Ligne introuvable');
      const key = String(b.voucher || '');
      const voucher = book().giftVouchers.find((v) => v._id === key || String(v.reference).toUpperCase() === key.toUpperCase());
      if (!voucher) fail('Bon inconnu');
      if (voucher.valid === false || voucher.status === 'cancelled') fail("Ce bon cadeau n'est pas valable");
      voucher.line = line._id;
      order.events.push({
        line: line._id, type: 'giftVoucher', event: 'giftVoucher_add', event_result_id: voucher._id,
        event_result_data: { _id: voucher._id, reference: voucher.reference, amount_off: voucher.amount_off },
        date: book().now().toISOString(),
      });
      return { voucher: { _id: voucher._id, reference: voucher.reference } };
    }));
  });

  return router;
}

// POST /__test/orders/mixed {"count", "serial"}: a new order of `count` lines cycling through plain
// products, products with attributes, a discounted line and a coupon, for the large-order tests and
// the benchmark. Answers {"order": {"_id"}}.
function orderLineTestRoutes(state) {
  const router = express.Router();
  router.post('/__test/orders/mixed', (req, res) => {
    const count = Math.max(1, Math.min(2000, Number((req.body || {}).count) || 10));
    const book = state.orderBook;
    const products = book.catalog.products.filter((p) => p.type === 'product' && (p.prices || []).length > 0
      && !p.use_dynamic_price && !(p.attributes || []).length);
    const order = book.createOrder({ serial: (req.body || {}).serial || null });
    const inputs = [];
    for (let i = 0; i < count; i++) {
      const product = products[i % products.length];
      inputs.push({ product: product._id, price: product.prices[0]._id, quantity: 1 + (i % 3) });
    }
    book.addLines(order._id, inputs);
    const first = book.order(order._id).lines[0];
    if (first) book.addDiscount(order._id, { percent_off: 10, discount_line: first._id, name: 'Remise test' });
    res.json({ success: true, order: { _id: order._id } });
  });
  return router;
}

module.exports = orderLineRoutes;
module.exports.testRoutes = orderLineTestRoutes;
