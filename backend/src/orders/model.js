'use strict';
// The order model of the demo server: orders, their lines, bookings, payments, tickets
// and gift vouchers. It prices every line itself, keeps totals and statuses up to date,
// and after each change tells the devices through one hook (`change`), which compares
// the order before and after and sends the real-time pushes.
const crypto = require('node:crypto');
const P = require('./pricing');
const { Schedule } = require('./schedule');
const { parisDay, instantText } = require('./paris-time');
const { usesLeft, isPast } = require('./uses');
const offers = require('../offers/model');
const clock = require('../clock');

const KEPT_STATUSES = ['pending', 'on-hold', 'completed'];

// A refusal of the model: its text goes to the client as {"success": false, "error"};
// `forbidden` marks a refusal for want of a right (answered 403).
class ModelError extends Error {
  constructor(message, forbidden = false) {
    super(message);
    this.forbidden = forbidden;
  }
}
const fail = (message, forbidden = false) => { throw new ModelError(message, forbidden); };

// A payment's "charged_on" as kept and answered: an ISO text (the till sends its wall-clock time);
// undefined when the body gives none, refused when it gives one that is no date-time.
function chargedOnOf(body) {
  if (body.charged_on === undefined || body.charged_on === null || body.charged_on === '') return undefined;
  const text = instantText(body.charged_on);
  if (text === null) fail('Date de paiement invalide');
  return text;
}

class OrderBook {
  // catalog: the state's data (products, rooms, attributes, devices, coupons, ...).
  // notify(event, data, room): sends and journals one push (room null = every device).
  constructor(catalog, { now = () => clock.now(), notify = () => {} } = {}) {
    this.catalog = catalog;
    this.schedule = new Schedule(catalog);
    this.now = now;
    this.notify = notify;
    this.orders = [];
    this.bookings = [];
    this.payments = [];
    this.tickets = [];
    this.closings = []; // closed or privatised slots of rooms; they belong to no order
    this.giftVouchers = (catalog.giftVouchers || []).map((v) => ({ ...v }));
    this.customers = (catalog.customers || []).map((c) => ({ ...c }));
    this.loyaltyCards = (catalog.loyaltyCards || []).map((c) => ({ ...c }));
    this.counter = 0;
    this.reference = 1000;
    this.transactions = new Map(); // terminal transaction id -> payment id
  }

  // ---- ids ----
  id(prefix) {
    this.counter += 1;
    return `${prefix}_${this.counter.toString(36).padStart(4, '0')}${crypto.randomBytes(3).toString('hex')}`;
  }

  uuid() {
    return crypto.randomUUID();
  }

  get ids() {
    return { id: (p) => this.id(p), uuid: () => this.uuid() };
  }

  // ---- look-ups ----
  order(id) {
    return this.orders.find((o) => o._id === String(id)) || null;
  }

  mustOrder(id) {
    return this.order(id) || fail('Commande introuvable');
  }

  paymentsOf(order) {
    return this.payments.filter((p) => p.order === order._id);
  }

  bookingsOf(order) {
    return this.bookings.filter((b) => b.order === order._id && b.status !== 'cancelled');
  }

  linkedOrders(order) {
    const mainId = order.origin === 'sub' ? order.origin_order : order._id;
    return this.orders.filter((o) => o._id !== order._id && (o._id === mainId || o.origin_order === mainId));
  }

  deviceWith(flag) {
    return this.catalog.devices.find((d) => d[flag] === true) || null;
  }

  // ---- the one change hook ----
  // Runs `fn` on an order, recomputes it, then compares before and after and sends the
  // pushes that the difference calls for; `fn` may ask for the pushes that print lines (context).
  change(orderId, fn) {
    if (orderId === null) return this.changeWithoutOrder(fn);
    const order = this.mustOrder(orderId);
    if (order.status === 'cancelled') fail('Cette commande est annulée');
    const before = this.fingerprint(order);
    // printOnAdd: the device the added lines' push asks to print them (null: none);
    // printGroupUuids: the groups the print-lines push asks the preparation device to print.
    const context = { printOnAdd: null, printGroupUuids: null, bookingIds: new Set() };
    const result = fn(order, context);
    this.recompute(order);
    order.updated_on = this.now().toISOString();
    this.announce(order, before, this.fingerprint(order), context);
    return result;
  }

  fingerprint(order) {
    return {
      status: order.status,
      lines: new Map(order.lines.map((l) => [l._id, JSON.stringify(l)])),
      groups: new Set(order.lines.map((l) => l.group_uuid).filter(Boolean)),
      bookings: new Map(this.bookings.filter((b) => b.order === order._id).map((b) => [b._id, JSON.stringify(b)])),
    };
  }

  announce(order, before, after, context) {
    const orderId = order._id;
    const newLines = order.lines.filter((l) => !before.lines.has(l._id) && !P.isDiscountLine(l));
    const linesChanged = before.lines.size !== after.lines.size
      || [...after.lines].some(([id, text]) => before.lines.get(id) !== text);
    if (newLines.length > 0) {
      const groupUuids = [...new Set(newLines.map((l) => l.group_uuid).filter(Boolean))];
      this.notify('order:add-lines', { orderId, serial_number: context.printOnAdd, groupUuids }, null);
      if (before.lines.size === 0) {
        const central = this.deviceWith('pos_central_printer');
        if (central) this.notify(`${central.reference}:order:first-add-lines`, { orderId }, central.reference);
      }
    }
    if (linesChanged) this.notify('order:lines:updated', { orderId }, null);
    // Every change may move the totals or the status: always say so.
    this.notify('order:status:updated', { orderId, status: order.status }, null);
    const bookingIds = new Set(context.bookingIds);
    for (const [id, text] of after.bookings) if (before.bookings.get(id) !== text) bookingIds.add(id);
    for (const id of before.bookings.keys()) if (!after.bookings.has(id)) bookingIds.add(id);
    for (const bookingId of bookingIds) this.notify('booking:updated', { bookingId, orderId }, null);
    if (context.printGroupUuids && context.printGroupUuids.length > 0) {
      const prep = this.deviceWith('pos_preparation_device');
      if (prep) this.notify(`${prep.reference}:print-lines`, { orderId, groupUuids: context.printGroupUuids }, prep.reference);
    }
  }

