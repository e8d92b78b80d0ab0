'use strict';
// Services outside the "/api/v2" API, all on the same demo server: the
// provisioning service, the download site of the installers and the image service.
const express = require('express');
const { configKey, encryptConfig } = require('../config-crypto');
const { refuse, badRequest, isPlainObject } = require('../http-helpers');
const { imageFor } = require('../png');

module.exports = function publicRoutes(state, options) {
  const router = express.Router();

  // ---- provisioning service ----
  router.post('/device-provisioning', (req, res) => {
    const body = req.body;
    if (!isPlainObject(body) || typeof body.sn !== 'string' || typeof body.password !== 'string') {
      return badRequest(res, 'Corps {"sn", "password"} attendu');
    }
    if (body.password !== options.provisioningPassword) return refuse(res, 'Mot de passe de provisionnement invalide');
    const device = state.deviceBySerial(body.sn);
    if (!device) return refuse(res, 'Numéro de série inconnu');
    const plain = JSON.stringify({
      base_url: options.publicBaseUrl(),
      api_key: device.api_key,
      merchant_code: device.merchant_code ?? '',
    });
    return res.json({ success: true, config: encryptConfig(plain, configKey(options.configKeyPiece, device.reference)) });
  });

  // ---- download site of the installers ----
  router.get('/pos/output-metadata.json', (req, res) => {
    res.json({
      version: 3,
      artifactType: { type: 'APK', kind: 'Directory' },
      applicationId: 'io.brackwell.io_brackwell_pos',
      variantName: 'release',
      elements: [
        {
          type: 'SINGLE',
          filters: [],
          attributes: [],
          versionCode: versionCode(state.latestVersion),
          versionName: state.latestVersion,
          outputFile: 'pos-8m-latest.apk',
        },
      ],
      elementType: 'File',
    });
  });

  router.get('/pos/pos-8m-latest.apk', (req, res) => {
    sendInstaller(res, 'pos-8m-latest.apk', 'application/vnd.android.package-archive', 'PK\u0003\u0004', state.latestVersion);
  });

  router.get('/pos/pos-8m.exe', (req, res) => {
    sendInstaller(res, 'pos-8m.exe', 'application/vnd.microsoft.portable-executable', 'MZ', state.latestVersion);
  });

  // ---- image service: any identifier gives a small PNG ----
  router.get('/brackwell/image/upload/:transformation/*file', (req, res) => {
    const file = [].concat(req.params.file).join('/');
    const id = file.replace(/\.[A-Za-z0-9]+$/, '');
    if (!id) return res.status(404).json({ error: 'Image introuvable' });
    res.type('image/png').send(imageFor(id));
  });

  router.get('/ping', (req, res) => res.json({ success: true }));

  return router;
};

// "1.2.3" -> 10203: the Android build number that goes with a version name.
function versionCode(version) {
  const [major = 0, minor = 0, patch = 0] = String(version).split('.').map((p) => parseInt(p, 10) || 0);
  return major * 10000 + minor * 100 + patch;
}

// A dummy installer of 64 KiB (big enough for a download to report progress).
function sendInstaller(res, name, type, magic, version) {
  const body = Buffer.alloc(64 * 1024, 0);
  body.write(`${magic}demo installer ${name} version ${version}\n`, 0, 'latin1');
  res.set('Content-Disposition', `attachment; filename="${name}"`);
  res.type(type).send(body);
}
