'use strict';
// Credentials of the two server clients of the app:
//   device client: "authorization: Bearer <API key of the device>"
//   user client:   "authorization: JWT <token from /auth/token-pos>" and "x-auth-type: jwt"
// Any other credential gets 401 {"error": ...}. Missing rights get 403.
const crypto = require('node:crypto');
const { forbidden } = require('./http-helpers');
const clock = require('./clock');

const TOKEN_TTL_SECONDS = 12 * 3600;
// A fresh secret per process: tokens never survive a restart of the demo server.
const SECRET = crypto.randomBytes(32);

const b64url = (buf) => Buffer.from(buf).toString('base64url');

function signToken(payload) {
  const head = b64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' }));
  const body = b64url(JSON.stringify(payload));
  const sig = b64url(crypto.createHmac('sha256', SECRET).update(`${head}.${body}`).digest());
  return `${head}.${body}.${sig}`;
}

function verifyToken(token) {
  const parts = String(token).split('.');
  if (parts.length !== 3) return null;
  const expected = crypto.createHmac('sha256', SECRET).update(`${parts[0]}.${parts[1]}`).digest();
  const given = Buffer.from(parts[2], 'base64url');
  if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) return null;
  try {
    const payload = JSON.parse(Buffer.from(parts[1], 'base64url').toString('utf8'));
    if (typeof payload.exp !== 'number' || payload.exp * 1000 < clock.nowMs()) return null;
    return payload;
  } catch {
    return null;
  }
}

function issueToken(state, account) {
  const jti = crypto.randomUUID();
  const now = Math.floor(clock.nowMs() / 1000);
  state.tokens.set(jti, account._id);
  return signToken({ sub: account._id, username: account.username, jti, iat: now, exp: now + TOKEN_TTL_SECONDS });
}

function unauthorized(res, error) {
  return res.status(401).json({ error });
}

function splitAuthorization(req) {
  const header = req.get('authorization') || '';
  const space = header.indexOf(' ');
  if (space < 0) return { scheme: header, value: '' };
  return { scheme: header.slice(0, space), value: header.slice(space + 1).trim() };
}

// Resolves the caller from the headers: {kind: "device", device} or
// {kind: "user", account} or {error}.
function identify(req, state) {
  const { scheme, value } = splitAuthorization(req);
  if (scheme === 'Bearer') {
    const device = state.deviceByApiKey(value);
    return device ? { kind: 'device', device } : { error: 'Clé API invalide' };
  }
  if (scheme === 'JWT') {
    if ((req.get('x-auth-type') || '').toLowerCase() !== 'jwt') return { error: 'En-tête x-auth-type: jwt manquant' };
    const payload = value && value !== 'null' ? verifyToken(value) : null;
    if (!payload || state.tokens.get(payload.jti) !== payload.sub) return { error: 'Jeton invalide ou expiré' };
    const account = state.accountById(payload.sub);
    return account ? { kind: 'user', account } : { error: 'Compte inconnu' };
  }
  return { error: 'Authentification requise' };
}

// A device route: the key must belong to a device; when the route names a serial
// (":serial" in the path or the "serial_number" query), the key must be that device's.
function deviceAuth(state, { allowUser = false } = {}) {
  return (req, res, next) => {
    const who = identify(req, state);
    if (who.error) return unauthorized(res, who.error);
    if (who.kind === 'user') {
      if (!allowUser) return unauthorized(res, 'Route réservée aux appareils (authorization: Bearer <clé API>)');
      req.account = who.account;
      return next();
    }
    const named = req.params.serial ?? req.query.serial_number;
    if (named !== undefined && named !== who.device.reference) {
      return unauthorized(res, "La clé API n'appartient pas à cet appareil");
    }
    req.device = who.device;
    return next();
  };
}

function userAuth(state, { allowDevice = false } = {}) {
  return (req, res, next) => {
    const who = identify(req, state);
    if (who.error) return unauthorized(res, who.error);
    if (who.kind === 'device') {
      if (!allowDevice) return unauthorized(res, 'Route réservée aux utilisateurs (authorization: JWT <jeton>)');
      req.device = who.device;
      return next();
    }
    req.account = who.account;
    return next();
  };
}

// Rights of the logged-in user: passes when the user holds any of the listed
// [section, action] pairs. Device callers (where a route allows them) pass.
function requirePermission(state, ...pairs) {
  return (req, res, next) => {
    if (!req.account) return next();
    const permissions = state.permissionsOf(req.account);
    const ok = pairs.some(([section, action]) => (permissions[section] || []).includes(action));
    if (ok) return next();
    return forbidden(res);
  };
}

module.exports = { issueToken, verifyToken, identify, deviceAuth, userAuth, requirePermission };
