'use strict';
// One booking as its detail reads it, and the booking's documents.
//
// GET "/bookings/<id>" (mounted in bookings.js) answers {"booking", "subBookings"}: the booking with its
// places ("players", one per place, null for a place nobody took), its stored session, game masters,
// attachments, terminal code, team name and tags, and its room with "minimum_players"; "subBookings"
// are the booking's teams, whose places add up to the booking's. GET "/bookings/<id>/pdf?template=<id>"
// makes a document of the booking from one of the organisation's templates.
//
// The detail's own fields live on the model's booking record (set by src/seed/booking-detail.js, or by a test
// through "/__test/patch" on the collection "bookings"): "players", "session", "game_master",
// "attachments", "terminal_code", "team_name", "nfc_tag" and "team_bookings" (the teams).
const express = require('express');
const { userAuth } = require('../auth');
const { sendPdf } = require('../pdf');

const text = (v) => (typeof v === 'string' ? v : '');
const hasTag = (record) => !!record && typeof record.nfc_tag === 'string' && record.nfc_tag !== '';

function teamView(booking, team) {
  return {
    _id: team._id,
    team_name: text(team.team_name),
    room_players: Number(team.room_players) || 0,
    players: Array.isArray(team.players) ? team.players : [],
    nfc_tag: text(team.nfc_tag),
    order: booking.order,
    room: booking.room,
  };
}

// Ready for the NFC step when every team holds a tag, or, without teams, every place of the booking.
function isNfcReady(booking, teams) {
  if (teams.length > 0) return teams.every(hasTag);
  const players = Array.isArray(booking.players) ? booking.players : [];
  const places = Number(booking.room_players) || 0;
  if (places === 0) return false;
  for (let i = 0; i < places; i++) if (!hasTag(players[i])) return false;
  return true;
}

function bookingDetailView(book, booking) {
  const view = book.bookingView(booking);
  const room = book.schedule.room(booking.room);
  const teams = (Array.isArray(booking.team_bookings) ? booking.team_bookings : []).map((t) => teamView(booking, t));
  const { team_bookings, ...shown } = view; // eslint-disable-line no-unused-vars -- the teams go out as subBookings
  return {
    booking: {
      ...shown,
      room: room ? { _id: room._id, name: room.name, color: room.color, minimum_players: room.minimum_players } : booking.room,
      players: Array.isArray(booking.players) ? booking.players : [],
      session: { ...view.session, ...(booking.session || {}) },
      game_master: Array.isArray(booking.game_master) ? booking.game_master : [],
      attachments: Array.isArray(booking.attachments) ? booking.attachments : [],
      terminal_code: text(booking.terminal_code),
      team_name: text(booking.team_name),
      nfc_tag: text(booking.nfc_tag),
      teams: teams.length > 0 ? teams.length : booking.teams ?? 1,
      is_nfc_ready: isNfcReady(booking, teams),
    },
    subBookings: teams,
  };
}

function bookingDetailRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;

  router.get('/bookings/:id/pdf', auth, async (req, res, next) => {
    try {
      const booking = book().bookings.find((b) => b._id === req.params.id);
      if (!booking) return res.status(404).json({ success: false, error: 'Réservation introuvable' });
      const templateId = typeof req.query.template === 'string' ? req.query.template : '';
      const template = (state.data.templates || []).find((t) => t._id === templateId);
      if (!template) return res.status(404).json({ success: false, error: 'Modèle introuvable' });
      const detail = bookingDetailView(book(), booking).booking;
      const order = book().order(booking.order);
      const customer = order && order.customer && order.customer.user && order.customer.user.name ? order.customer.user.name.full : '';
      const lines = [
        { text: detail.room && detail.room.name ? detail.room.name : '', bold: true },
        `Début : ${booking.start}`,
        `Joueurs : ${booking.room_players}`,
        `Client : ${customer}`,
        '',
        text(template.content).replace('{{customer}}', customer),
      ];
      return await sendPdf(res, [{ title: text(template.name), subtitle: order ? order.reference : '', lines }],
        { title: text(template.name), fileName: `booking-${booking._id}.pdf` });
    } catch (error) {
      return next(error);
    }
  });

  return router;
}

module.exports = bookingDetailRoutes;
module.exports.bookingDetailView = bookingDetailView;
