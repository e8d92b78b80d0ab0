'use strict';
// The answer of a route that asks the order model for something: {"success": true} with what the
// model gives back; a refusal of the model as 200 {"success": false, "error"}, as the real server
// answers; a missing right as 403.
const { refuse, forbidden, FORBIDDEN } = require('../http-helpers');
const { ModelError } = require('../orders/model');

function modelAnswer(res, action) {
  try {
    return res.json({ success: true, ...(action() || {}) });
  } catch (err) {
    return answerRefusal(res, err);
  }
}

// What the model gives back, for a handler that goes on with it; a refusal is answered as above and
// null comes back: the handler stops.
function modelValue(res, action) {
  try {
    return action();
  } catch (err) {
    answerRefusal(res, err);
    return null;
  }
}

function answerRefusal(res, err) {
  if (!(err instanceof ModelError)) throw err;
  if (err.forbidden) return forbidden(res);
  return refuse(res, err.message);
}

module.exports = { modelAnswer, modelValue, FORBIDDEN };
