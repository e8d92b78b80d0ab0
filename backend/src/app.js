'use strict';
// Assembles the demo back-end: one HTTP server on loopback carrying the REST API
// ("/api/v2"), the provisioning service, the download site, the image service,
// the real-time service and, when enabled, the test routes.
const http = require('node:http');
const express = require('express');
const { State } = require('./state');
const { createRealtime } = require('./realtime');
const deviceRoutes = require('./routes/devices');
const organizationRoutes = require('./routes/organization');
const userRoutes = require('./routes/users');
const printingRoutes = require('./routes/printing');
const orderRoutes = require('./routes/orders');
const publicRoutes = require('./routes/public');
const testRoutes = require('./routes/testing');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const isTestPath = (path) => path === '/__test' || path.startsWith('/__test/');

function createBackend(options) {
  const state = new State({
    large: options.large,
    latencyMs: options.latencyMs,
    latestVersion: options.latestVersion,
    terminalOutcome: options.terminalOutcome,
    terminalJournal: options.terminalJournal,
  });
  const app = express();
  const server = http.createServer(app);
  let realtime = null;
  let port = null;

  app.disable('x-powered-by');
  app.set('etag', false);
  app.set('json spaces', 0);

  // Journal of every request but the test routes; the body is filled in once parsed.
  app.use((req, res, next) => {
    if (!isTestPath(req.path)) {
      req.journalEntry = { method: req.method, path: req.path, query: { ...req.query }, headers: { ...req.headers }, body: null };
      state.journal.push(req.journalEntry);
    }
    next();
  });

  app.use(express.json({ limit: '50mb', verify: (req, res, buf) => { req.rawBody = buf; } }));

  app.use((req, res, next) => {
    if (req.journalEntry && req.body !== undefined) req.journalEntry.body = req.body;
    // A body the JSON parser skipped: say so rather than answer as if it were empty.
    if (req.body === undefined && Number(req.get('content-length') || 0) > 0 && !isTestPath(req.path)) {
      return res.status(400).json({ error: 'Content-Type: application/json attendu' });
    }
    return next();
  });

  app.use(async (req, res, next) => {
    const held = state.latencyPath === null || state.latencyPath === req.path;
    if (!isTestPath(req.path) && state.latencyMs > 0 && held) await sleep(state.latencyMs);
    next();
  });

  // Failures asked for by POST /__test/fail: first matching rule wins.
  app.use((req, res, next) => {
    if (isTestPath(req.path)) return next();
    const index = state.failRules.findIndex((r) => (r.method === '*' || r.method === req.method) && pathMatches(r.path, req.path));
    if (index < 0) return next();
    const rule = state.failRules[index];
    if (rule.times > 0 && --rule.times === 0) state.failRules.splice(index, 1);
    res.status(rule.status);
    if (rule.mode) return sendHostile(res, rule);
    if (rule.contentType) {
      return res.type(rule.contentType).send(typeof rule.body === 'string' ? rule.body : JSON.stringify(rule.body));
    }
    return typeof rule.body === 'string' ? res.type('text/plain').send(rule.body) : res.json(rule.body);
  });

  if (options.testRoutes) app.use(testRoutes(state, () => realtime));
  if (options.testRoutes) app.use(require('./routes/order-lines').testRoutes(state));
  if (options.testRoutes) app.use(require('./routes/payment').testRoutes(state));
  if (options.testRoutes) app.use(require('./routes/payment-terminals').testRoutes(state));

  app.use(publicRoutes(state, {
    provisioningPassword: options.provisioningPassword,
    configKeyPiece: options.configKeyPiece,
    publicBaseUrl: () => options.publicBaseUrl || `http://127.0.0.1:${port}`,
  }));

  const api = express.Router();
  api.get('/ping', (req, res) => res.json({ success: true }));
  api.use(deviceRoutes(state));
  api.use(organizationRoutes(state));
  api.use(userRoutes(state, options));
  api.use(printingRoutes(state));
  api.use(require('./routes/order-list')(state));
  api.use(require('./routes/invoices')(state));
  api.use(require('./routes/live')(state)); // before the order routes: "/orders/live" is no order id
  api.use(require('./routes/order-lines')(state));
  api.use(require('./routes/sending')(state));
  api.use(require('./routes/payment')(state));
  api.use(orderRoutes(state));
  api.use(require('./routes/payment-terminals')(state));
  // Before the bookings' "/bookings/:id", which would take "listing-cards-pdf" for an id.
  api.use(require('./routes/planning')(state));
  api.use(require('./routes/planning-views')(state));
  api.use(require('./routes/bookings')(state));
  api.use(require('./routes/booking-detail')(state));
  api.use(require('./routes/booking-work')(state));
  api.use(require('./routes/tickets')(state));
  api.use(require('./routes/ticket-documents')(state));
  api.use(require('./routes/scan')(state));
  api.use(require('./routes/scans')(state));
  api.use(require('./routes/order-settings')(state));
  api.use(require('./routes/slots')(state));
  api.use(require('./routes/offers')(state));
  api.use(require('./routes/order-search')(state));
  api.use(require('./routes/passproof')(state));
  api.use(require('./routes/cash-register')(state));
  api.use(require('./routes/gift-vouchers')(state));
  api.use(require('./routes/loyalty-cards')(state));
  api.use(require('./routes/settings')(state));
  api.use(require('./routes/floor-plans')(state));
  app.use('/api/v2', api);
  app.use(require('./routes/booking-work').pictureRoutes(state));

  app.use((req, res) => res.status(404).json({ error: `Route inconnue: ${req.method} ${req.path}` }));

  // eslint-disable-next-line no-unused-vars
  app.use((err, req, res, next) => {
    if (err.type === 'entity.parse.failed') {
      if (req.journalEntry && req.rawBody) req.journalEntry.body = req.rawBody.toString('utf8');
      return res.status(400).json({ error: 'Corps JSON invalide' });
    }
    if (err.status && err.status >= 400 && err.status < 500) return res.status(err.status).json({ error: err.message });
    console.error(err);
    return res.status(500).json({ error: err.message || 'Erreur interne' });
  });

  realtime = createRealtime(server, state);
  state.pushSink = (event, data, room) => realtime.emit(event, data, room);
  server.on('upgrade', (req, socket, head) => {
    if (!isRealtimePath(req.url)) serveUpgradeAsHttp1(app, req, socket, head);
  });

  return {
    state,
    app,
    server,
    get realtime() { return realtime; },
    listen(wantedPort = 0) {
      return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(wantedPort, '127.0.0.1', () => {
          port = server.address().port;
          resolve(port);
        });
      });
    },
    close() {
      return realtime.close();
    },
  };
}