  // Totals, taxes, payments, status, issued tickets and vouchers of an order.
  recompute(order) {
    const { amount_charged, taxes } = P.computeOrderAmounts(order.lines);
    order.amount_charged = amount_charged;
    order.amount_charged_formatted = P.formatMoney(amount_charged);
    order.taxes = taxes;
    const paid = P.paidAmount(this.paymentsOf(order));
    const left = amount_charged - paid;
    order.alreadyPaid = paid;
    order.leftToPay = left;
    order.missingPayment = Math.max(0, left);
    order.missingPaymentFormatted = P.formatMoney(Math.max(0, left));
    order.room_players = this.bookingsOf(order).reduce((s, b) => s + b.room_players, 0);
    order.has_comment = Boolean(order.observations || order.public_observations || order.pos_observations);
    const goods = order.lines.filter((l) => !P.isDiscountLine(l));
    if (!['cancelled', 'refunded', 'failed'].includes(order.status)) {
      const settled = goods.length > 0 && left <= 0 && (paid > 0 || amount_charged === 0);
      if (settled) order.status = 'completed';
      else if (order.status === 'completed') order.status = 'pending';
    }
    for (const line of goods) this.syncIssued(order, line);
    for (const line of order.lines) line.is_paid = order.status === 'completed';
  }

  // Keeps one ticket per unit of a ticket line and one gift voucher per unit of a
  // gift-voucher line, each recorded with its event.
  syncIssued(order, line) {
    const kind = line.product_type === 'ticket' ? 'ticket' : line.product_type === 'gift-voucher' ? 'giftVoucher' : null;
    if (!kind) return;
    // A gift-voucher product that does not make its vouchers is linked to an existing one instead.
    if (kind === 'giftVoucher' && !(line.product && line.product.gift_voucher_auto_generate === true)) return;
    const list = kind === 'ticket' ? this.tickets : this.giftVouchers;
    const held = list.filter((t) => t.order === order._id && t.line === line._id && t.status !== 'cancelled');
    const at = this.now().toISOString();
    for (let i = held.length; i < line.quantity; i++) {
      const record = kind === 'ticket'
        ? {
          _id: this.id('tkt'), reference: `T${crypto.randomBytes(4).toString('hex').toUpperCase()}`, order: order._id, line: line._id,
          product: line.product._id, customer_category: line.customer_category || null, booking: line.booking ? line.booking._id : null,
          status: 'valid', times_redeemed: 0, max_redemptions: 1, last_event_ticket_redeemed: null, last_redeemed: null, events: [], created_on: at,
          // A session's ticket is valid for its slot; a plain entry has no dates until staff set them.
          start: line.booking ? line.booking.start || null : null, end: line.booking ? line.booking.end || null : null,
          amount_charged: line.unit_amount_charged ?? 0, room_players: line.booking ? line.booking.room_players || 0 : 0,
        }
        : {
          _id: this.id('gv'), reference: `GV-${crypto.randomBytes(4).toString('hex').toUpperCase()}`, name: line.product.name, order: order._id,
          line: line._id, amount_off: line.unit_amount_charged, balance: line.unit_amount_charged, valid: true, expires_on: null,
          customer: order.customer ? order.customer._id : null, status: 'valid', created_on: at,
        };
      list.push(record);
      order.events.push({
        line: line._id, type: kind, event: `${kind}_add`, event_result_id: record._id,
        ...(kind === 'giftVoucher' ? { event_result_data: { _id: record._id, reference: record.reference, amount_off: record.amount_off } } : {}),
        date: at,
      });
    }
    for (const record of held.slice(line.quantity)) this.cancelIssued(order, kind, record);
  }

  cancelIssued(order, kind, record) {
    record.status = 'cancelled';
    if (kind === 'giftVoucher') record.valid = false;
    order.events.push({
      line: record.line, type: kind, event: `${kind}_remove`, event_result_id: record._id,
      ...(kind === 'giftVoucher' ? { event_result_data: { _id: record._id, reference: record.reference, amount_off: record.amount_off } } : {}),
      date: this.now().toISOString(),
    });
  }

  // ---- orders ----
  createOrder({ serial = null, account = null, status = 'pending', source = 'manual', customer = null, origin = 'main', originOrder = null } = {}) {
    const at = this.now().toISOString();
    this.reference += 1;
    const order = {
      _id: this.id('ord'),
      uuid: this.uuid(),
      reference: `C${this.reference}`,
      status,
      locked: false,
      source,
      created_on: at,
      updated_on: at,
      play_date: at,
      customer,
      loyalty_card: null,
      resources_used: [],
      seats: null,
      observations: '',
      public_observations: '',
      pos_observations: '',
      has_comment: false,
      origin,
      origin_order: originOrder,
      pos_serial_number: serial,
      created_by: account,
      events: [],
      lines: [],
    };
    this.orders.push(order);
    this.change(order._id, () => {});
    return order;
  }

  createSubOrder(mainId, { serial, account, status = 'on-hold' }) {
    const main = this.mustOrder(mainId);
    if (main.origin === 'sub') fail("Une sous-commande ne peut pas avoir de sous-commande");
    const sub = this.createOrder({ serial, account, status, customer: main.customer, origin: 'sub', originOrder: main._id });
    this.change(main._id, () => {});
    return sub;
  }

  assertEditable(order) {
    if (order.locked) fail('Cette commande est verrouillée');
    if (['refunded', 'failed', 'locked'].includes(order.status)) fail('Cette commande ne peut plus être modifiée');
  }

