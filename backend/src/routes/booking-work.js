'use strict';
// The work staff do on a booking from its detail: game masters, the split of players among teams,
// NFC tags of teams and places, the session's pictures and the thanks e-mail, the session's record.
//
// Every POST needs the right ("pos", "addBooking"), refuses an unknown or cancelled booking or a
// closing as 200 {"success": false, "error"}, and is announced as "booking:updated" (through the order
// model's change hook). A team (an entry of the booking's "team_bookings") is addressed by its own
// "_id" for its tag and its places.
//
// The pictures: GET "/bookings/<id>/attachments" answers each attachment with an absolute "url";
// "url" + ".pdf" is a one-page PDF served outside "/api/v2" (`pictureRoutes`). An attachment stored
// with a "host" is served under that host name (another origin for the app), one without "url" has
// no picture.
const express = require('express');
const { userAuth, requirePermission } = require('../auth');
const { badRequest, isPlainObject, refuse, bodyOf } = require('../http-helpers');
const { modelAnswer: answer, modelValue } = require('./model-answer');
const { ModelError } = require('../orders/model');
const PDFDocument = require('pdfkit');

const STATUSES = ['present', 'briefing', 'in-game', 'debriefing', 'finished'];
const fail = (message) => { throw new ModelError(message); };
const isWhole = (v) => typeof v === 'number' && Number.isInteger(v) && v >= 0;
const teamsOf = (booking) => (Array.isArray(booking.team_bookings) ? booking.team_bookings : []);

// The booking, and the team when the id names one of its teams.
function findTarget(book, id) {
  if (book.closings.some((c) => c._id === id)) fail("Une fermeture n'est pas une réservation");
  for (const booking of book.bookings) {
    if (booking.status === 'cancelled') continue;
    if (booking._id === id) return { booking, team: null };
    const team = teamsOf(booking).find((t) => t._id === id);
    if (team) return { booking, team };
  }
  return fail('Réservation introuvable');
}

// Runs `fn` on the booking through the change hook, so the booking is announced as updated.
function changeBooking(book, booking, fn) {
  return book.change(booking.order, (order, context) => {
    const result = fn();
    context.bookingIds.add(booking._id);
    return result;
  });
}

// Every tag held in the booking: its own, its teams', its places' and its teams' places'.
function tagsHeld(booking) {
  const held = [];
  const add = (holder, tag) => { if (typeof tag === 'string' && tag !== '') held.push({ holder, tag: tag.toUpperCase() }); };
  const places = (record) => (Array.isArray(record.players) ? record.players : []);
  add(booking, booking.nfc_tag);
  places(booking).forEach((p) => p && add(p, p.nfc_tag));
  for (const team of teamsOf(booking)) {
    add(team, team.nfc_tag);
    places(team).forEach((p) => p && add(p, p.nfc_tag));
  }
  return held;
}

function refuseTagHeld(booking, tag, holder) {
  const upper = tag.toUpperCase();
  if (tagsHeld(booking).some((h) => h.tag === upper && h.holder !== holder)) fail('Ce badge est déjà attribué dans cette réservation');
}

// The detail reads a booking's places as its own "players" followed by its teams' "players", place
// by place. After `team`'s place `index` went from `before` to `after`:
// - a booking that keeps its own list of places (the seed shares them with its teams) holds the team's
//   place at the teams' running offset: that place changes with it when it was the same (the same
//   record, or free on both sides);
// - the teams before it keep one entry per place (null when free), so that a team's place stays at its
//   number once the lists are put end to end.
function keepPlacesInStep(booking, team, index, before, after) {
  const teams = teamsOf(booking);
  const at = teams.indexOf(team);
  const offset = teams.slice(0, at).reduce((n, t) => n + (Number(t.room_players) || 0), 0);
  if (Array.isArray(booking.players) && booking.players.length > 0) {
    const shared = before ? booking.players.indexOf(before) : offset + index;
    if (shared >= 0 && shared < (Number(booking.room_players) || 0) && (booking.players[shared] || null) === before) {
      while (booking.players.length <= shared) booking.players.push(null);
      booking.players[shared] = after;
    }
    return;
  }
  for (const earlier of teams.slice(0, at)) {
    if (!Array.isArray(earlier.players)) earlier.players = [];
    while (earlier.players.length < (Number(earlier.room_players) || 0)) earlier.players.push(null);
  }
}

