'use strict';
// What every back-end test file shares: the real server process on a free port, plain requests to it,
// and the seeded devices' keys.
const path = require('node:path');
const { spawn } = require('node:child_process');
const clock = require('../src/clock');

// The instant the tests run at, as the app's tests do: POS_TEST_NOW (ISO 8601 with its offset) when
// set, else a Wednesday mid-morning in Paris, mid-month, far from a change of summer time. The models
// a test builds in this process read it through the clock, the servers it starts are given it (as it
// reads then) and `now()` gives it to the test: nothing a test expects depends on when it runs.
const TEST_NOW = process.env.POS_TEST_NOW || '2026-12-16T10:30:00+01:00';
if (!Number.isFinite(clock.parseInstant(TEST_NOW))) throw new RangeError(`POS_TEST_NOW=${TEST_NOW}: an ISO 8601 instant with its offset`);
clock.pinTo(TEST_NOW);
const { now, nowMs } = clock;

// Starts the real server process on a free port, as the app's tests do.
function startServer(args = [], env = {}) {
  return new Promise((resolve, reject) => {
    const pinned = args.includes('--now') ? [] : ['--now', now().toISOString()];
    const child = spawn(process.execPath, [path.join(__dirname, '..', 'server.js'), '--port', '0', ...pinned, ...args], {
      env: { ...process.env, POS_BACKEND_TEST_ROUTES: '', ...env },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    // A loaded machine (the app's build beside these tests) may take a while to seed; a server that never
    // says it listens is stopped, or its open pipes would keep this test file running for ever.
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`server did not start: ${err}`));
    }, 30000);
    child.stderr.on('data', (d) => { err += d; });
    child.stdout.on('data', (d) => {
      out += d;
      const m = /^LISTENING (\d+)\n/.exec(out);
      if (m) {
        clearTimeout(timer);
        const base = `http://127.0.0.1:${m[1]}`;
        resolve({
          port: Number(m[1]),
          base,
          stdout: () => out,
          stop: () => new Promise((done) => { child.once('exit', done); child.kill('SIGTERM'); }),
          request: (method, urlPath, { body, headers = {} } = {}) => request(base, method, urlPath, body, headers),
        });
      }
    });
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`server exited ${code}: ${err}`)); });
  });
}

async function request(base, method, urlPath, body, headers) {
  const init = { method, headers: { ...headers } };
  if (body !== undefined) {
    init.body = typeof body === 'string' ? body : JSON.stringify(body);
    init.headers['content-type'] = 'application/json';
  }
  const res = await fetch(base + urlPath, init);
  const text = await res.text();
  let json = null;
  try { json = JSON.parse(text); } catch { /* not JSON */ }
  return { status: res.status, type: res.headers.get('content-type') || '', text, json };
}

const KEYS = {
  VIRTUALDEVICE: 'demo-api-key-virtualdevice-0001',
  A920SERIAL01: 'demo-api-key-a920serial01-0002',
  E800SERIAL01: 'demo-api-key-e800serial01-0003',
};
const device = (serial) => ({ authorization: `Bearer ${KEYS[serial]}` });
const user = (token) => ({ authorization: `JWT ${token}`, 'x-auth-type': 'jwt' });

// Logs each user in by PIN ({username: code}) as the app's login screen does; their tokens by name.
async function logInAll(srv, codes) {
  const tokens = {};
  for (const [username, code] of Object.entries(codes)) {
    const r = await srv.request('POST', '/api/v2/auth/token-pos', { body: { username, code }, headers: { authorization: 'JWT null', 'x-auth-type': 'jwt' } });
    tokens[username] = r.json.token;
  }
  return tokens;
}

module.exports = { startServer, request, KEYS, device, user, logInAll, now, nowMs };
