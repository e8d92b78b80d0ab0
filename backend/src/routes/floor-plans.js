'use strict';
// The floor-plan editor's changes: create a plan by name, store its drawing, remove it, each for a user
// who may open the settings. The device's listing ("/floor-plans/listing", organization.js) serves the
// same list.
const crypto = require('node:crypto');
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { refuse, isPlainObject } = require('../http-helpers');

// A stored number: a JSON number, a numeric text, or nothing (missing, null, the empty text).
const isNumberLike = (v) => v === undefined || v === null || v === '' || (typeof v === 'number' && Number.isFinite(v)) ||
  (typeof v === 'string' && v.trim() !== '' && Number.isFinite(Number(v)));

const isPair = (v, a, b) => v === undefined || v === null || (isPlainObject(v) && isNumberLike(v[a]) && isNumberLike(v[b]));

function componentProblem(entry, index) {
  if (!isPlainObject(entry)) return `components[${index}] n'est pas un objet`;
  if (entry.type !== undefined && entry.type !== null && typeof entry.type !== 'string') return `components[${index}].type n'est pas un texte`;
  for (const key of ['size', 'minSize']) if (!isPair(entry[key], 'width', 'height')) return `components[${index}].${key} invalide`;
  if (!isPair(entry.position, 'dx', 'dy')) return `components[${index}].position invalide`;
  const c = entry.component;
  if (c === undefined || c === null) return null;
  if (!isPlainObject(c)) return `components[${index}].component n'est pas un objet`;
  if (c.resource !== undefined && c.resource !== null && typeof c.resource !== 'string') return `components[${index}].component.resource invalide`;
  if (c.text !== undefined && c.text !== null && typeof c.text !== 'string') return `components[${index}].component.text invalide`;
  if (!isNumberLike(c.borderWidth)) return `components[${index}].component.borderWidth invalide`;
  return null;
}

// Why "data" is not a drawing, or null when it is one.
function dataProblem(data) {
  if (!isPlainObject(data)) return 'Le champ "data" doit être un objet';
  if (!isNumberLike(data.canvas_scale)) return 'canvas_scale invalide';
  if (!isPair(data.canvas_position, 'dx', 'dy')) return 'canvas_position invalide';
  if (data.components === undefined || data.components === null) return null;
  if (!Array.isArray(data.components)) return 'components doit être une liste';
  for (let i = 0; i < data.components.length; i++) {
    const problem = componentProblem(data.components[i], i);
    if (problem) return problem;
  }
  return null;
}

module.exports = function floorPlanRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  // The editor lives in the settings, which the app opens with "settingsAccess": a waiter's token changes
  // no plan.
  const settings = requirePermission(state, ['pos', 'settingsAccess']);
  const plans = () => state.data.floorPlans;
  const find = (id) => plans().find((p) => p._id === id);

  router.post('/floor-plans', auth, settings, (req, res) => {
    const name = (req.body || {}).name;
    if (typeof name !== 'string' || name.trim() === '') return refuse(res, 'Le nom du plan est obligatoire');
    const floorPlan = { _id: `fp_${crypto.randomUUID()}`, name };
    plans().push(floorPlan);
    return res.json({ success: true, floorPlan });
  });

  router.post('/floor-plans/:id/remove', auth, settings, (req, res) => {
    const index = plans().findIndex((p) => p._id === req.params.id);
    if (index < 0) return refuse(res, 'Plan de salle introuvable');
    plans().splice(index, 1);
    return res.json({ success: true });
  });

  router.post('/floor-plans/:id', auth, settings, (req, res) => {
    const floorPlan = find(req.params.id);
    if (!floorPlan) return refuse(res, 'Plan de salle introuvable');
    const problem = dataProblem((req.body || {}).data);
    if (problem) return refuse(res, problem);
    floorPlan.data = req.body.data;
    return res.json({ success: true, floorPlan });
  });

  return router;
};
