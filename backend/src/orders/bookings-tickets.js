'use strict';
// Closings, booking details and ticket entries of the order model, kept beside it so
// the model file stays readable. These are methods of OrderBook (mixed in at the end of
// model.js): every change goes through its `change` hook, so the same pushes follow.
//
// A closing closes (or privatises) rooms between two instants; it belongs to no order
// and is announced as "booking:updated" with a null "orderId". A ticket entry records an
// event {"_id", "type": "entry", "start", "end"} and points "last_event_ticket_redeemed"
// at it; the exit ends that event and clears the pointer.

const { parisInstant } = require('./paris-time');
const { overlaps } = require('./schedule');
const { usesLeft } = require('./uses');

// An instant from a text; a text without zone ("2026-12-15 10:00:00.000", as the planning sends a
// slot's bounds) is Paris wall-clock time, whatever zone this process runs in.
const WALL_CLOCK = /^(\d{4}-\d{2}-\d{2})[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,6}))?)?$/;
const isoOrNull = (value) => {
  if (typeof value !== 'string' || value === '') return null;
  const wall = WALL_CLOCK.exec(value.trim());
  if (wall) {
    const instant = parisInstant(wall[1], Number(wall[2]) * 60 + Number(wall[3]));
    return new Date(instant.getTime() + Number(wall[4] || 0) * 1000 + Math.round(Number(`0.${wall[5] || 0}`) * 1000)).toISOString();
  }
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
};

