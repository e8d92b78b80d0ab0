'use strict';
// One booking as its detail reads it: the booking with its places ("players", one per place, null for
// a place nobody took), its stored session, game masters, attachments, terminal code, team name and
// tags, and its room with "minimum_players"; "subBookings" are the booking's teams, whose places add up
// to the booking's.
//
// The detail's own fields live on the model's booking record (set by src/seed/booking-detail.js, or by
// a test through "/__test/patch" on the collection "bookings"): "players", "session", "game_master",
// "attachments", "terminal_code", "team_name", "nfc_tag" and "team_bookings" (the teams).

const { textOnly: text } = require('../values');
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

module.exports = { bookingDetailView };