// The broken answers a hostile or failing server gives (POST /__test/fail with a "mode"):
//   "cut"     the rule's body as JSON text, cut in the middle, with a JSON content type;
//   "drop"    no answer at all: the connection is closed as soon as the request has come;
//   "empty"   a JSON content type and no body at all;
//   "html"    an HTML page (a captive portal's login page, or the rule's text body);
//   "text"    a JSON text (the rule's text body, or a proxy's message) where the route answers a map;
//   "trickle" the rule's body as JSON, one byte every "intervalMs" milliseconds.
function sendHostile(res, rule) {
  if (rule.mode === 'text') {
    const text = typeof rule.body === 'string' ? rule.body : PROXY_TEXT;
    return res.type(rule.contentType || 'application/json').send(JSON.stringify(text));
  }
  const json = typeof rule.body === 'string' ? rule.body : JSON.stringify(rule.body);
  if (rule.mode === 'drop') return res.socket.destroy();
  if (rule.mode === 'cut') {
    return res.type(rule.contentType || 'application/json').send(json.slice(0, Math.max(1, Math.floor(json.length / 2))));
  }
  if (rule.mode === 'empty') return res.type(rule.contentType || 'application/json').send('');
  if (rule.mode === 'html') {
    const page = typeof rule.body === 'string' ? rule.body : CAPTIVE_PAGE;
    return res.type(rule.contentType || 'text/html').send(page);
  }
  // trickle: chunked, so the client cannot tell how much is left.
  res.type(rule.contentType || 'application/json');
  const bytes = Buffer.from(json, 'utf8');
  let sent = 0;
  const timer = setInterval(() => {
    if (sent >= bytes.length) {
      clearInterval(timer);
      res.end();
      return;
    }
    res.write(bytes.subarray(sent, sent + 1));
    sent += 1;
  }, rule.intervalMs);
  timer.unref();
  res.on('close', () => clearInterval(timer));
  res.flushHeaders();
  return undefined;
}

const PROXY_TEXT = 'Service temporairement indisponible';

const CAPTIVE_PAGE = '<!DOCTYPE html><html><head><title>Wi-Fi</title></head><body><h1>Connexion requise</h1>'
  + '<form method="post" action="/login"><input name="email"><button>Se connecter</button></form></body></html>';

// The prefix engine.io claims for itself (its path with the trailing slash).
function isRealtimePath(url) {
  return url.startsWith('/realtime/');
}

// Node hands every request carrying "Upgrade" to the 'upgrade' listeners. A client
// may offer "Upgrade: h2c" on a plain request; a server is free to ignore the
// offer, so answer it over HTTP/1.1 on the raw socket and close it afterwards.
// Node has already ended that request's stream (its body arrives in "head" and on
// the socket), so the app gets a fresh request object carrying the body.
function serveUpgradeAsHttp1(app, upgraded, socket, head) {
  const req = new http.IncomingMessage(socket);
  for (const key of ['method', 'url', 'headers', 'rawHeaders', 'httpVersion', 'httpVersionMajor', 'httpVersionMinor']) {
    req[key] = upgraded[key];
  }
  const res = new http.ServerResponse(req);
  res.shouldKeepAlive = false;
  res.assignSocket(socket);
  res.on('finish', () => { res.detachSocket(socket); socket.end(); });
  socket.on('error', () => socket.destroy());
  let missing = Number(req.headers['content-length'] || 0);
  const feed = (chunk) => {
    if (missing <= 0) return;
    const part = chunk.subarray(0, missing);
    missing -= part.length;
    req.push(part);
    if (missing <= 0) req.push(null);
  };
  if (missing <= 0) req.push(null);
  else {
    if (head && head.length) feed(head);
    socket.on('data', feed);
  }
  app(req, res);
}

// Exact path, or a prefix when the pattern ends with "*".
function pathMatches(pattern, path) {
  return pattern.endsWith('*') ? path.startsWith(pattern.slice(0, -1)) : pattern === path;
}

module.exports = { createBackend, pathMatches };