function pictureUrl(req, attachment, port) {
  if (typeof attachment.url !== 'string' || attachment.url === '') return undefined;
  if (typeof attachment.host === 'string' && attachment.host !== '') return `http://${attachment.host}:${port}${attachment.url}`;
  return `${req.protocol}://${req.get('host')}${attachment.url}`;
}

function bookingWorkRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const right = requirePermission(state, ['pos', 'addBooking']);
  const book = () => state.orderBook;
  const body = bodyOf;
  // A POST on a booking (not a team): the booking, or the refusal already sent.
  const bookingOf = (req, res) => {
    const target = modelValue(res, () => findTarget(book(), req.params.id));
    if (!target) return null;
    if (target.team) { refuse(res, 'Réservation introuvable'); return null; }
    return target.booking;
  };

  router.post('/bookings/:id/game-master', auth, right, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (!Array.isArray(b.game_master) || !b.game_master.every((id) => typeof id === 'string')) {
      return badRequest(res, '"game_master" attendu (liste de textes)');
    }
    const booking = bookingOf(req, res);
    if (!booking) return undefined;
    return answer(res, () => changeBooking(book(), booking, () => { booking.game_master = [...b.game_master]; }));
  });

  router.post('/bookings/:id/teams', auth, right, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    if (!isPlainObject(b.subBookings)) return badRequest(res, '"subBookings" attendu (objet)');
    const entries = Object.entries(b.subBookings);
    for (const [, entry] of entries) {
      if (!isPlainObject(entry) || typeof entry.team_name !== 'string' || !isWhole(entry.room_players)) {
        return badRequest(res, 'Chaque équipe attend "team_name" (texte) et "room_players" (entier positif)');
      }
    }
    const booking = bookingOf(req, res);
    if (!booking) return undefined;
    return answer(res, () => {
      const teams = teamsOf(booking);
      const known = new Set(teams.map((t) => t._id));
      for (const [key] of entries) if (!known.has(key) && !/^new_\d+$/.test(key)) fail(`Équipe inconnue : ${key}`);
      for (const team of teams) if (!entries.some(([key]) => key === team._id)) fail(`Équipe manquante : ${team._id}`);
      const total = entries.reduce((n, [, e]) => n + e.room_players, 0);
      if (total !== Number(booking.room_players)) fail(`Le total des joueurs (${total}) doit être ${booking.room_players}`);
      return changeBooking(book(), booking, () => {
        let next = teams.length;
        const updated = entries.map(([key, e]) => {
          const team = teams.find((t) => t._id === key) || { _id: `${booking._id}_t${++next}`, players: [], nfc_tag: '' };
          team.team_name = e.team_name;
          team.room_players = e.room_players;
          if (Array.isArray(team.players)) team.players = team.players.slice(0, e.room_players);
          return team;
        });
        booking.team_bookings = updated;
        booking.teams = updated.length;
      });
    });
  });

  const tagBody = (req, res) => {
    const b = body(req, res);
    if (!b) return null;
    if (typeof b.nfc_tag !== 'string' || b.nfc_tag.trim() === '') { badRequest(res, '"nfc_tag" attendu (texte)'); return null; }
    return b.nfc_tag.trim();
  };

  router.post('/bookings/:id/nfc-tag', auth, right, (req, res) => {
    const tag = tagBody(req, res);
    if (tag === null) return undefined;
    return answer(res, () => {
      const { booking, team } = findTarget(book(), req.params.id);
      const holder = team || booking;
      refuseTagHeld(booking, tag, holder);
      return changeBooking(book(), booking, () => { holder.nfc_tag = tag; });
    });
  });

  router.post('/bookings/:id/player/:index/nfc-tag', auth, right, (req, res) => {
    const tag = tagBody(req, res);
    if (tag === null) return undefined;
    if (!/^\d+$/.test(req.params.index)) return badRequest(res, 'Place attendue (entier positif)');
    const index = Number(req.params.index);
    return answer(res, () => {
      const { booking, team } = findTarget(book(), req.params.id);
      const record = team || booking;
      if (index >= (Number(record.room_players) || 0)) fail(`Place ${index} inconnue`);
      if (!Array.isArray(record.players)) record.players = [];
      const current = record.players[index] || null;
      refuseTagHeld(booking, tag, current);
      return changeBooking(book(), booking, () => {
        while (record.players.length <= index) record.players.push(null);
        record.players[index] = { ...(current || {}), nfc_tag: tag };
        if (team) keepPlacesInStep(booking, team, index, current, record.players[index]);
      });
    });
  });

  router.get('/bookings/:id/attachments', auth, (req, res) => answer(res, () => {
    const { booking } = findTarget(book(), req.params.id);
    const port = req.socket.localPort;
    const list = Array.isArray(booking.attachments) ? booking.attachments : [];
    return { attachments: list.map((a) => ({ _id: a._id, url: pictureUrl(req, a, port) })) };
  }));

  router.post('/bookings/:id/trigger-thanks-json', auth, right, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    const booking = bookingOf(req, res);
    if (!booking) return undefined;
    return answer(res, () => {
      const order = book().order(booking.order);
      const user = order && order.customer && order.customer.user;
      if (!user || typeof user.email !== 'string' || user.email === '') fail("Le client n'a pas d'adresse e-mail");
      return changeBooking(book(), booking, () => {
        booking.thanks_sent = (booking.thanks_sent || 0) + 1;
      });
    });
  });

  router.post('/bookings/:id/session-informations-edit-json', auth, right, (req, res) => {
    const b = body(req, res);
    if (!b) return undefined;
    for (const key of ['session.success', 'session.rating_game_master']) {
      if (key in b && typeof b[key] !== 'boolean') return badRequest(res, `"${key}" attendu (booléen)`);
    }
    for (const key of ['session.score', 'session.time_minutes', 'session.time_seconds']) {
      if (key in b && !isWhole(b[key])) return badRequest(res, `"${key}" attendu (entier positif)`);
    }
    if ('session.status' in b && !STATUSES.includes(b['session.status'])) return badRequest(res, '"session.status" inconnu');
    const booking = bookingOf(req, res);
    if (!booking) return undefined;
    return answer(res, () => changeBooking(book(), booking, () => {
      const session = { ...(booking.session || {}) };
      if ('session.success' in b) session.success = b['session.success'];
      if ('session.rating_game_master' in b) session.rating_game_master = b['session.rating_game_master'];
      if ('session.score' in b) session.score = b['session.score'];
      if ('session.status' in b) session.status = b['session.status'];
      if ('session.time_minutes' in b || 'session.time_seconds' in b) {
        const time = Number(session.time) || 0;
        const minutes = 'session.time_minutes' in b ? b['session.time_minutes'] : Math.floor(time / 60);
        const seconds = 'session.time_seconds' in b ? b['session.time_seconds'] : Math.round(time % 60);
        session.time = minutes * 60 + seconds;
      }
      booking.session = session;
      return { session };
    }));
  });

  return router;
}

