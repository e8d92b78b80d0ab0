'use strict';
// Pure pricing of order lines. Amounts are integer cents; prices include taxes.
// Nothing here trusts an amount sent by a client, except where the catalogue leaves
// the price free (a free-amount price of 0 on a dynamic-price product).

const { centsOfUnits } = require('../values');

const moneyFormat = new Intl.NumberFormat('fr-FR', { style: 'currency', currency: 'EUR' });

// French money text of an amount in cents: 1500 -> "15,00 €".
function formatMoney(cents) {
  return moneyFormat.format((Number(cents) || 0) / 100);
}

// Tax included in a price: amount × rate / (100 + rate), rounded to the cent.
function taxOf(amount, percent) {
  const rate = Number(percent) || 0;
  return Math.round((amount * rate) / (100 + rate));
}

// A client amount where the catalogue allows one: a non-negative whole number of cents.
function clientAmount(line) {
  for (const key of ['amount_charged', 'unit_amount_charged', 'amount']) {
    const v = Number(line[key]);
    if (line[key] !== undefined && line[key] !== null && Number.isFinite(v) && v >= 0) return Math.round(v);
  }
  return null;
}

// The catalogue product as an order line carries it.
function lineProduct(product) {
  const keep = ['_id', 'reference', 'name', 'pos_display_name', 'type', 'color', 'category', 'pos_is_printable',
    'is_shippable', 'display_price_name', 'generate_ticket', 'tax_percent', 'room', 'icon', 'gift_voucher_auto_generate'];
  const out = {};
  for (const k of keep) if (product[k] !== undefined) out[k] = product[k];
  return out;
}

// Chooses the price of a product line. Returns {price, unit} or {error}.
//   - a fixed-price product needs one of its prices ("price" id); the first one when none is named;
//   - a dynamic-price product takes the named price, or the one of the line's customer category,
//     or its first price; a free price (0 on a dynamic product) takes the client's amount.
function choosePrice(product, line, roomPrice) {
  const prices = product.prices || [];
  let price = null;
  if (line.price !== undefined && line.price !== null && line.price !== '') {
    const id = typeof line.price === 'object' ? line.price._id : line.price;
    price = prices.find((p) => p._id === id) || null;
    if (!price) return { error: 'Tarif inconnu pour ce produit' };
  } else if (line.customer_category) {
    price = prices.find((p) => p.customer_category === line.customer_category) || null;
  }
  if (!price && prices.length > 0) price = prices[0];
  if (!price && roomPrice) price = roomPrice; // an offer ticket priced by its room
  const free = product.use_dynamic_price === true && (!price || Number(price.amount_charged) === 0);
  if (free) {
    const amount = clientAmount(line);
    if (amount === null) return { error: 'Montant manquant pour ce tarif libre' };
    return { price: price || { _id: null, name: 'Montant libre', amount_charged: amount }, unit: amount, free: true };
  }
  if (!price) return { error: "Ce produit n'a pas de tarif" };
  return { price, unit: Number(price.amount_charged) || 0, free: false };
}

function positiveQuantity(value, fallback = 1) {
  if (value === undefined || value === null || value === '') return fallback;
  const n = Number(value);
  return Number.isInteger(n) && n > 0 ? n : null;
}

// Normalises attribute choices: a list of {attribute, value} (value an id or a text).
function normaliseAttributes(list) {
  if (!Array.isArray(list)) return [];
  return list.filter((e) => e && e.attribute).map((e) => ({ attribute: e.attribute, value: e.value }));
}

// Room attributes arrive as a list of {attribute, value} or as a map attribute -> value.
function normaliseRoomAttributes(value) {
  if (Array.isArray(value)) return normaliseAttributes(value);
  if (value && typeof value === 'object') {
    return Object.entries(value).filter(([, v]) => v !== null && v !== undefined && v !== '')
      .map(([attribute, v]) => ({ attribute, value: v }));
  }
  return [];
}

// Supplements of a product's attribute choices: one per chosen value with a price.
function supplementsOf(catalog, product, attributes) {
  const out = [];
  for (const choice of attributes) {
    const attribute = catalog.attributes.find((a) => a._id === choice.attribute);
    if (!attribute || (attribute.product && attribute.product !== product._id)) {
      return { error: 'Attribut inconnu pour ce produit' };
    }
    const value = catalog.attributeValues.find((v) => v._id === choice.value && v.attribute === attribute._id);
    if (value && Number(value.amount_charged) > 0) out.push({ attribute: attribute._id, value: value._id, amount: Number(value.amount_charged) });
  }
  return { supplements: out };
}

