'use strict';
// The answer of a route that asks the order model for something: {"success": true} with what the
// model gives back; a refusal of the model as 200 {"success": false, "error"}, as the real server
// answers; a missing right as 403.
const { refuse } = require('../http-helpers');
const { ModelError } = require('../orders/model');

const FORBIDDEN = "Vous n'avez pas les droits pour cette action";

function modelAnswer(res, action) {
  try {
    return res.json({ success: true, ...(action() || {}) });
  } catch (err) {
    if (!(err instanceof ModelError)) throw err;
    if (err.forbidden) return res.status(403).json({ success: false, error: FORBIDDEN });
    return refuse(res, err.message);
  }
}

module.exports = { modelAnswer, FORBIDDEN };
