'use strict';
// Loads the demo organisation from backend/seed/*.json, and optionally grows it
// into a large organisation (generated in code) for load and performance tests.
// Each area adds its records in its own file beside this one: the catalogue's share first
// (`loadSeed`), then, once the order model holds the catalogue, the orders (`seedOrderBook`).
const fs = require('node:fs');
const path = require('node:path');
const { seedMoment } = require('../orders/paris-time');
const { seedOrderSettings } = require('./order-settings');
const { growCatalogue } = require('./catalogue');
const { seedProductLines } = require('./product-lines');
const { seedOffers } = require('./offers');
const { seedPackages } = require('./packages');
const { seedScan } = require('./scan');
const { seedGiftVouchers } = require('./gift-vouchers');
const { seedLoyaltyCards } = require('./loyalty-cards');
const { seedScanCatalogue, seedScanTickets } = require('./scans');
const clock = require('../clock');
const { seedSlots } = require('./slots');
const { seedPlanning, seedPlanningOrders } = require('./planning');
const { seedPayment, seedPaymentOrders } = require('./payment');
const { seedPaymentTerminals } = require('./payment-terminals');
const { seedCashRegister, seedCashOrders } = require('./cash-register');
const { seedLive, seedLiveOrders } = require('./live');
const { seedFloorPlans } = require('./floor-plans');
const { seedOrders } = require('./orders');
const { seedOrderList } = require('./order-list');
const { seedLinkedOrders } = require('./order-search');
const { seedBookingDetail } = require('./booking-detail');
const { seedBookingWork } = require('./booking-work');
const { seedPaylinesOrders } = require('./paylines');
const { seedPlanningViews } = require('./planning-views');

const SEED_DIR = path.join(__dirname, '..', '..', 'seed');

// Collection name in memory -> seed file.
const FILES = {
  settings: 'settings.json',
  premises: 'premises.json',
  rooms: 'rooms.json',
  products: 'products.json',
  productCategories: 'product-categories.json',
  priceCategories: 'price-categories.json',
  customerCategories: 'customer-categories.json',
  attributes: 'attributes.json',
  attributeValues: 'attribute-values.json',
  tags: 'tags.json',
  templates: 'templates.json',
  floorPlans: 'floor-plans.json',
  gridLayouts: 'grid-layouts.json',
  coupons: 'coupons.json',
  paymentModes: 'payment-modes.json',
  accounts: 'accounts.json',
  profiles: 'profiles.json',
  members: 'members.json',
  devices: 'devices.json',
  resources: 'resources.json',
  storageLocations: 'storage-locations.json',
  schedule: 'schedule.json',
  customers: 'customers.json',
  giftVouchers: 'gift-vouchers.json',
  loyaltyCards: 'loyalty-cards.json',
};

const LARGE = { products: 2000, productIcons: 500, rooms: 100, accounts: 200 };

function readJson(file) {
  return JSON.parse(fs.readFileSync(path.join(SEED_DIR, file), 'utf8'));
}

// Every call returns fresh objects, so a reset never shares state with the last run.
// `now`: the moment the catalogue's dated records (coupons and vouchers with an end) are laid around.
function loadSeed({ large = false, now = clock.now() } = {}) {
  const org = readJson('organization.json');
  const data = {
    organization: org.organization,
    paymentProviders: org.paymentProviders,
    organizationConfig: org.config,
  };
  for (const [name, file] of Object.entries(FILES)) data[name] = readJson(file);
  seedOrderSettings(data);
  growCatalogue(data);
  seedProductLines(data);
  seedOffers(data);
  seedPackages(data);
  if (large) growLarge(data);
  seedScan(data);
  seedGiftVouchers(data);
  seedLoyaltyCards(data);
  seedScanCatalogue(data, now);
  seedSlots(data);
  seedPlanning(data);
  seedPayment(data);
  seedPaymentTerminals(data);
  seedCashRegister(data);
  seedLive(data);
  seedFloorPlans(data);
  return data;
}

