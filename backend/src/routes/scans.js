'use strict';
// What the scan dialogs record: stock movements of a product. A ticket as the door reads it is the
// order model's (src/orders/ticket-detail.js, answered by tickets.js); how many uses a record has left
// is counted in src/orders/uses.js. The scan fixtures (tickets with stable references, coupons with an
// end, gift vouchers with their use counts and sending) are seeded in src/seed/scans.js.
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest, refuse, bodyOf } = require('../http-helpers');
const { usesLeft } = require('../orders/uses');
const clock = require('../clock');

const MOVEMENT_TYPES = ['in', 'out', 'diff'];

function applyMovement(product, type, quantity) {
  const stock = Number.isFinite(Number(product.stock)) ? Number(product.stock) : 0;
  if (type === 'in') return stock + quantity;
  if (type === 'out') return stock - quantity;
  return quantity;
}

function scansRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state, { allowDevice: true });

  router.post('/pos/products/:id/stock-movements', auth, (req, res) => {
    const b = bodyOf(req, res, { required: true });
    if (!b) return undefined;
    if (!MOVEMENT_TYPES.includes(b.type)) return badRequest(res, '"type" doit valoir "in", "out" ou "diff"');
    if (!Number.isInteger(b.quantity) || b.quantity < 0) return badRequest(res, '"quantity" doit être un entier positif ou nul');
    if (b.description !== undefined && typeof b.description !== 'string') return badRequest(res, '"description" doit être un texte');
    const product = (state.data.products || []).find((p) => p._id === req.params.id);
    if (!product) return refuse(res, 'Produit introuvable');
    if (product.has_stock_management !== true) return refuse(res, "Ce produit n'a pas de gestion de stock");
    const before = Number.isFinite(Number(product.stock)) ? Number(product.stock) : 0;
    product.stock = applyMovement(product, b.type, b.quantity);
    const movement = {
      _id: `stm_${String((state.data.stockMovements || []).length + 1).padStart(4, '0')}`,
      product: product._id,
      type: b.type,
      quantity: b.quantity,
      description: b.description === undefined ? '' : b.description,
      stock_before: before,
      stock_after: product.stock,
      created_on: clock.now().toISOString(),
    };
    (state.data.stockMovements || (state.data.stockMovements = [])).push(movement);
    return res.json({ success: true, movement, product });
  });

  return router;
}

module.exports = scansRoutes;
// The uses rule, read here by the tests of the scan dialogs.
module.exports.usesLeft = usesLeft;