// Prices a product line and its attribute supplements. `ids` gives fresh ids and uuids.
// Returns {lines} (the master first, then one sub-line per supplement) or {error}.
function priceProductLine(catalog, input, { ids, roomPrice = null, packagePrice = null } = {}) {
  const product = catalog.products.find((p) => p._id === input.product);
  if (!product) return { error: 'Produit inconnu' };
  if (product.type === 'package') return { error: 'Une formule se vend par ses éléments' };
  const quantity = positiveQuantity(input.quantity);
  if (quantity === null) return { error: 'Quantité invalide' };
  const attributes = normaliseAttributes(input.product_attributes);
  const sup = supplementsOf(catalog, product, attributes);
  if (sup.error) return sup;

  let chosen;
  let takeIntoTotal = true;
  if (input.package) {
    // Inside a package: the package's price for this product, else included (shown at the
    // product's own price, not counted in the total).
    if (packagePrice) chosen = { price: { ...packagePrice, mode: 'sales' }, unit: Number(packagePrice.amount_charged) || 0 };
    else {
      const own = (product.prices || [])[0] || { _id: null, amount_charged: 0 };
      chosen = { price: own, unit: Number(own.amount_charged) || 0 };
      takeIntoTotal = false;
    }
  } else {
    chosen = choosePrice(product, input, roomPrice);
    if (chosen.error) return chosen;
  }

  const uuid = ids.uuid();
  const groupUuid = input.group_uuid || ids.uuid();
  const master = {
    _id: ids.id('line'),
    uuid,
    group_uuid: groupUuid,
    origin: 'main',
    product: lineProduct(product),
    product_type: product.type,
    quantity,
    price: { ...chosen.price, mode: chosen.price.mode || 'sales' },
    unit_amount_charged: chosen.unit,
    amount_charged: chosen.unit * quantity,
    take_into_total_amount: takeIntoTotal,
    tax_percent: Number(product.tax_percent) || 0,
    product_attributes: attributes,
    pos_picked_up_later: input.pos_picked_up_later === true,
    pos_is_printed: false,
    pos_waiting_preparation: false,
  };
  if (input.customer_category) master.customer_category = input.customer_category;
  if (input.package) {
    master.package = input.package;
    master.package_uuid = input.package_uuid || null;
    if (input.package_item) master.package_item = input.package_item;
  }
  for (const k of ['slot', 'item_mode']) if (input[k] !== undefined && input[k] !== null) master[k] = input[k];
  if (input.room) {
    const roomId = typeof input.room === 'object' ? input.room._id : input.room;
    const room = catalog.rooms.find((r) => r._id === roomId);
    master.room = room ? lineRoom(room) : { _id: roomId };
  }
  if (input.auto_amount !== undefined) master.auto_amount = input.auto_amount;

  const lines = [master];
  for (const s of sup.supplements) {
    lines.push({
      _id: ids.id('line'),
      uuid: ids.uuid(),
      group_uuid: groupUuid,
      origin: 'sub',
      origin_uuid: uuid,
      product: master.product,
      product_type: 'attributes',
      quantity,
      attribute: s.attribute,
      attribute_value: s.value,
      price: { _id: null, mode: 'additional', amount_charged: s.amount, attribute: s.attribute, attribute_value: s.value },
      unit_amount_charged: s.amount,
      amount_charged: s.amount * quantity,
      take_into_total_amount: takeIntoTotal,
      tax_percent: master.tax_percent,
      pos_picked_up_later: master.pos_picked_up_later,
      pos_is_printed: false,
      pos_waiting_preparation: false,
      ...(master.package ? { package: master.package, package_uuid: master.package_uuid } : {}),
    });
  }
  return { lines };
}

// Players of a slot request: [{customer_category, players}] from "players" ([{_id, value}])
// or "players_category" ([{customer_category, players}]); categories without players dropped.
// The players of a booking body: a list of {"_id", "value"}, the older "players_category", or a whole
// number, which books that many in the room's first category.
function playersOf(body, room = null) {
  const out = [];
  if (typeof body.players === 'number') {
    const first = room && (room.customer_categories_allowed || []).find(Boolean);
    if (!first) return null;
    out.push({ customer_category: first.customer_category, players: body.players });
  } else if (Array.isArray(body.players)) {
    for (const p of body.players) if (p && p._id) out.push({ customer_category: p._id, players: Number(p.value) });
  } else if (Array.isArray(body.players_category)) {
    for (const p of body.players_category) if (p && p.customer_category) out.push({ customer_category: p.customer_category, players: Number(p.players) });
  }
  if (out.some((p) => !Number.isInteger(p.players) || p.players < 0)) return null;
  return out.filter((p) => p.players > 0);
}