function bookingAndTicketMethods({ fail }) {
  return {
    // Runs a change that touches no order: closings. Only the bookings it names are announced.
    changeWithoutOrder(fn) {
      const context = { printGroupUuids: null, bookingIds: new Set() };
      const result = fn(null, context);
      for (const bookingId of context.bookingIds) this.notify('booking:updated', { bookingId, orderId: null }, null);
      return result;
    },

    // ---- closings ----
    closingOver(roomId, start, end) {
      return this.closings.find((c) => c.status !== 'cancelled' && c.rooms.includes(roomId) && overlaps(c, { start, end })) || null;
    },

    closeRooms(body, { account = null } = {}) {
      const rooms = Array.isArray(body.rooms) ? body.rooms : [];
      if (rooms.length === 0) fail('Aucune salle à fermer');
      for (const id of rooms) if (!this.schedule.room(id)) fail('Salle introuvable');
      const start = isoOrNull(body.start);
      const end = isoOrNull(body.end);
      if (!start || !end || start >= end) fail('Période de fermeture invalide');
      const booked = this.bookings.find((b) => b.status !== 'cancelled' && rooms.includes(b.room) && overlaps(b, { start, end }));
      if (booked) fail('Une réservation occupe déjà ce créneau');
      if (rooms.some((id) => this.closingOver(id, start, end))) fail('Ce créneau est déjà fermé');
      return this.change(null, (order, context) => {
        const closing = {
          _id: this.id('cls'),
          type: 'closing',
          rooms: [...rooms],
          start,
          end,
          observations: typeof body.observations === 'string' ? body.observations : '',
          status: 'validated',
          created_by: account,
          created_on: this.now().toISOString(),
        };
        this.closings.push(closing);
        context.bookingIds.add(closing._id);
        return closing;
      });
    },

    reopenRooms(closingId) {
      const closing = this.closings.find((c) => c._id === closingId && c.status !== 'cancelled');
      if (!closing) {
        if (this.bookings.some((b) => b._id === closingId)) fail("Cette réservation n'est pas une fermeture");
        fail('Fermeture introuvable');
      }
      return this.change(null, (order, context) => {
        closing.status = 'cancelled';
        context.bookingIds.add(closing._id);
        return closing;
      });
    },

    // ---- booking details ----
    slotBookings(slotId) {
      const slot = this.schedule.slotById(slotId);
      if (!slot) fail('Créneau introuvable');
      const bookings = this.bookings.filter((b) => b.slot === slot._id && b.status !== 'cancelled').map((b) => this.bookingView(b));
      const closings = this.closings.filter((c) => c.status !== 'cancelled' && c.rooms.includes(slot.room) && overlaps(c, slot));
      return { bookings: [...bookings, ...closings] };
    },

    // A booking with the other bookings of its package (same order and package uuid).
    bookingDetail(bookingId) {
      const closing = this.closings.find((c) => c._id === bookingId);
      if (closing) return { booking: closing, subBookings: [] };
      const booking = this.bookings.find((b) => b._id === bookingId);
      if (!booking) fail('Réservation introuvable');
      // The sub-bookings are the booking's teams (the package's other bookings are never read).
      return require('./booking-detail').bookingDetailView(this, booking);
    },

    setTeamName(bookingId, teamName) {
      const booking = this.bookings.find((b) => b._id === bookingId && b.status !== 'cancelled');
      // A team of a booking (its sub-booking) is renamed on its own record.
      const owner = booking ? null : this.bookings.find((b) => b.status !== 'cancelled' && Array.isArray(b.team_bookings) && b.team_bookings.some((t) => t._id === bookingId));
      if (owner) {
        const team = owner.team_bookings.find((t) => t._id === bookingId);
        return this.change(owner.order, (order, context) => {
          team.team_name = teamName;
          context.bookingIds.add(owner._id);
          return { booking: this.bookingView(owner) };
        });
      }
      if (!booking) fail(this.closings.some((c) => c._id === bookingId) ? "Une fermeture n'a pas d'équipe" : 'Réservation introuvable');
      return this.change(booking.order, (order, context) => {
        booking.team_name = teamName;
        context.bookingIds.add(booking._id);
        return { booking: this.bookingView(booking) };
      });
    },

    // ---- tickets ----
    ticketDetail(ticketId) {
      const ticket = this.tickets.find((t) => t._id === ticketId);
      if (!ticket) fail('Ticket not found');
      const order = this.order(ticket.order);
      return { ticket, order: order ? this.orderView(order) : null };
    },

    // Entries (or exits) of tickets: all or nothing. An entry needs one left
    // ("times_redeemed" below "max_redemptions"); an exit needs a ticket inside. With
    // `skipOutside` (the exit of a whole order) tickets that are not inside are left as
    // they are instead of refusing the list. Gives the tickets changed.
    passTickets(ticketIds, { exit, skipOutside = false }) {
      let tickets = ticketIds.map((id) => this.tickets.find((t) => t._id === id) || fail(`Ticket not found: ${id}`));
      if (exit && skipOutside) tickets = tickets.filter((t) => t.last_event_ticket_redeemed);
      for (const t of tickets) {
        if (t.status === 'cancelled') fail(`Le billet ${t.reference} est annulé`);
        if (exit && !t.last_event_ticket_redeemed) fail(`Le billet ${t.reference} n'est pas entré`);
        // Entries allowed: a missing number counts as 1, and 0 as without limit.
        if (!exit && !usesLeft(t, { unlimitedZero: true })) fail(`Le billet ${t.reference} a déjà été utilisé`);
      }
      if (new Set(ticketIds).size !== ticketIds.length) fail('Un billet est en double dans la liste');
      const byOrder = new Map();
      for (const t of tickets) byOrder.set(t.order, [...(byOrder.get(t.order) || []), t]);
      for (const order of byOrder.keys()) {
        const o = this.mustOrder(order);
        if (o.status === 'cancelled') fail('Cette commande est annulée');
      }
      for (const [orderId, list] of byOrder) {
        this.change(orderId, () => {
          const at = this.now().toISOString();
          for (const t of list) {
            if (exit) {
              const entry = t.events.find((e) => e._id === t.last_event_ticket_redeemed);
              if (entry) entry.end = at;
              t.last_event_ticket_redeemed = null;
            } else {
              const event = { _id: this.id('tev'), type: 'entry', start: at, end: null };
              t.events.push(event);
              t.times_redeemed += 1;
              t.last_event_ticket_redeemed = event._id;
              t.last_redeemed = at;
            }
          }
        });
      }
      return tickets;
    },
  };
}

module.exports = { bookingAndTicketMethods };
