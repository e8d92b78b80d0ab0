'use strict';
// Rooms sold by offers, as the order model prices them: the flows of a room (time windows of a day
// with the places left) and the dynamic price of an offer on a flow (from the offer's default price
// and how full the flow is). The places of a flow go down with every offer ticket an order holds for it.
const { parisInstant } = require('../orders/paris-time');

const pad2 = (n) => String(n).padStart(2, '0');

// The flows of each offer room: start times (minutes after midnight), the places of a flow, and a
// few starts whose flow shows one of the special states the app must draw.
const FLOW_PLANS = {
  room_vr: {
    starts: [540, 570, 600, 630, 660, 690, 720, 840, 870, 900, 930, 960, 1020, 1080, 1140, 1200],
    maximum: 50,
    taken: { 540: 45, 570: 44, 600: 24 },
    special: { 630: 'full', 660: 'privatisation', 690: 'closing', 720: 'organization', 840: 'resource', 870: 'teams', 900: 'nocache' },
  },
  room_arena: {
    starts: [600, 720, 840, 960, 1080],
    maximum: 30,
    taken: { 600: 10 },
    special: {},
  },
};

const flowId = (room, day, minutes) => `flow-${room.reference}-${day.replace(/-/g, '')}-${pad2(Math.floor(minutes / 60))}${pad2(minutes % 60)}`;

// The flow an id names, without its counts, or null.
function flowById(data, id) {
  const match = /^flow-(.+)-(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})$/.exec(String(id || ''));
  if (!match) return null;
  const room = data.rooms.find((r) => r.reference === match[1]);
  const plan = room && FLOW_PLANS[room._id];
  const minutes = Number(match[5]) * 60 + Number(match[6]);
  if (!plan || !plan.starts.includes(minutes)) return null;
  return { room, plan, day: `${match[2]}-${match[3]}-${match[4]}`, minutes };
}

// Offer tickets the orders hold for a flow.
function soldFor(book, id) {
  let sold = 0;
  for (const order of book.orders) {
    if (['cancelled', 'refunded', 'failed'].includes(order.status)) continue;
    for (const line of order.lines || []) {
      if (line.slot === id && line.item_mode === 'ticket' && line.status !== 'cancelled') sold += Number(line.quantity) || 0;
    }
  }
  return sold;
}

function flowRecord(book, room, plan, day, minutes) {
  const id = flowId(room, day, minutes);
  const special = plan.special[minutes];
  const teams = special === 'teams';
  const flow = {
    _id: id, room: room._id, date: parisInstant(day, 0).toISOString(), starts_on: minutes,
    booking_groupby_method: teams ? 'teams' : 'players',
  };
  if (special === 'nocache') return flow;
  const maximum = teams ? Math.floor(plan.maximum / 5) : plan.maximum;
  const left = Math.max(0, maximum - (plan.taken[minutes] || 0) - soldFor(book, id));
  const closed = ['full', 'privatisation', 'closing', 'organization', 'resource'].includes(special);
  const remaining = special === 'full' ? 0 : left;
  flow.cache = {
    isAvailable: !closed && remaining > 0,
    failedReason: closed ? special : remaining > 0 ? null : 'full',
    slotRemainingPlayers: teams ? null : remaining,
    slotMaximumPlayers: teams ? null : maximum,
    slotRemainingTeams: teams ? remaining : null,
    slotMaximumTeams: teams ? maximum : null,
    players: (plan.taken[minutes] || 0) + 3,
    playersReady: plan.taken[minutes] || 0,
  };
  return flow;
}

// Fill rate of a flow (0 to 1) from its counts; 0 when it has none.
function fillRate(flow) {
  const cache = flow.cache || {};
  const max = Number(cache.slotMaximumPlayers ?? cache.slotMaximumTeams) || 0;
  const left = Number(cache.slotRemainingPlayers ?? cache.slotRemainingTeams) || 0;
  return max > 0 ? 1 - left / max : 0;
}

// The dynamic unit price of an offer on a flow: the default price, +10 % from half full, +20 %
// from three quarters full.
function dynamicUnit(offerProduct, flow) {
  const base = Number(offerProduct.default_price_amount_charged) || 0;
  const rate = flow ? fillRate(flow) : 0;
  return Math.round(base * (rate >= 0.75 ? 1.2 : rate >= 0.5 ? 1.1 : 1));
}

// The offer product a cart item or posted line names, or null.
function offerOf(catalog, item) {
  if (!item || typeof item !== 'object') return null;
  return catalog.products.find((p) => p._id === item.product && p.offer_room) || null;
}

// Prices an offer item like the product lines do, at the flow's dynamic price and the item's own
// quantity (its "players" counts the persons of the whole sale, not this line's tickets).
function priceOffer(book, P, item) {
  const product = offerOf(book.catalog, item);
  let flow = null;
  if (product.ticket_has_slot) {
    const named = flowById(book.catalog, item.slot);
    if (!named || named.room._id !== product.offer_room) return { error: 'Flux introuvable pour cette offre' };
    flow = flowRecord(book, named.room, named.plan, named.day, named.minutes);
  }
  const unit = dynamicUnit(product, flow);
  const { players, ...rest } = item; // eslint-disable-line no-unused-vars
  return P.priceProductLine(book.catalog, { ...rest, price: null }, { ids: book.ids, roomPrice: { _id: null, name: 'Offre', amount_charged: unit, customer_category: product.customer_category } });
}

module.exports = { FLOW_PLANS, flowRecord, offerOf, priceOffer, dynamicUnit };