  // Lines posted by the app (product lines, offer tickets, package items). All or nothing.
  // `notify` (a post's "notify" true): the preparation device (else the device that adds them) is
  // asked to print them with the push of the added lines, and they count as printed. A till posts its
  // lines with "notify" false and sends them to preparation itself (print-to-device): a line is asked
  // for once.
  addLines(orderId, inputs, { serial = null, notify = false } = {}) {
    if (!Array.isArray(inputs) || inputs.length === 0) fail('Aucune ligne à ajouter');
    return this.change(orderId, (order, context) => {
      this.assertEditable(order);
      const priced = [];
      for (const input of inputs) {
        if (!input || typeof input !== 'object') fail('Ligne invalide');
        if (input.order && String(input.order) !== order._id) fail("Une ligne appartient à une autre commande");
        let packagePrice = null;
        if (input.package) {
          const pkg = this.catalog.products.find((p) => p._id === input.package && p.type === 'package');
          if (!pkg) fail('Formule inconnue');
          packagePrice = (pkg.prices || []).find((p) => p.product === input.product) || null;
        }
        let roomPrice = null;
        if (input.room && input.customer_category) {
          const room = this.schedule.room(typeof input.room === 'object' ? input.room._id : input.room);
          if (room) roomPrice = this.schedule.priceOf(room, input.customer_category);
        }
        const input2 = input.item_mode === 'ticket' && input.players !== undefined ? { ...input, quantity: input.players } : input;
        const result = offers.offerOf(this.catalog, input) ? offers.priceOffer(this, P, input) : P.priceProductLine(this.catalog, input2, { ids: this.ids, roomPrice, packagePrice });
        if (result.error) fail(result.error);
        priced.push(...result.lines);
      }
      order.lines.push(...priced);
      if (order.status === 'completed') order.status = 'pending';
      if (notify) {
        const prep = this.deviceWith('pos_preparation_device');
        context.printOnAdd = prep ? prep.reference : serial;
        if (context.printOnAdd) this.markPrinted(priced);
      }
      return priced;
    });
  }

  // A slot of a room becomes a booking with one line per customer category.
  saveBooking(body, { bookingId = null } = {}) {
    const existing = bookingId ? this.bookings.find((b) => b._id === bookingId && b.status !== 'cancelled') : null;
    if (bookingId && !existing) fail('Réservation introuvable');
    const orderId = existing ? existing.order : body.order;
    if (!orderId) fail('Commande manquante pour cette réservation');
    const slotId = body.slot || (existing && existing.slot);
    const slot = this.schedule.slotById(slotId);
    if (!slot) fail('Créneau introuvable');
    const room = this.schedule.room(slot.room);
    if (body.room && body.room !== room._id) fail("Ce créneau n'appartient pas à cette salle");
    const players = body.players !== undefined || body.players_category !== undefined ? P.playersOf(body, room) : existing ? existing.players_category_counts : P.defaultPlayersOf(room);
    if (players === null) fail('Nombre de joueurs invalide');
    const total = players.reduce((s, p) => s + p.players, 0);
    if (total < (room.minimum_players || 1) || total > (room.maximum_players || Infinity)) {
      fail(`Cette salle accepte de ${room.minimum_players} à ${room.maximum_players} joueurs`);
    }
    for (const p of players) {
      const allowed = (room.customer_categories_allowed || []).find((c) => c.customer_category === p.customer_category);
      if (!allowed) fail("Cette catégorie de client n'est pas proposée pour cette salle");
      if (allowed.maximum_players && p.players > allowed.maximum_players) fail('Trop de joueurs pour cette catégorie');
    }
    const others = this.bookings.filter((b) => b.slot === slot._id && b.status !== 'cancelled' && (!existing || b._id !== existing._id));
    // A shared slot (laser) takes teams up to the room's players; any other slot one booking.
    if (room.shared_slots) {
      if (others.reduce((s, b) => s + b.room_players, 0) + total > (room.maximum_players || Infinity)) fail('Plus assez de places sur ce créneau');
    } else if (others.length) fail('Ce créneau est déjà réservé');
    if (this.catalog.closedSlots && this.catalog.closedSlots.includes(slot._id)) fail('Ce créneau est fermé');
    if (this.closingOver(room._id, slot.start, slot.end)) fail('Ce créneau est fermé');
    let pkg = null;
    const packageId = body.package || (existing && existing.package);
    if (packageId) {
      const product = this.catalog.products.find((p) => p._id === packageId && p.type === 'package');
      if (!product) fail('Formule inconnue');
      pkg = { product, packageUuid: body.package_uuid || (existing && existing.package_uuid) || null, item: body.package_item || null };
    }
    const roomAttributes = body.room_attributes !== undefined ? P.normaliseRoomAttributes(body.room_attributes) : existing ? existing.room_attributes : [];

    return this.change(orderId, (order, context) => {
      this.assertEditable(order);
      // Priced on a copy: a refusal leaves the booking as it was.
      const booking = { ...(existing || { _id: this.id('bkg'), created_on: this.now().toISOString(), observations: '', teams: 1, status: 'validated' }) };
      Object.assign(booking, {
        order: order._id,
        room: room._id,
        premise: room.premise,
        slot: slot._id,
        start: slot.start,
        end: slot.end,
        room_players: total,
        players_category: players.flatMap((p) => Array(p.players).fill(p.customer_category)),
        players_category_counts: players,
        customer_categories: players.map((p) => ({ customer_category: p.customer_category, players: p.players })),
        room_attributes: roomAttributes,
        package: pkg ? pkg.product._id : null,
        package_uuid: pkg ? pkg.packageUuid : null,
        group_uuid: (existing && existing.group_uuid) || body.group_uuid || this.uuid(),
      });
      const groupUuid = booking.group_uuid;
      const priced = P.priceBookingLines(this.catalog, this.schedule, { room, slot, booking, players, roomAttributes, groupUuid, pkg, ids: this.ids });
      if (priced.error) fail(priced.error);
      if (existing) {
        // Keep the ids of the lines of categories still there, so tickets follow them.
        const old = order.lines.filter((l) => l.booking && l.booking._id === booking._id);
        for (const line of priced.lines) {
          const same = old.find((l) => l.customer_category === line.customer_category);
          if (same) { line._id = same._id; line.uuid = same.uuid; line.pos_is_printed = same.pos_is_printed; line.pos_waiting_preparation = same.pos_waiting_preparation; }
        }
        const at = order.lines.indexOf(old[0]);
        order.lines = order.lines.filter((l) => !old.includes(l));
        order.lines.splice(at < 0 ? order.lines.length : at, 0, ...priced.lines);
        this.cancelTicketsOfRemoved(order);
        Object.assign(existing, booking);
      } else {
        this.bookings.push(booking);
        order.lines.push(...priced.lines);
      }
      if (order.play_date === order.created_on || !order.play_date || slot.start < order.play_date) order.play_date = slot.start;
      if (order.status === 'completed') order.status = 'pending';
      context.bookingIds.add(booking._id);
      return existing || booking;
    });
  }