// A room's default players: each category's "default_players" above 0, in the room's order.
function defaultPlayersOf(room) {
  return (room.customer_categories_allowed || [])
    .filter((c) => c && Number(c.default_players) > 0)
    .map((c) => ({ customer_category: c.customer_category, players: Number(c.default_players) }));
}

// Prices the lines of one booking: one line per customer category, all in one group.
// In a package the package's price for the room goes on the first line (the others are 0).
// Returns {lines} or {error}.
function priceBookingLines(catalog, schedule, { room, slot, booking, players, roomAttributes, groupUuid, pkg, ids }) {
  const ticket = catalog.products.find((p) => p.type === 'ticket' && p.ticket_has_slot && p.room === room._id && !p.use_dynamic_price)
    || null;
  const product = ticket ? lineProduct(ticket) : { _id: room._id, name: room.name, pos_display_name: room.pos_display_name, type: 'room', pos_is_printable: false };
  const taxPercent = ticket ? Number(ticket.tax_percent) || 0 : schedule.configOf(room).tax_percent;
  const packagePrice = pkg ? (pkg.product.prices || []).find((p) => p.product === room._id) || null : null;
  const lines = [];
  for (const [i, p] of players.entries()) {
    let price;
    let unit;
    if (pkg) {
      price = packagePrice ? { ...packagePrice, customer_category: p.customer_category, mode: 'sales' } : { _id: null, amount_charged: 0, customer_category: p.customer_category, mode: 'sales' };
      unit = null;
    } else {
      const own = (ticket && (ticket.prices || []).find((q) => q.customer_category === p.customer_category)) || schedule.priceOf(room, p.customer_category);
      if (!own) return { error: "Cette catégorie de client n'est pas proposée pour cette salle" };
      price = { ...own, mode: 'sales' };
      unit = Number(own.amount_charged) || 0;
    }
    const amount = pkg ? (i === 0 && packagePrice ? Number(packagePrice.amount_charged) : 0) : unit * p.players;
    lines.push({
      _id: ids.id('line'),
      uuid: ids.uuid(),
      group_uuid: groupUuid,
      origin: 'main',
      product,
      product_type: 'ticket',
      quantity: p.players,
      customer_category: p.customer_category,
      price,
      unit_amount_charged: pkg ? Math.round(amount / p.players) : unit,
      amount_charged: amount,
      take_into_total_amount: true,
      tax_percent: taxPercent,
      room: lineRoom(room),
      slot: slot._id,
      slotData: { _id: slot._id, date: slot.date, starts_on: slot.starts_on, start: slot.start, end: slot.end },
      booking: bookingRef(booking),
      room_attributes: roomAttributes,
      customer_categories: players.map((q) => ({ customer_category: q.customer_category, players: q.players })),
      pos_picked_up_later: false,
      pos_is_printed: false,
      pos_waiting_preparation: false,
      ...(pkg ? { package: pkg.product._id, package_uuid: pkg.packageUuid, ...(pkg.item ? { package_item: pkg.item } : {}) } : {}),
    });
  }
  return { lines };
}

// The room as an order line carries it.
function lineRoom(room) {
  return { _id: room._id, reference: room.reference, name: room.name, pos_display_name: room.pos_display_name, color: room.color };
}

// What a booking line says of its booking.
function bookingRef(booking) {
  return {
    _id: booking._id,
    slot: booking.slot,
    start: booking.start,
    end: booking.end,
    room_players: booking.room_players,
    players_category: booking.players_category,
    room_attributes: booking.room_attributes,
    observations: booking.observations || '',
  };
}

// Amount of a discount ({percent_off} or {amount_off} in cents) on a base amount, as a
// negative number of cents never larger than the base.
function discountAmount(discount, base) {
  if (base <= 0) return 0;
  const percent = Number(discount.percent_off);
  if (discount.percent_off !== null && discount.percent_off !== undefined && percent > 0) {
    return -Math.min(base, Math.round((base * Math.min(percent, 100)) / 100));
  }
  const off = Number(discount.amount_off);
  return off > 0 ? -Math.min(base, Math.round(off)) : 0;
}

