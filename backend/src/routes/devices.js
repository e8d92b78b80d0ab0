'use strict';
// Device record, device list, metadata report, log upload and crash reports (device client).
const express = require('express');
const { deviceAuth } = require('../auth');
const { badRequest, isPlainObject } = require('../http-helpers');
const { publicDevice } = require('../state');
const clock = require('../clock');

module.exports = function deviceRoutes(state) {
  const router = express.Router();
  const auth = deviceAuth(state);

  // Registered before "/devices/:serial" so "listing" is never taken for a serial.
  router.get('/devices/listing', auth, (req, res) => {
    res.json({ success: true, devices: state.data.devices.map(publicDevice) });
  });

  router.get('/devices/:serial', auth, (req, res) => {
    res.json({ success: true, device: publicDevice(req.device) });
  });

  router.post('/devices/:serial/metadata', auth, (req, res) => {
    if (!isPlainObject(req.body)) return badRequest(res, 'Corps JSON attendu');
    state.metadata[req.device.reference] = { received_at: clock.now().toISOString(), ...req.body };
    res.json({ success: true });
  });

  router.post('/devices/:serial/logger', auth, (req, res) => {
    if (!isPlainObject(req.body) || !Array.isArray(req.body.logs)) return badRequest(res, 'Corps {"logs": [...]} attendu');
    if (!req.body.logs.every(isPlainObject)) return badRequest(res, 'Chaque entrée de "logs" doit être un objet');
    const list = state.logs[req.device.reference] || (state.logs[req.device.reference] = []);
    list.push(...req.body.logs);
    res.json({ success: true, count: req.body.logs.length });
  });

  // Crash reports of a terminal: kept as received, in order, with when they arrived; listed back to the
  // same device.
  router.post('/devices/:serial/crash-reports', auth, (req, res) => {
    if (!isPlainObject(req.body) || !Array.isArray(req.body.reports)) return badRequest(res, 'Corps {"reports": [...]} attendu');
    if (!req.body.reports.every(isPlainObject)) return badRequest(res, 'Chaque entrée de "reports" doit être un objet');
    const list = state.crashReports[req.device.reference] || (state.crashReports[req.device.reference] = []);
    const receivedAt = new Date().toISOString();
    list.push(...req.body.reports.map((report) => ({ ...report, received_at: receivedAt })));
    res.json({ success: true, count: req.body.reports.length });
  });

  router.get('/devices/:serial/crash-reports', auth, (req, res) => {
    res.json({ success: true, reports: state.crashReports[req.device.reference] || [] });
  });

  return router;
};