  cancelTicketsOfRemoved(order) {
    const ids = new Set(order.lines.map((l) => l._id));
    for (const [kind, list] of [['ticket', this.tickets], ['giftVoucher', this.giftVouchers]]) {
      for (const t of list) if (t.order === order._id && t.line && !ids.has(t.line) && t.status !== 'cancelled') this.cancelIssued(order, kind, t);
    }
  }

  // "update" (new quantity, price, attributes, pick-up flag), "add" (added quantity) or "remove".
  updateLine(orderId, body, { can = () => true } = {}) {
    return this.change(orderId, (order, context) => {
      this.assertEditable(order);
      const line = order.lines.find((l) => l._id === body.line_id);
      if (!line) fail('Ligne introuvable');
      const mode = body.update_line_mode || 'update';
      const master = line.origin === 'sub' ? order.lines.find((l) => l.uuid === line.origin_uuid) || line : line;
      if (mode === 'remove') {
        if (P.isDiscountLine(line) && !can('removeDiscount')) fail("Vous n'avez pas les droits pour cette action", true);
        let removed;
        if (line.booking) {
          if (!can('removeBooking') && (order.alreadyPaid || 0) > 0) fail("Vous n'avez pas les droits pour retirer une réservation d'une commande payée", true);
          removed = order.lines.filter((l) => l.booking && l.booking._id === line.booking._id);
          const booking = this.bookings.find((b) => b._id === line.booking._id);
          if (booking) { booking.status = 'cancelled'; context.bookingIds.add(booking._id); }
        } else {
          removed = order.lines.filter((l) => l === master || (l.origin_uuid && l.origin_uuid === master.uuid));
        }
        const gone = new Set(removed.map((l) => l._id));
        if (!line.booking && P.isDiscountLine(line)) gone.add(line._id);
        order.lines = order.lines.filter((l) => !gone.has(l._id));
        // Discounts of what went away go with it.
        const goods = order.lines.filter((l) => !P.isDiscountLine(l));
        order.lines = order.lines.filter((l) => {
          if (l.discount_line) return goods.some((g) => g._id === l.discount_line);
          if (l.discount_group_uuid) return goods.some((g) => g.group_uuid === l.discount_group_uuid);
          return true;
        });
        for (const l of removed) gone.add(l._id);
        this.releaseVouchersOfRemoved(order);
        this.cancelTicketsOfRemoved(order);
        return { removed: [...gone] };
      }
      if (mode !== 'update' && mode !== 'add') fail(`Mode de modification inconnu: ${mode}`);
      if (P.isDiscountLine(master)) fail("Une remise ne se modifie pas, elle se supprime");
      let quantity = master.quantity;
      if (body.quantity !== undefined) {
        const q = Number(body.quantity);
        if (!Number.isInteger(q) || (mode === 'add' ? q === 0 : q <= 0)) fail('Quantité invalide');
        quantity = mode === 'add' ? master.quantity + q : q;
        if (quantity <= 0) fail('Quantité invalide');
      }
      if (master.booking) {
        if (quantity !== master.quantity) fail('Les joueurs d\'une réservation se changent par la réservation');
        return { line: master };
      }
      const catalogProduct = this.catalog.products.find((p) => p._id === master.product._id);
      if (mode === 'add' && catalogProduct && catalogProduct.default_quantity_per_line_mode === 'single' && !master.package) {
        // A product sold one line at a time: the added units make a line of their own.
        const result = P.priceProductLine(this.catalog, {
          product: master.product._id, price: body.price ?? (master.price && master.price._id), quantity: quantity - master.quantity,
          product_attributes: master.product_attributes, pos_picked_up_later: master.pos_picked_up_later,
        }, { ids: this.ids });
        if (result.error) fail(result.error);
        order.lines.push(...result.lines);
        if (order.status === 'completed') order.status = 'pending';
        return { line: result.lines[0] };
      }
      const input = {
        // Inside a package another entry of the same item may replace the product.
        product: master.package && typeof body.product === 'string' && body.product ? body.product : master.product._id,
        quantity,
        price: body.price !== undefined ? body.price : master.price && master.price._id,
        product_attributes: body.product_attributes !== undefined ? body.product_attributes : master.product_attributes,
        pos_picked_up_later: body.pos_picked_up_later !== undefined ? body.pos_picked_up_later === true : master.pos_picked_up_later,
        group_uuid: master.group_uuid,
        customer_category: master.customer_category,
        package: master.package,
        package_uuid: master.package_uuid,
        package_item: master.package_item,
        room: master.room,
        slot: master.slot,
        item_mode: master.item_mode,
        amount_charged: body.amount_charged !== undefined ? body.amount_charged : master.unit_amount_charged,
      };
      if (!master.price || !master.price._id) delete input.price;
      let packagePrice = null;
      if (master.package) {
        const pkg = this.catalog.products.find((p) => p._id === master.package);
        packagePrice = pkg ? (pkg.prices || []).find((p) => p.product === input.product) || null : null;
      }
      const lineRoom = master.room ? this.schedule.room(master.room._id) : null;
      const roomPrice = lineRoom && master.customer_category ? this.schedule.priceOf(lineRoom, master.customer_category) : null;
      const result = P.priceProductLine(this.catalog, input, { ids: this.ids, roomPrice, packagePrice });
      if (result.error) fail(result.error);
      const [newMaster, ...subs] = result.lines;
      Object.assign(newMaster, { _id: master._id, uuid: master.uuid, pos_is_printed: master.pos_is_printed, pos_waiting_preparation: master.pos_waiting_preparation });
      for (const s of subs) s.origin_uuid = master.uuid;
      const oldSubs = order.lines.filter((l) => l.origin_uuid === master.uuid);
      const at = order.lines.indexOf(master);
      order.lines = order.lines.filter((l) => l !== master && !oldSubs.includes(l));
      order.lines.splice(at, 0, newMaster, ...subs);
      if (quantity > master.quantity && order.status === 'completed') order.status = 'pending';
      return { line: newMaster };
    });
  }