// The orders, bookings and tickets of the seed, made through the order model once it holds the
// catalogue; answers the booking detail's records (its order, booking and linked order).
function seedOrderBook(book, data, { large = false } = {}) {
  seedOrders(book, { large });
  seedOrderList(book);
  seedPaymentOrders(book);
  seedLinkedOrders(book);
  const bookingDetailSeed = seedBookingDetail(book, data);
  seedBookingWork(bookingDetailSeed);
  seedPaylinesOrders(book);
  seedCashOrders(book);
  seedPlanningOrders(book, seedMoment(book.now()));
  seedLiveOrders(book);
  seedPlanningViews(book, seedMoment(book.now()));
  seedScanTickets(book);
  return bookingDetailSeed;
}

const pad = (n, width = 4) => String(n).padStart(width, '0');
const COLORS = ['#EF4444', '#F59E0B', '#10B981', '#3B82F6', '#6366F1', '#EC4899', '#14B8A6', '#84CC16'];

function growLarge(data) {
  const leafCategories = data.productCategories.filter((c) => c.category).map((c) => c._id);
  let icons = data.products.filter((p) => p.icon).length;
  for (let i = data.products.length + 1; data.products.length < LARGE.products; i++) {
    const withIcon = icons < LARGE.productIcons;
    if (withIcon) icons++;
    const id = `prd_gen_${pad(i)}`;
    data.products.push({
      _id: id,
      reference: `GEN-${pad(i)}`,
      name: `Produit ${pad(i)}`,
      pos_display_name: `Produit ${pad(i)}`,
      type: 'product',
      color: COLORS[i % COLORS.length],
      category: leafCategories[i % leafCategories.length],
      ...(withIcon ? { icon: `gen-product-${pad(i)}` } : {}),
      prices: [{ _id: `prc_gen_${pad(i)}`, name: 'Prix unique', amount_charged: 100 + (i % 50) * 10 }],
      use_dynamic_price: false,
      linked_products: [],
      pos_pick_up_later: false,
      public_shop_minimum: 1,
      ticket_has_slot: false,
      room: null,
      has_stock_management: i % 3 === 0,
      stock: i % 3 === 0 ? i % 40 : null,
      tax_percent: 10,
      tags: [],
      premises: [],
      barcode: String(3770000000000 + i),
    });
  }
  for (let i = data.rooms.length + 1; data.rooms.length < LARGE.rooms; i++) {
    data.rooms.push({
      _id: `room_gen_${pad(i, 3)}`,
      reference: `gen-${pad(i, 3)}`,
      name: `Salle ${pad(i, 3)}`,
      pos_display_name: `Salle ${pad(i, 3)}`,
      color: COLORS[i % COLORS.length],
      premise: 'prem_main',
      premises: ['prem_main'],
      duration: 60,
      use_offers: false,
      use_dynamic_price: false,
      pos_select_first_available_slot: false,
      booking_groupby_method: 'players',
      default_players: 4,
      minimum_players: 2,
      maximum_players: 6,
      linked_products: [],
      customer_categories_allowed: [{ customer_category: 'cc_adult', default_players: 4, minimum_players: 0, maximum_players: 6 }],
    });
  }
  for (let i = data.accounts.length + 1; data.accounts.length < LARGE.accounts; i++) {
    const n = pad(i, 3);
    data.accounts.push({
      _id: `acc_gen_${n}`,
      username: `staff${n}`,
      color: COLORS[i % COLORS.length],
      profiles: [i % 10 === 0 ? 'manager' : 'waiter'],
      pos_code: largeAccountCode(i),
      nfc_tag: null,
      user: { name: { first: 'Équipier', last: n, full: `Équipier ${n}` }, email: `staff${n}@demo-escape.invalid` },
    });
  }
}

// Code of the generated account number i (6 to 200): "9" followed by i on five digits.
function largeAccountCode(i) {
  return `9${pad(i, 5)}`;
}

module.exports = { loadSeed, seedOrderBook, LARGE, largeAccountCode };