// A one-page picture: a landscape of coloured bands and a sun, its colours drawn from the name, so two
// pictures differ at a glance. Fixed metadata: the same name gives the same bytes.
function makePicture(name) {
  return new Promise((resolve, reject) => {
    const doc = new PDFDocument({ size: [640, 480], margin: 0, info: { Title: `Photo ${name}`, Producer: 'pos demo back-end', CreationDate: new Date(Date.UTC(2024, 0, 1)) } });
    const chunks = [];
    doc.on('data', (chunk) => chunks.push(chunk));
    doc.on('end', () => resolve(Buffer.concat(chunks)));
    doc.on('error', reject);
    const hue = [...name].reduce((n, c) => (n * 31 + c.charCodeAt(0)) % 360, 7);
    const hex = (h, l) => {
      const a = 0.6 * Math.min(l / 100, 1 - l / 100);
      const f = (n) => { const k = (n + h / 30) % 12; const c = l / 100 - a * Math.max(Math.min(k - 3, 9 - k, 1), -1); return Math.round(255 * c).toString(16).padStart(2, '0'); };
      return `#${f(0)}${f(8)}${f(4)}`;
    };
    doc.rect(0, 0, 640, 480).fill(hex(hue, 80));
    doc.circle(480, 120, 60).fill(hex((hue + 40) % 360, 60));
    for (let i = 0; i < 4; i++) doc.rect(0, 260 + i * 55, 640, 55).fill(hex((hue + 180 + i * 20) % 360, 30 + i * 8));
    doc.fillColor('white').font('Helvetica-Bold').fontSize(28).text(`Photo ${name}`, 30, 30);
    doc.end();
  });
}

// The pictures themselves, outside "/api/v2" (the journal records each download with its headers).
function pictureRoutes() {
  const router = express.Router();
  router.get('/attachments/:name.pdf', async (req, res, next) => {
    try {
      res.type('application/pdf').send(await makePicture(req.params.name));
    } catch (error) {
      next(error);
    }
  });
  return router;
}

module.exports = bookingWorkRoutes;
module.exports.pictureRoutes = pictureRoutes;
module.exports.STATUSES = STATUSES;