  releaseVouchersOfRemoved(order) {
    for (const v of this.giftVouchers) {
      for (const use of v.uses || []) {
        if (use.order === order._id && !order.lines.some((l) => l._id === use.line)) {
          v.balance += use.amount;
          use.released = true;
        }
      }
      if (v.uses) v.uses = v.uses.filter((u) => !u.released);
    }
  }

  // A discount ({name, mode, percent_off | amount_off}) on a line, a group or the whole order.
  addDiscount(orderId, body) {
    const percent = Number(body.percent_off);
    const amount = Number(body.amount_off);
    const hasPercent = body.percent_off !== undefined && body.percent_off !== null && body.percent_off !== '';
    if (hasPercent ? !(percent > 0 && percent <= 100) : !(amount > 0)) fail('Montant de la remise manquant ou invalide');
    return this.change(orderId, (order) => {
      this.assertEditable(order);
      if (body.discount_line && !order.lines.some((l) => l._id === body.discount_line && !P.isDiscountLine(l))) fail('Ligne introuvable');
      if (body.discount_group_uuid && !order.lines.some((l) => l.group_uuid === body.discount_group_uuid && !P.isDiscountLine(l))) fail('Groupe de lignes introuvable');
      const discount = {
        name: typeof body.name === 'string' && body.name ? body.name : 'Remise',
        mode: body.mode || 'charged',
        percent_off: hasPercent ? percent : null,
        amount_off: hasPercent ? null : Math.round(amount),
      };
      const line = {
        _id: this.id('line'),
        uuid: this.uuid(),
        origin: 'main',
        product_type: 'discount',
        quantity: 1,
        discount,
        text: discount.name,
        amount_charged: 0,
        unit_amount_charged: 0,
        take_into_total_amount: true,
        ...(body.discount_line ? { discount_line: body.discount_line } : {}),
        ...(body.discount_group_uuid ? { discount_group_uuid: body.discount_group_uuid } : {}),
      };
      order.lines.push(line);
      return line;
    });
  }

  // A coupon of the catalogue or a gift voucher, by its reference.
  addVoucher(orderId, reference) {
    const ref = String(reference || '').trim();
    if (!ref) fail('Référence du bon manquante');
    return this.change(orderId, (order) => {
      this.assertEditable(order);
      const coupon = this.catalog.coupons.find((c) => String(c.reference).toUpperCase() === ref.toUpperCase());
      const voucher = this.giftVouchers.find((v) => String(v.reference).toUpperCase() === ref.toUpperCase());
      if (coupon) {
        // Uses allowed as the scan dialogs count them; a coupon past its end is refused.
        if (coupon.valid === false || !usesLeft(coupon, { unlimitedZero: false })) fail("Ce bon n'est plus valable");
        if (isPast(coupon.end, this.now())) fail('Ce bon a expiré');
        if (order.lines.some((l) => l.coupon && l.coupon._id === coupon._id)) fail('Ce bon est déjà appliqué à cette commande');
        coupon.times_redeemed = (coupon.times_redeemed || 0) + 1;
        const line = {
          _id: this.id('line'), uuid: this.uuid(), origin: 'main', product_type: 'coupon', quantity: 1, text: coupon.name,
          coupon: { _id: coupon._id, reference: coupon.reference, name: coupon.name, percent_off: coupon.percent_off, amount_off: coupon.amount_off },
          amount_charged: 0, unit_amount_charged: 0, take_into_total_amount: true,
        };
        order.lines.push(line);
        return { line };
      }
      if (!voucher) fail('Bon inconnu');
      const issuedBy = voucher.order ? this.order(voucher.order) : null;
      if (voucher.valid === false || voucher.status === 'cancelled' || (issuedBy && issuedBy.status !== 'completed')) fail("Ce bon cadeau n'est pas valable");
      if (!(voucher.balance > 0)) fail('Ce bon cadeau est épuisé');
      if (!usesLeft(voucher, { unlimitedZero: true })) fail('Ce bon cadeau a déjà été utilisé');
      if (isPast(voucher.end, this.now())) fail('Ce bon cadeau a expiré');
      if (voucher.order === order._id) fail('Un bon cadeau ne paie pas la commande qui le vend');
      const due = order.leftToPay;
      if (!(due > 0)) fail('Il ne reste rien à payer sur cette commande');
      const amount = Math.min(voucher.balance, due);
      const line = {
        _id: this.id('line'), uuid: this.uuid(), origin: 'main', product_type: 'gift-voucher-use', quantity: 1, text: voucher.name,
        gift_voucher: { _id: voucher._id, reference: voucher.reference, name: voucher.name, amount_off: amount, amount_reserved: amount },
        amount_charged: 0, unit_amount_charged: 0, take_into_total_amount: true,
      };
      voucher.balance -= amount;
      voucher.times_redeemed = (Number(voucher.times_redeemed) || 0) + 1;
      voucher.uses = [...(voucher.uses || []), { order: order._id, line: line._id, amount }];
      order.lines.push(line);
      return { line };
    });
  }