const isDiscountLine = (l) => Boolean(l.discount_line || l.discount_group_uuid || l.discount || l.coupon || l.gift_voucher);
const counts = (l) => l.take_into_total_amount !== false;

// Re-computes the amounts of discount, coupon and voucher lines from the lines they
// target, then the order's total and taxes. Line and group discounts come first, then
// order discounts and coupons, then gift vouchers, each on what is left after the
// previous ones. Changes the lines in place; returns {amount_charged, taxes}.
// The taxes one unit of a plain line carries, as the server sends them ("unit_taxes"); package and
// master-product lines carry none.
function unitTaxes(line) {
  if (line.is_package || line.is_master_product || line.tax_percent === undefined) return {};
  const amount = line.unit_amount_charged || 0;
  const rate = Number(line.tax_percent) || 0;
  return { unit_taxes: [{ amount, amount_tax: taxOf(amount, rate), tax_percent: rate }] };
}

function computeOrderAmounts(lines) {
  const goods = lines.filter((l) => !isDiscountLine(l) && counts(l));
  const net = new Map(goods.map((l) => [l, l.amount_charged])); // what each line still weighs
  const targeted = (d) => d.discount_line || d.discount_group_uuid;
  const ordered = [
    ...lines.filter((l) => isDiscountLine(l) && targeted(l)),
    ...lines.filter((l) => !targeted(l) && (l.discount || l.coupon)),
    ...lines.filter((l) => !targeted(l) && l.gift_voucher && !l.discount && !l.coupon),
  ];
  for (const d of ordered) {
    let targets = goods;
    if (d.discount_line) {
      const master = goods.find((l) => l._id === d.discount_line);
      targets = goods.filter((l) => l._id === d.discount_line || (master && l.origin === 'sub' && l.origin_uuid === master.uuid));
    } else if (d.discount_group_uuid) targets = goods.filter((l) => l.group_uuid === d.discount_group_uuid);
    const base = targets.reduce((s, l) => s + net.get(l), 0);
    const terms = d.gift_voucher ? { amount_off: d.gift_voucher.amount_reserved } : (d.discount || d.coupon || {});
    d.amount_charged = discountAmount(terms, base);
    d.unit_amount_charged = d.amount_charged;
    // Spread the discount over its targets in proportion to what they weigh (taxes follow).
    let left = d.amount_charged;
    const weighing = targets.filter((l) => net.get(l) > 0);
    weighing.forEach((l, i) => {
      const part = i === weighing.length - 1 ? left : Math.round((d.amount_charged * net.get(l)) / base);
      left -= part;
      net.set(l, net.get(l) + part);
    });
  }
  const total = lines.filter(counts).reduce((s, l) => s + l.amount_charged, 0);
  const byRate = new Map();
  for (const [l, amount] of net) {
    const rate = Number(l.tax_percent) || 0;
    byRate.set(rate, (byRate.get(rate) || 0) + amount);
  }
  const taxes = [...byRate.entries()].filter(([, amount]) => amount !== 0).sort((a, b) => a[0] - b[0])
    .map(([rate, amount]) => ({ tax_percent: rate, amount_tax: taxOf(amount, rate), amount_charged: amount }));
  return { amount_charged: total, taxes };
}

// Payment balance: captured credits minus captured debits (pending, failed and card
// imprints not yet captured do not count).
function paidAmount(payments) {
  let paid = 0;
  for (const p of payments) {
    // Captured money counts both ways; a charged (held) amount counts only as a credit.
    if (p.status === 'captured') paid += p.balance === 'debit' ? -p.amount : p.amount;
    else if (p.status === 'charged' && p.balance !== 'debit') paid += p.amount;
  }
  return paid;
}

// Parses a payment amount sent as a decimal text in currency units ("15.0", "15.05", 15)
// into cents; null when it is not a positive amount with at most two decimals.
const parsePaymentAmount = (value) => centsOfUnits(value, { exact: true, positive: true });

module.exports = {
  formatMoney,
  taxOf,
  lineProduct,
  choosePrice,
  priceProductLine,
  priceBookingLines,
  bookingRef,
  lineRoom,
  playersOf,
  defaultPlayersOf,
  normaliseAttributes,
  normaliseRoomAttributes,
  discountAmount,
  computeOrderAmounts,
  unitTaxes,
  isDiscountLine,
  paidAmount,
  parsePaymentAmount,
  positiveQuantity,
};
