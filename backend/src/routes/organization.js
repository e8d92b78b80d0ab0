'use strict';
// The organisation's downloads made at every start-up by the device client
// (organisation record, settings, resources, storage locations, catalogue lists).
const express = require('express');
const { deviceAuth, identify } = require('../auth');
const { requireQuery, forDevicePremises } = require('../http-helpers');
const { listedAccount } = require('../state');
const cash = require('../cash-register/model');

module.exports = function organizationRoutes(state) {
  const router = express.Router();
  const auth = deviceAuth(state);
  const withSerial = requireQuery('serial_number');
  const d = () => state.data;

  // One GET per list: path, answer key, the list (given the request), extra middleware.
  const list = (path, key, pick, ...middleware) =>
    router.get(path, auth, ...middleware, (req, res) => res.json({ success: true, [key]: pick(req) }));

  router.get('/organization/infos', auth, (req, res) => {
    res.json({
      success: true,
      organization: d().organization,
      paymentProviders: d().paymentProviders,
      config: d().organizationConfig,
    });
  });

  // Settings are answered as a flat map (the app writes every key of the answer),
  // in the order of "fields"; a setting the organisation does not hold is left out.
  router.get('/organization/customization', auth, (req, res) => {
    const settings = d().settings;
    const raw = req.query.fields;
    const asked = raw === undefined ? Object.keys(settings) : [].concat(raw).join(',').split(',').map((f) => f.trim()).filter(Boolean);
    const answer = {};
    for (const key of asked) if (Object.hasOwn(settings, key)) answer[key] = settings[key];
    res.json(answer);
  });

  list('/resources/listing', 'resources', () => d().resources);

  // The device's own cash register; also reached by the user client with a location id.
  router.get('/pos/payment-storage/location/:key', (req, res) => {
    const who = identify(req, state);
    if (who.error) return res.status(401).json({ error: who.error });
    const { key } = req.params;
    const device = state.deviceBySerial(key);
    let locationId = key;
    if (device) {
      if (who.kind === 'device' && who.device !== device) return res.status(401).json({ error: "La clé API n'appartient pas à cet appareil" });
      locationId = device.payment_storage_location;
    } else if (who.kind === 'device') {
      return res.status(401).json({ error: "La clé API n'appartient pas à cet appareil" });
    }
    const location = d().storageLocations.find((l) => l._id === locationId);
    if (!location) return res.json({ success: false, error: 'Emplacement de paiement introuvable' });
    return res.json({ success: true, paymentStorageLocation: cash.locationView(state, location), lastHistory: cash.lastHistoryOf(state, location._id) });
  });

  list('/pos/payment-storage/locations', 'paymentStorageLocations', () => d().storageLocations?.map((l) => cash.locationView(state, l)));
  list('/pos/products/listing', 'products', (req) => forDevicePremises(d().products, req.device), withSerial);
  list('/premises/listing', 'premises', () => d().premises);
  list('/pos/rooms/listing', 'rooms', (req) => forDevicePremises(d().rooms, req.device), withSerial);
  list('/pos/accounts/listing', 'accounts', () => d().accounts?.map(listedAccount));
  list('/organization/members', 'members', () => d().members);
  list('/payment-modes/listing', 'paymentModes', () => d().paymentModes);
  list('/customer-categories', 'customerCategories', () => d().customerCategories);
  list('/pos/product-categories/listing', 'productCategories', () => d().productCategories, withSerial);
  list('/price-categories/listing', 'priceCategories', (req) => byType(d().priceCategories, req.query.type), withSerial);
  list('/pos/attributes/listing', 'attributes', () => d().attributes);
  list('/pos/attributes/values', 'attributeValues', () => d().attributeValues);
  list('/tags/listing', 'tags', () => d().tags);
  list('/floor-plans/listing', 'floorPlans', () => d().floorPlans);
  list('/templates/listing', 'templates', (req) => byType(d().templates, req.query.type));
  list('/pos/grid-layouts/listing', 'gridLayouts', (req) => forDevicePremises(d().gridLayouts, req.device), withSerial);
  list('/pos/coupons/listing', 'coupons', () => d().coupons);

  return router;
};

// "?type=..." keeps the records of that type; without it every record is listed.
function byType(records, type) {
  if (!Array.isArray(records)) return records;
  return typeof type === 'string' && type !== '' ? records.filter((r) => r.type === type) : records;
}
