'use strict';
// The three kinds of answers besides success, as the app expects them:
// a business refusal is HTTP 200 {"success": false, "error"} (the app only reads
// refusals on a 2xx answer), a malformed request 400 {"error"}, missing
// credentials 401 {"error"} (see auth.js). Beside them, the opening lines handlers share: the JSON
// body, a missing record, a missing right, a request key.

function refuse(res, error, extra = {}) {
  return res.status(200).json({ success: false, error, ...extra });
}

function badRequest(res, error) {
  return res.status(400).json({ error });
}

// A record the path names does not exist: 404 {"success": false, "error"}.
function notFound(res, error) {
  return res.status(404).json({ success: false, error });
}

const FORBIDDEN = "Vous n'avez pas les droits pour cette action";

// The logged-in user lacks the right: 403 {"success": false, "error"}.
function forbidden(res) {
  return res.status(403).json({ success: false, error: FORBIDDEN });
}

// The request's JSON object; a request without a body reads as {} unless the body is `required`.
// Anything else is answered 400 here and null comes back: the handler stops.
function bodyOf(req, res, { required = false } = {}) {
  if (req.body === undefined && !required) return {};
  if (!isPlainObject(req.body)) { badRequest(res, 'Corps JSON attendu'); return null; }
  return req.body;
}

// The till's rights ("pos" actions) of an account.
function posRights(state, account) {
  return state.permissionsOf(account).pos || [];
}

// Middleware: the logged-in user holds every listed "pos" action (requirePermission in auth.js passes
// on any one of its pairs).
function requireAllPos(state, ...actions) {
  return (req, res, next) => {
    const held = posRights(state, req.account);
    if (actions.every((a) => held.includes(a))) return next();
    return forbidden(res);
  };
}

// Middleware: the named query parameters must be present and non-empty.
function requireQuery(...names) {
  return (req, res, next) => {
    for (const name of names) {
      const value = req.query[name];
      if (typeof value !== 'string' || value === '') return badRequest(res, `Paramètre "${name}" manquant`);
    }
    return next();
  };
}

// Request keys ("Idempotency-Key"), kept as a key store keeps them. A post that acts (a payment, a credit
// note, a cash movement, a hand-over to a terminal, a change of an order's lines, discounts, coupons or
// bookings) sent again under the same key gets its first answer again instead of acting twice: the till sends the same key when the cashier validates again
// after an answer that never came. Middleware of the routes of one `kind` (each kind's keys are kept
// apart, in "data.requestKeys"):
// - a key is bound to the request it first came with (method, path and body): the same key with
//   anything else is refused, 422, and acts on nothing;
// - a key whose first request is still at work (a slow server, a terminal asked) gets 409: the client
//   does not know yet what it did;
// - a key seen before gets the answer kept for it (its status too), or its line cut again when its first
//   post acted and never answered (a terminal that never answered);
// - otherwise the route runs, and whatever it answers is kept for the key, a refusal as well as an
//   acceptance: a key is one request, and a client that sends something else after a refusal must send
//   it under a new key. A route whose act is done before its answer is known (a terminal asked) calls
//   `res.locals.requestKeyActed()`, so that a cut line after it is cut again for a repeat.
function requestKeyOnce(state, kind) {
  return (req, res, next) => {
    res.locals.requestKeyActed = () => {};
    const key = req.get('Idempotency-Key');
    if (!key) return next();
    const all = state.data.requestKeys || (state.data.requestKeys = {});
    const keys = all[kind] || (all[kind] = {});
    const request = requestPrint(req);
    const first = keys[key];
    if (first) {
      if (first.request !== request) {
        return res.status(422).json({ success: false, error: 'Cette clé de requête a déjà servi pour une autre requête' });
      }
      if (first.atWork) return res.status(409).json({ success: false, error: 'Une requête de même clé est en cours' });
      return 'answer' in first ? res.status(first.status || 200).json(first.answer) : req.socket.destroy();
    }
    const entry = { request, atWork: true, acted: false };
    keys[key] = entry;
    res.locals.requestKeyActed = () => { entry.acted = true; };
    // The key is at work until the route answers (a till that stopped waiting does not end it: the route
    // still runs); its answer is then the key's.
    const json = res.json.bind(res);
    res.json = (answer) => {
      entry.atWork = false;
      entry.answer = answer;
      entry.status = res.statusCode;
      return json(answer);
    };
    // A route that acted and then cut the line (a terminal that never answered): a repeat gets its line
    // cut again.
    res.on('close', () => { if (entry.acted && !('answer' in entry)) entry.atWork = false; });
    return next();
  };
}

// What binds a request key to its request: the method, the path and the body, its keys sorted.
function requestPrint(req) {
  return `${req.method} ${req.baseUrl || ''}${req.path} ${canonicalJson(req.body === undefined ? null : req.body)}`;
}

function canonicalJson(value) {
  if (Array.isArray(value)) return `[${value.map(canonicalJson).join(',')}]`;
  if (isPlainObject(value)) {
    return `{${Object.keys(value).sort().map((k) => `${JSON.stringify(k)}:${canonicalJson(value[k])}`).join(',')}}`;
  }
  return JSON.stringify(value);
}

function isPlainObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// Records with a "premises" list are only for devices serving one of them;
// a device without premises (or a record without) sees everything.
function forDevicePremises(list, device) {
  if (!Array.isArray(list)) return list; // a collection a test took away: the answer leaves the key out
  const served = (device && device.premises) || [];
  if (served.length === 0) return list;
  return list.filter((r) => !Array.isArray(r.premises) || r.premises.length === 0 || r.premises.some((p) => served.includes(p)));
}

module.exports = {
  refuse, badRequest, notFound, forbidden, FORBIDDEN, bodyOf, posRights, requireAllPos, requireQuery, requestKeyOnce, isPlainObject,
  forDevicePremises,
};
