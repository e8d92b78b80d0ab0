'use strict';
// Test-only routes under "/__test", mounted only with --test-routes or
// POS_BACKEND_TEST_ROUTES=1. They drive the demo server from the app's tests.
const express = require('express');
const { badRequest, isPlainObject } = require('../http-helpers');
const clock = require('../clock');

const METHODS = ['GET', 'POST', 'PUT', 'PATCH', 'DELETE', 'HEAD', 'OPTIONS'];
const MODES = ['cut', 'drop', 'empty', 'html', 'text', 'trickle'];

module.exports = function testRoutes(state, getRealtime) {
  const router = express.Router();

  // {"large": bool, "now": ISO instant}: both optional; "now" moves the server's clock there first
  // (the app's tests give their clock's reading), so that the new seed is laid around it.
  router.post('/__test/reset', (req, res) => {
    const large = isPlainObject(req.body) && typeof req.body.large === 'boolean' ? req.body.large : undefined;
    const now = isPlainObject(req.body) ? req.body.now : undefined;
    if (now !== undefined) {
      if (!Number.isFinite(clock.parseInstant(now))) return badRequest(res, 'now: an ISO 8601 instant with its offset');
      clock.pinTo(now);
    }
    state.reset(large === undefined ? {} : { large });
    res.json({ success: true });
  });

  router.get('/__test/journal', (req, res) => res.json(state.journal));

  router.delete('/__test/journal', (req, res) => {
    state.journal.length = 0;
    res.json({ success: true });
  });

  // Make the next matching requests fail with the given answer.
  router.post('/__test/fail', (req, res) => {
    const b = req.body;
    if (!isPlainObject(b) || typeof b.path !== 'string' || b.path === '') return badRequest(res, '"path" requis');
    const method = b.method === undefined ? '*' : String(b.method).toUpperCase();
    if (method !== '*' && !METHODS.includes(method)) return badRequest(res, `"method" inconnue: ${b.method}`);
    const mode = b.mode === undefined ? null : String(b.mode);
    if (mode !== null && !MODES.includes(mode)) return badRequest(res, `"mode" inconnu: ${b.mode} (${MODES.join(', ')})`);
    const intervalMs = b.intervalMs === undefined ? 1000 : Number(b.intervalMs);
    if (!Number.isInteger(intervalMs) || intervalMs < 1) return badRequest(res, '"intervalMs" doit être un entier >= 1');
    // A broken answer is a success status unless told otherwise: that is what makes it hostile.
    const status = b.status === undefined ? (mode ? 200 : 500) : Number(b.status);
    if (!Number.isInteger(status) || status < 100 || status > 599) return badRequest(res, '"status" invalide');
    const times = b.times === undefined ? 1 : Number(b.times);
    if (!Number.isInteger(times) || times === 0 || times < -1) return badRequest(res, '"times" doit être un entier >= 1, ou -1 (toujours)');
    const rule = {
      method,
      path: b.path,
      status,
      body: b.body === undefined ? { error: 'Échec simulé' } : b.body,
      contentType: typeof b.contentType === 'string' ? b.contentType : null,
      times,
      mode,
      intervalMs,
    };
    state.failRules.push(rule);
    res.json({ success: true, rule });
  });

  router.delete('/__test/fail', (req, res) => {
    state.failRules.length = 0;
    res.json({ success: true });
  });

  router.post('/__test/latency', (req, res) => {
    const ms = isPlainObject(req.body) ? Number(req.body.ms) : NaN;
    if (!Number.isFinite(ms) || ms < 0) return badRequest(res, '"ms" doit être un nombre >= 0');
    const path = isPlainObject(req.body) ? req.body.path : undefined;
    if (path !== undefined && path !== null && typeof path !== 'string') return badRequest(res, '"path" doit être un texte');
    state.latencyMs = ms;
    state.latencyPath = path || null;
    res.json({ success: true, ms, path: state.latencyPath });
  });

  router.post('/__test/emit', (req, res) => {
    const b = req.body;
    if (!isPlainObject(b) || typeof b.event !== 'string' || b.event === '') return badRequest(res, '"event" requis');
    if (b.room !== undefined && typeof b.room !== 'string') return badRequest(res, '"room" doit être un numéro de série');
    const delivered = getRealtime().emit(b.event, b.data ?? null, b.room);
    res.json({ success: true, sockets: delivered });
  });

  // {key: value} sets organisation settings (null allowed); {"$unset": [keys]} removes keys.
  router.post('/__test/settings', (req, res) => {
    if (!isPlainObject(req.body)) return badRequest(res, 'Objet {clé: valeur} attendu');
    const { $unset, ...values } = req.body;
    Object.assign(state.data.settings, values);
    for (const key of [].concat($unset ?? [])) delete state.data.settings[key];
    res.json({ success: true, settings: state.data.settings });
  });

  // {"collection": "products", "_id": "...", "set": {...}}: changes one seeded record; the collection
  // "bookings" is the order model's.
  router.post('/__test/patch', (req, res) => {
    const b = req.body;
    // The order model's bookings, tickets, gift vouchers and loyalty cards are its own copies: they are
    // patched there.
    const modelList = isPlainObject(b) && ['bookings', 'tickets', 'giftVouchers', 'loyaltyCards'].includes(b.collection) ? state.orderBook[b.collection] : null;
    const list = modelList || (isPlainObject(b) ? state.data[b.collection] : null);
    if (!Array.isArray(list) || !isPlainObject(b.set)) {
      return badRequest(res, 'Corps {"collection", "_id", "set"} attendu');
    }
    const record = list.find((r) => r._id === b._id);
    if (!record) return res.status(404).json({ error: 'Enregistrement introuvable' });
    Object.assign(record, b.set);
    res.json({ success: true, record });
  });

  // {"collections": ["premises", ...], "remove": bool}: empties seeded collections, or with "remove"
  // takes them away, so that their listing answers without the key.
  router.post('/__test/clear', (req, res) => {
    const b = req.body;
    const names = isPlainObject(b) ? [].concat(b.collections ?? []) : [];
    if (names.length === 0 || !names.every((n) => typeof n === 'string' && Array.isArray(state.data[n]))) {
      return badRequest(res, 'Corps {"collections": [noms de collections], "remove": bool} attendu');
    }
    for (const name of names) {
      if (b.remove === true) delete state.data[name];
      else state.data[name] = [];
    }
    res.json({ success: true });
  });

  // {"latest": "7.0.31"}: the version the download site publishes, until the next reset.
  router.post('/__test/version', (req, res) => {
    const latest = isPlainObject(req.body) ? req.body.latest : undefined;
    if (typeof latest !== 'string' || !/^\d+(\.\d+)*$/.test(latest)) return badRequest(res, '"latest" doit être une version (7.0.31)');
    state.latestVersion = latest;
    res.json({ success: true, latest });
  });

  router.get('/__test/state', (req, res) => res.json(state.snapshot(getRealtime())));

  return router;
};