  // ---- estimates ----
  // Prices cart items without recording anything: product items, offer tickets,
  // package items and slot items. Returns {amount_charged, lines}; refuses like the posts.
  estimate(items) {
    if (!Array.isArray(items)) fail('"cart_items" attendu');
    const lines = [];
    for (const item of items) {
      if (!item || typeof item !== 'object') fail('Élément invalide');
      if (item.package) { const refused = require('./packages').packageItemError(this.catalog.products, item); if (refused) fail(refused); }
      let priced;
      if (item.slot && !item.product) {
        const slot = this.schedule.slotById(item.slot);
        if (!slot) fail('Créneau introuvable');
        const room = this.schedule.room(slot.room);
        const players = P.playersOf(item.players_category || item.players ? item : { players_category: [] });
        if (!players || players.length === 0) fail('Nombre de joueurs invalide');
        const pkgProduct = item.package ? this.catalog.products.find((p) => p._id === item.package) : null;
        const booking = { _id: null, slot: slot._id, start: slot.start, end: slot.end, room_players: players.reduce((s, p) => s + p.players, 0), players_category: [], room_attributes: P.normaliseRoomAttributes(item.room_attributes) };
        priced = P.priceBookingLines(this.catalog, this.schedule, { room, slot, booking, players, roomAttributes: booking.room_attributes, groupUuid: null, pkg: pkgProduct ? { product: pkgProduct, packageUuid: null } : null, ids: this.ids });
      } else {
        let packagePrice = null;
        if (item.package) {
          const pkg = this.catalog.products.find((p) => p._id === item.package && p.type === 'package');
          if (!pkg) fail('Formule inconnue');
          packagePrice = (pkg.prices || []).find((p) => p.product === item.product) || null;
        }
        const roomId = item.room && (typeof item.room === 'object' ? item.room._id : item.room);
        const room = roomId ? this.schedule.room(roomId) : null;
        const roomPrice = room && item.customer_category ? this.schedule.priceOf(room, item.customer_category) : null;
        const input = item.item_mode === 'ticket' && item.players !== undefined ? { ...item, quantity: item.players } : item;
        priced = offers.offerOf(this.catalog, item) ? offers.priceOffer(this, P, item) : P.priceProductLine(this.catalog, input, { ids: this.ids, roomPrice, packagePrice });
      }
      if (priced.error) fail(priced.error);
      const counted = priced.lines.filter((l) => l.take_into_total_amount !== false);
      const amount = counted.reduce((s, l) => s + l.amount_charged, 0);
      const first = priced.lines[0];
      lines.push({
        product: item.product || (first.product && first.product._id) || null,
        ...(item.slot ? { slot: item.slot } : {}),
        ...(item.customer_category ? { customer_category: item.customer_category } : {}),
        quantity: first.quantity,
        amount_charged: amount,
        amount_charged_formatted: P.formatMoney(amount),
        unit_amount_charged: first.quantity ? amount / first.quantity : amount,
        lines: priced.lines.map((l) => ({ product: l.product._id, customer_category: l.customer_category, quantity: l.quantity, amount_charged: l.amount_charged, price: l.price })),
      });
    }
    const amount = lines.reduce((s, l) => s + l.amount_charged, 0);
    return { amount_charged: amount, amount_charged_formatted: P.formatMoney(amount), lines };
  }

  // ---- payments ----
  addPayment(orderId, body, { serial = null, account = null } = {}) {
    const amount = P.parsePaymentAmount(body.amount);
    if (amount === null) fail('Montant du paiement invalide');
    const mode = this.catalog.paymentModes.find((m) => m.reference === body.mode && m.enabled !== false);
    if (!mode) fail('Mode de paiement inconnu');
    const status = body.status || 'captured';
    if (!['captured', 'pending', 'failed', 'charged'].includes(status)) fail(`Statut de paiement inconnu: ${status}`);
    const balance = body.balance === 'debit' ? 'debit' : 'credit';
    if (balance === 'debit') require('./debits').checkDebit(this, this.mustOrder(orderId), body, amount, fail);
    const transaction = transactionOf(body.metadata);
    if (transaction && this.transactions.has(transaction)) {
      // The terminal told us twice about one transaction: it is recorded once.
      return { payment: this.payments.find((p) => p._id === this.transactions.get(transaction)), duplicate: true };
    }
    require('./paid-lines').checkPaidLines(this, this.mustOrder(orderId), body.origin_paid_lines, fail);
    const chargedOn = chargedOnOf(body);
    return this.change(orderId, (order) => {
      if (order.locked) fail('Cette commande est verrouillée');
      const at = this.now().toISOString();
      const payment = {
        ...pick(body, ['on_site', 'is_cashback', 'provider', 'is_cardprint', 'mode_reference', 'origin_paid_lines', 'origin_payment', 'expires_time', 'metadata']),
        _id: this.id('pay'),
        order: order._id,
        mode: mode.reference,
        mode_name: mode.name,
        amount,
        amount_formatted: P.formatMoney(amount),
        status,
        balance,
        locked: false,
        is_sharepay: body.is_sharepay === true,
        date: typeof body.date === 'string' && body.date ? body.date : at,
        created_on: at,
        pos_serial_number: body.pos_serial_number || serial,
        created_by: account,
        transaction_id: transaction || null,
      };
      if (chargedOn !== undefined) payment.charged_on = chargedOn;
      this.payments.push(payment);
      if (transaction && status === 'captured') this.transactions.set(transaction, payment._id);
      return { payment };
    });
  }

  updatePayment(orderId, paymentId, body) {
    const order = this.order(orderId);
    const payment = order ? this.payments.find((p) => p._id === paymentId && p.order === order._id) : null;
    if (!payment) fail('404');
    const transaction = transactionOf(body.metadata);
    if (transaction && this.transactions.has(transaction) && this.transactions.get(transaction) !== payment._id) {
      fail('Cette transaction est déjà enregistrée sur un autre paiement');
    }
    if (transaction && payment.transaction_id === transaction && payment.status === body.status) {
      return { payment, duplicate: true }; // the same result again: nothing changes
    }
    if (body.status !== undefined && !['captured', 'pending', 'failed', 'charged', 'processing', 'refunded'].includes(body.status)) {
      fail(`Statut de paiement inconnu: ${body.status}`);
    }
    let amount = null;
    if (body.amount !== undefined) {
      amount = P.parsePaymentAmount(body.amount);
      // A card imprint cancelled on the terminal is settled for nothing.
      if (amount === null && payment.is_cardprint && /^0+(\.0+)?$/.test(String(body.amount).trim())) amount = 0;
      if (amount === null) fail('Montant du paiement invalide');
    }
    if (payment.balance === 'debit') require('./debits').checkDebit(this, order, body, amount ?? payment.amount, fail, { exclude: payment, status: body.status || payment.status });
    const chargedOn = chargedOnOf(body);
    return this.change(order._id, () => {
      Object.assign(payment, pick(body, ['status', 'metadata', 'provider', 'mode_reference', 'is_cardprint', 'origin_paid_lines']));
      if (chargedOn !== undefined) payment.charged_on = chargedOn;
      if (amount !== null) { payment.amount = amount; payment.amount_formatted = P.formatMoney(amount); }
      if (transaction) { payment.transaction_id = transaction; if (payment.status === 'captured') this.transactions.set(transaction, payment._id); }
      payment.updated_on = this.now().toISOString();
      return { payment };
    });
  }

