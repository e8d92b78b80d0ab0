'use strict';
// The back-end's whole state, in memory. A reset reloads the seed and forgets
// everything that happened since (tokens, login failures, uploads, journal, ...).
const { loadSeed, seedOrderBook } = require('./seed');
const { OrderBook } = require('./orders/model');
const clock = require('./clock');

class State {
  constructor({ large = false, latencyMs = 0, latestVersion = '1.0.0', terminalOutcome = 'approved', terminalJournal = '' } = {}) {
    this.large = large;
    this.defaultLatencyMs = latencyMs;
    this.defaultLatestVersion = latestVersion;
    // How the server's terminals answer until a test says otherwise (the demo's choice); kept by a reset.
    this.defaultTerminalOutcome = terminalOutcome || 'approved';
    // A JSON-lines file where what the pool printers print and the drawers that open are written, for
    // a person trying the demo to watch; empty: none.
    this.terminalJournal = terminalJournal || '';
    this.reset();
  }

  reset({ large = this.large } = {}) {
    this.large = large;
    this.data = loadSeed({ large });
    this.tokens = new Map(); // token id (jti) -> account _id
    this.loginFailures = new Map(); // username -> { count, lockedUntil }
    this.logs = {}; // serial -> log entries uploaded
    this.crashReports = {}; // serial -> crash reports received
    this.metadata = {}; // serial -> last metadata report
    this.realtimeEvents = []; // events received from clients on /pos
    this.printJobs = []; // documents sent to pool printers
    this.outbox = []; // mails the server would have sent (links, confirmations)
    this.cashDrawerOpenings = []; // cash drawers opened, per payment storage location
    this.journal = [];
    this.failRules = [];
    this.latencyMs = this.defaultLatencyMs;
    this.latencyPath = null; // the one path the latency holds back; null: every request
    this.latestVersion = this.defaultLatestVersion; // what the download site publishes
    this.pushes = []; // real-time pushes sent by the order model
    // The order model, seeded relative to now; its pushes start after the seed.
    this.orderBook = new OrderBook(this.data);
    this.bookingDetailSeed = seedOrderBook(this.orderBook, this.data, { large });
    this.orderBook.notify = (event, data, room) => this.recordPush(event, data, room);
  }

  // Journals one push and hands it to the real-time service (set by the app once it runs).
  recordPush(event, data, room = null) {
    const delivered = this.pushSink ? this.pushSink(event, data, room) : 0;
    this.pushes.push({ event, data, room, delivered, at: clock.now().toISOString() });
  }

  // ---- look-ups ----
  deviceBySerial(serial) {
    return this.data.devices.find((d) => d.reference === serial) || null;
  }

  deviceByApiKey(key) {
    if (!key) return null;
    return this.data.devices.find((d) => d.api_key === key) || null;
  }

  accountById(id) {
    return this.data.accounts.find((a) => a._id === id) || null;
  }

  accountByUsername(username) {
    return this.data.accounts.find((a) => a.username === username) || null;
  }

  // Union of the permissions of the account's profiles; "pos" is always present.
  permissionsOf(account) {
    const permissions = { pos: [] };
    for (const profileId of account.profiles || []) {
      const profile = this.data.profiles.find((p) => p._id === profileId);
      if (!profile) continue;
      for (const [section, actions] of Object.entries(profile.permissions || {})) {
        const list = permissions[section] || (permissions[section] = []);
        for (const action of actions) if (!list.includes(action)) list.push(action);
      }
    }
    return permissions;
  }

  // What GET /__test/state shows: everything, Maps turned into plain objects.
  snapshot(realtime) {
    return {
      large: this.large,
      latencyMs: this.latencyMs,
      latestVersion: this.latestVersion,
      data: this.data,
      tokens: Object.fromEntries(this.tokens),
      loginFailures: Object.fromEntries(this.loginFailures),
      logs: this.logs,
      crashReports: this.crashReports,
      metadata: this.metadata,
      realtime: { events: this.realtimeEvents, sockets: realtime ? realtime.connectedSockets() : [], pushes: this.pushes },
      orders: this.orderBook.snapshot(),
      printJobs: this.printJobs,
      outbox: this.outbox,
      cashDrawerOpenings: this.cashDrawerOpenings,
      failRules: this.failRules,
      journalLength: this.journal.length,
    };
  }
}

// Records as the app may see them: secrets (API keys, PIN codes) never leave the server.
function publicDevice(device) {
  if (!device) return device;
  const { api_key, merchant_code, ...rest } = device; // eslint-disable-line no-unused-vars
  return rest;
}

function publicAccount(account) {
  if (!account) return account;
  const { pos_code, ...rest } = account; // eslint-disable-line no-unused-vars
  return rest;
}

// An account as the device's listing gives it to every till: no badge tag either, since a scanned badge
// logs its holder in without a PIN (the badge login asks by tag, "/search/nfc-tag").
function listedAccount(account) {
  if (!account) return account;
  const { nfc_tag, ...rest } = publicAccount(account); // eslint-disable-line no-unused-vars
  return rest;
}

module.exports = { State, publicDevice, publicAccount, listedAccount };
