'use strict';
// The three kinds of answers besides success, as the app expects them:
// a business refusal is HTTP 200 {"success": false, "error"} (the app only reads
// refusals on a 2xx answer), a malformed request 400 {"error"}, missing
// credentials 401 {"error"} (see auth.js).

function refuse(res, error, extra = {}) {
  return res.status(200).json({ success: false, error, ...extra });
}

function badRequest(res, error) {
  return res.status(400).json({ error });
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

module.exports = { refuse, badRequest, requireQuery, isPlainObject, forDevicePremises };