  removePayment(orderId, paymentId) {
    const order = this.mustOrder(orderId);
    const payment = this.payments.find((p) => p._id === paymentId && p.order === order._id);
    if (!payment) fail('Paiement introuvable');
    if (payment.locked) fail('Ce paiement est verrouillé');
    return this.change(order._id, () => {
      this.payments.splice(this.payments.indexOf(payment), 1);
      if (payment.transaction_id) this.transactions.delete(payment.transaction_id);
      return { payment };
    });
  }

  // ---- loyalty cards ----
  // A card by its uuid (what its link and its QR code carry) or its id.
  loyaltyCard(key) {
    return this.loyaltyCards.find((c) => c.uuid === String(key) || c._id === String(key)) || null;
  }

  // Puts the card on the order; the customer's details are the app's to copy (update-customer-pos).
  associateLoyaltyCard(orderId, uuid) {
    const card = this.loyaltyCard(uuid);
    if (!card) fail('Carte de fidélité introuvable');
    if (card.valid === false) fail("Cette carte de fidélité n'est plus valable");
    return this.change(orderId, (order) => {
      if (order.locked) fail('Cette commande est verrouillée');
      order.loyalty_card = { _id: card._id, uuid: card.uuid, reference: card.reference, converted_amount: card.converted_amount };
      return { loyalty_card: order.loyalty_card };
    });
  }

  // ---- preparation ----
  // Marks the printable lines not yet printed as printed and waiting for preparation,
  // and asks the preparation device to print their groups; with nothing new to print, nothing is asked.
  printToDevice(orderId) {
    return this.change(orderId, (order, context) => {
      const lines = this.markPrinted(order.lines);
      const groupUuids = [...new Set(lines.map((l) => l.group_uuid).filter(Boolean))];
      context.printGroupUuids = groupUuids;
      return { lines: lines.map((l) => l._id), groupUuids };
    });
  }

  // The printable lines of `lines` not yet printed, now marked printed and waiting for preparation.
  markPrinted(lines) {
    const marked = lines.filter((l) => l.product && l.product.pos_is_printable === true && l.pos_is_printed !== true);
    for (const l of marked) { l.pos_is_printed = true; l.pos_waiting_preparation = true; }
    return marked;
  }

  validatePreparation(orderId) {
    return this.change(orderId, (order) => {
      for (const l of order.lines) if (l.pos_waiting_preparation) l.pos_waiting_preparation = false;
    });
  }

  removeOrder(orderId) {
    const order = this.mustOrder(orderId);
    if (P.paidAmount(this.paymentsOf(order)) !== 0) fail('Impossible de supprimer une commande qui a des paiements');
    return this.change(order._id, (o, context) => {
      o.status = 'cancelled';
      // Gift vouchers spent on it get their balance back.
      for (const v of this.giftVouchers) {
        for (const use of (v.uses || []).filter((u) => u.order === o._id)) v.balance += use.amount;
        if (v.uses) v.uses = v.uses.filter((u) => u.order !== o._id);
      }
      for (const b of this.bookingsOf(o)) { b.status = 'cancelled'; context.bookingIds.add(b._id); }
      return { order: o };
    });
  }

  // ---- answers ----
  // The fetch answer: the order with its raw lines and every total the app reads.
  fetchAnswer(order) {
    const links = this.linkedOrders(order);
    const linkTotal = links.reduce((s, o) => s + o.amount_charged, 0);
    const linkPaid = links.reduce((s, o) => s + o.alreadyPaid, 0);
    const tickets = this.tickets.filter((t) => t.order === order._id);
    // The coupons applied to the order's lines, then the credit notes made for it ("is_credit").
    const applied = order.lines.filter((l) => l.coupon).map((l) => this.catalog.coupons.find((c) => c._id === l.coupon._id)).filter(Boolean);
    const credits = this.catalog.coupons.filter((c) => c.is_credit === true && c.order === order._id && !applied.includes(c));
    const coupons = [...applied, ...credits];
    return {
      success: true,
      order: this.orderView(order),
      payments: this.paymentsOf(order),
      leftToPay: order.leftToPay,
      leftToPayFormatted: P.formatMoney(order.leftToPay),
      alreadyPaid: order.alreadyPaid,
      alreadyPaidFormatted: P.formatMoney(order.alreadyPaid),
      totalLinkAmountCharged: linkTotal,
      totalLinkAmountChargedFormatted: P.formatMoney(linkTotal),
      alreadyLinkPaid: linkPaid,
      alreadyLinkPaidFormatted: P.formatMoney(linkPaid),
      leftLinkToPay: linkTotal - linkPaid,
      leftLinkToPayFormatted: P.formatMoney(linkTotal - linkPaid),
      linkOrders: links.map((o) => this.orderSummary(o)),
      invoices: (this.invoices || []).filter((i) => i.order === order._id),
      coupons,
      tickets,
      giftVouchers: this.giftVouchers.filter((v) => v.order === order._id),
    };
  }

