'use strict';
// The documents and dates of an order line's tickets: a ticket's PDF, one PDF of several tickets in
// the order asked, the validity dates of a list of tickets (whole Paris days), and the cancellation of
// a ticket's last validation. Entries and exits are in tickets.js.
const express = require('express');
const { userAuth } = require('../auth');
const { badRequest, isPlainObject, refuse, notFound, bodyOf } = require('../http-helpers');
const { sendPdf } = require('../pdf');
const { parisInstant, parisDay } = require('../orders/paris-time');

const DAY = /^\d{4}-\d{2}-\d{2}$/;

// A real calendar day: "2026-02-30" is refused rather than read as 2 March.
function validDay(text) {
  if (typeof text !== 'string' || !DAY.test(text)) return false;
  const [y, m, d] = text.split('-').map(Number);
  const date = new Date(Date.UTC(y, m - 1, d));
  return date.getUTCFullYear() === y && date.getUTCMonth() === m - 1 && date.getUTCDate() === d;
}

function ticketPage(ticket, order, line) {
  const when = (iso) => (iso ? `${parisDay(new Date(iso))}` : '—');
  return {
    title: `Billet ${ticket.reference}`,
    subtitle: order ? `Commande ${order.reference}` : undefined,
    lines: [
      { text: line && line.product ? line.product.name || '' : '', bold: true },
      `Valable du ${when(ticket.start)} au ${when(ticket.end)}`,
      `Utilisations : ${ticket.times_redeemed || 0} / ${ticket.max_redemptions || 0}`,
      `Joueurs : ${ticket.room_players || 0}`,
      `Montant : ${((ticket.amount_charged || 0) / 100).toFixed(2)} €`,
      `ticket:${ticket._id}`,
    ],
  };
}

module.exports = function ticketDocumentRoutes(state) {
  const router = express.Router();
  const auth = userAuth(state);
  const book = () => state.orderBook;
  const ticketOf = (id) => book().tickets.find((t) => t._id === id) || null;
  const pageOf = (ticket) => {
    const order = book().order(ticket.order);
    const line = order ? order.lines.find((l) => l._id === ticket.line) : null;
    return ticketPage(ticket, order, line);
  };

  router.get('/tickets/:id/pdf', auth, async (req, res) => {
    const ticket = ticketOf(req.params.id);
    if (!ticket) return notFound(res, 'Ticket not found');
    return sendPdf(res, [pageOf(ticket)], { title: `Billet ${ticket.reference}`, fileName: `${ticket.reference}.pdf` });
  });

  router.post('/tickets/merged-pdf', auth, async (req, res) => {
    const b = req.body;
    if (!isPlainObject(b) || !Array.isArray(b.tickets) || !b.tickets.every((id) => typeof id === 'string')) {
      return badRequest(res, '"tickets" attendu (liste de textes)');
    }
    const tickets = b.tickets.map(ticketOf);
    if (tickets.length === 0) return badRequest(res, 'Aucun billet');
    if (tickets.some((t) => !t)) return notFound(res, 'Ticket not found');
    return sendPdf(res, tickets.map(pageOf), { title: 'Billets', fileName: 'billets.pdf' });
  });

  // The start's Paris day from its first instant to the end's Paris day at its last: equal days give
  // one whole day.
  router.post('/tickets/update-date', auth, (req, res) => {
    const b = req.body;
    if (!isPlainObject(b) || !Array.isArray(b.ticketIds) || !b.ticketIds.every((id) => typeof id === 'string')) {
      return badRequest(res, '"ticketIds" attendu (liste de textes)');
    }
    if (!validDay(b.start) || !validDay(b.end)) return badRequest(res, 'Dates attendues (AAAA-MM-JJ)');
    if (b.end < b.start) return refuse(res, 'La date de fin précède la date de début');
    const tickets = b.ticketIds.map(ticketOf);
    if (tickets.length === 0 || tickets.some((t) => !t)) return refuse(res, 'Ticket not found');
    const start = parisInstant(b.start, 0).toISOString();
    const end = new Date(parisInstant(b.end, 24 * 60).getTime() - 1000).toISOString();
    for (const orderId of new Set(tickets.map((t) => t.order))) {
      book().change(orderId, () => {
        for (const t of tickets.filter((x) => x.order === orderId)) { t.start = start; t.end = end; }
      });
    }
    return res.json({ success: true, tickets });
  });

  // Takes back the last entry: refused for a ticket never used.
  router.post('/tickets/:id/unredeemed', auth, (req, res) => {
    if (!bodyOf(req, res)) return undefined;
    const ticket = ticketOf(req.params.id);
    if (!ticket) return refuse(res, 'Ticket not found');
    if (!(ticket.times_redeemed > 0)) return refuse(res, `Le billet ${ticket.reference} n'a jamais été utilisé`);
    book().change(ticket.order, () => {
      const last = ticket.events.filter((e) => e.type === 'entry').pop();
      if (last) ticket.events.splice(ticket.events.indexOf(last), 1);
      ticket.times_redeemed -= 1;
      if (last && ticket.last_event_ticket_redeemed === last._id) ticket.last_event_ticket_redeemed = null;
      const previous = ticket.events.filter((e) => e.type === 'entry').pop();
      ticket.last_redeemed = previous ? previous.start : null;
    });
    return res.json({ success: true, ticket });
  });

  return router;
};
