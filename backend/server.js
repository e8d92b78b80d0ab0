#!/usr/bin/env node
'use strict';
// Demo back-end of the point-of-sale app.
//   node backend/server.js [--port N] [--test-routes] [--seed-large] [--latency MS]
//                          [--terminal-outcome approved|refused|none] [--terminal-journal FILE]
//                          [--now ISO-INSTANT]
// Listens on 127.0.0.1 (port 0 = a free port) and prints one line "LISTENING <port>"
// on stdout once ready; everything else it says goes to stderr. `--now` starts the server's clock at
// that instant (e.g. 2026-12-16T10:30:00+01:00; it then moves with real time): the seed is laid
// around it. Without it the server runs on real time.
const { createBackend } = require('./src/app');
const { OUTCOMES: TERMINAL_OUTCOMES } = require('./src/routes/payment-terminals');
const clock = require('./src/clock');

const DEFAULTS = {
  configKeyPiece: 'demo-config-key-0123456789abcdef', // a demo value, not a secret
  provisioningPassword: 'demo-provisioning',
  latestVersion: '1.0.0',
};

function usage(message) {
  process.stderr.write(`${message}\nusage: node server.js [--port N] [--test-routes] [--seed-large] [--latency MS] [--terminal-outcome approved|refused|none] [--terminal-journal FILE] [--now ISO-INSTANT]\n`);
  process.exit(2);
}

function parseArgs(argv, env) {
  const envInt = (name, fallback) => (env[name] !== undefined && env[name] !== '' ? Number(env[name]) : fallback);
  const options = {
    port: 0,
    testRoutes: env.POS_BACKEND_TEST_ROUTES === '1',
    large: false,
    latencyMs: 0,
    configKeyPiece: env.POS_CONFIG_KEY_PIECE || DEFAULTS.configKeyPiece,
    provisioningPassword: env.POS_PROVISIONING_PASSWORD || DEFAULTS.provisioningPassword,
    latestVersion: env.POS_LATEST_VERSION || DEFAULTS.latestVersion,
    publicBaseUrl: env.POS_PUBLIC_BASE_URL || '',
    loginMaxAttempts: envInt('POS_LOGIN_MAX_ATTEMPTS', 5),
    loginLockSeconds: envInt('POS_LOGIN_LOCK_SECONDS', 30),
    terminalOutcome: 'approved',
    terminalJournal: '',
    now: null,
  };
  const number = (flag, value) => {
    const n = Number(value);
    if (value === undefined || !Number.isInteger(n) || n < 0) usage(`${flag} needs a whole number >= 0`);
    return n;
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--port') options.port = number(arg, argv[++i]);
    else if (arg === '--latency') options.latencyMs = number(arg, argv[++i]);
    else if (arg === '--test-routes') options.testRoutes = true;
    else if (arg === '--seed-large') options.large = true;
    else if (arg === '--terminal-outcome') {
      options.terminalOutcome = argv[++i];
      if (!TERMINAL_OUTCOMES.includes(options.terminalOutcome)) usage(`--terminal-outcome: ${TERMINAL_OUTCOMES.join(', ')}`);
    } else if (arg === '--terminal-journal') {
      options.terminalJournal = argv[++i];
      if (!options.terminalJournal) usage('--terminal-journal needs a file');
    }
    else if (arg === '--now') {
      options.now = argv[++i];
      if (!Number.isFinite(clock.parseInstant(options.now))) usage('--now needs an ISO 8601 instant with its offset, e.g. 2026-12-16T10:30:00+01:00');
    }
    else if (arg === '--help' || arg === '-h') usage('Demo back-end of the point-of-sale app.');
    else usage(`unknown argument: ${arg}`);
  }
  if (options.port > 65535) usage('--port must be at most 65535');
  return options;
}

async function main() {
  const options = parseArgs(process.argv.slice(2), process.env);
  // Before anything is seeded: the seed is laid around the clock's now. The instant was read when this
  // process was started, not now that its modules are loaded.
  if (options.now) clock.pinTo(options.now, performance.timeOrigin);
  const backend = createBackend(options);
  const port = await backend.listen(options.port);
  process.stdout.write(`LISTENING ${port}\n`);
  const stop = () => {
    // Open keep-alive or WebSocket connections must not keep a stopped server alive.
    setTimeout(() => process.exit(0), 1000).unref();
    backend.close().finally(() => process.exit(0));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((err) => {
  process.stderr.write(`demo back-end failed to start: ${err.stack || err}\n`);
  process.exit(1);
});