  orderView(order) {
    return {
      ...order,
      lines: order.lines.map((l) => ({ ...l, ...P.unitTaxes(l) })),
      discount_lines: order.lines.filter((l) => l.discount_line || l.discount_group_uuid).map((d) => ({
        _id: d._id,
        lines: require('./paid-lines').discountLineElements(order, d),
      })),
      bookings: this.bookingsOf(order).map((b) => b._id),
    };
  }

  // An order in lists: everything but its lines' details.
  orderSummary(order) {
    const { lines, events, ...rest } = order; // eslint-disable-line no-unused-vars
    return { ...rest, lines_count: lines.length };
  }

  // What is left to pay on an order and the orders linked to it, as the booking lists show it.
  realOrdersPayments(order) {
    const links = this.linkedOrders(order);
    const left = order.leftToPay + links.reduce((s, o) => s + (o.amount_charged - o.alreadyPaid), 0);
    return { leftToPay: left, leftToPayFormatted: P.formatMoney(left) };
  }

  bookingView(booking) {
    const order = this.order(booking.order);
    const room = this.schedule.room(booking.room);
    const { players_category_counts, ...rest } = booking; // eslint-disable-line no-unused-vars
    const now = this.now().toISOString();
    return {
      ...rest,
      room: room ? { _id: room._id, name: room.name, color: room.color, resources_needed: room.resources_needed || [] } : booking.room,
      observations: booking.observations || '',
      customer: order ? order.customer : null,
      is_nfc_ready: booking.is_nfc_ready === true,
      game_master: booking.game_master || [],
      session: { status: booking.end < now ? 'ended' : booking.start <= now ? 'playing' : 'waiting' },
      real_orders_payments: order ? this.realOrdersPayments(order) : null,
      order: order ? {
        _id: order._id,
        reference: order.reference,
        status: order.status,
        missingPayment: order.missingPayment,
        amount_charged: order.amount_charged,
        customer: order.customer,
        observations: order.observations,
        public_observations: order.public_observations,
        pos_observations: order.pos_observations,
        has_comment: order.has_comment,
        resources_used: order.resources_used || [],
        // The goods ordered: an attribute's supplement is part of its line, not a second unit of it.
        lines: order.lines.filter((l) => l.product && !l.booking && l.origin !== 'sub').map((l) => ({ _id: l._id, product: l.product._id, quantity: l.quantity })),
      } : null,
    };
  }

  // Orders of a Paris day (created or played that day), newest first.
  ordersOfDay(day, { serial = null, limit = 100 } = {}) {
    return this.orders
      .filter((o) => parisDay(new Date(o.created_on)) === day || parisDay(new Date(o.play_date)) === day)
      .filter((o) => !serial || o.pos_serial_number === serial)
      .sort((a, b) => (a.created_on < b.created_on ? 1 : a.created_on > b.created_on ? -1 : 0))
      .slice(0, limit);
  }

  bookingsBetween(startDay, endDay, { premises = [], rooms = [] } = {}) {
    return this.bookings
      .filter((b) => b.status !== 'cancelled')
      .filter((b) => { const d = parisDay(new Date(b.start)); return d >= startDay && d <= endDay; })
      .filter((b) => premises.length === 0 || premises.includes(b.premise))
      .filter((b) => rooms.length === 0 || rooms.includes(b.room))
      .sort((a, b) => (a.start < b.start ? -1 : a.start > b.start ? 1 : 0));
  }

  // Statistics of the current period (the Paris day of now); amounts in currency units.
  dashboard() {
    const day = parisDay(this.now());
    const rooms = this.catalog.rooms;
    const slots = rooms.flatMap((r) => this.schedule.slotsOf(r, day));
    const bookings = this.bookingsBetween(day, day).filter((b) => KEPT_STATUSES.includes((this.order(b.order) || {}).status));
    const orders = this.orders.filter((o) => parisDay(new Date(o.created_on)) === day && KEPT_STATUSES.includes(o.status));
    const payments = this.payments.filter((p) => p.status === 'captured' && parisDay(new Date(p.created_on)) === day);
    const maxPlayers = slots.reduce((s, slot) => s + (slot.max_players || 0), 0);
    const players = bookings.reduce((s, b) => s + b.room_players, 0);
    const bookedSlots = new Set(bookings.map((b) => b.slot)).size;
    const round2 = (x) => Math.round(x * 100) / 100;
    return {
      success: true,
      period: { start: day, end: day },
      nbPeriodBookings: bookings.length,
      nbPeriodPlayers: players,
      nbPeriodMaxPlayersSlots: maxPlayers,
      nbPeriodSlots: slots.length,
      nbPeriodBookedSlots: bookedSlots,
      periodFillRate: slots.length ? round2((bookedSlots / slots.length) * 100) : 0,
      periodPlayerFillRate: maxPlayers ? round2((players / maxPlayers) * 100) : 0,
      amountPeriodPayments: payments.reduce((s, p) => s + (p.balance === 'debit' ? -p.amount : p.amount), 0) / 100,
      amountPeriodOrders: orders.reduce((s, o) => s + o.amount_charged, 0) / 100,
    };
  }

  snapshot() {
    return {
      orders: this.orders,
      bookings: this.bookings,
      payments: this.payments,
      tickets: this.tickets,
      giftVouchers: this.giftVouchers,
      customers: this.customers,
      closings: this.closings,
      loyaltyCards: this.loyaltyCards,
    };
  }
}

Object.assign(OrderBook.prototype, require('./bookings-tickets').bookingAndTicketMethods({ fail }));

function pick(source, keys) {
  const out = {};
  for (const k of keys) if (source[k] !== undefined) out[k] = source[k];
  return out;
}

// The terminal's transaction reference in a payment's metadata, when there is one.
function transactionOf(metadata) {
  if (!metadata || typeof metadata !== 'object') return null;
  const value = metadata.transaction_id ?? metadata.transactionId ?? metadata.merchantTransId ?? metadata.MERCHANT_TRANS_ID
    ?? metadata.MERCHANT_TRS_ID ?? metadata.ticket_number;
  return value === undefined || value === null || value === '' ? null : String(value);
}

module.exports = { OrderBook, ModelError, KEPT_STATUSES };
