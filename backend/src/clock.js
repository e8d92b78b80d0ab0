'use strict';
// The back-end's one clock: every "now" it reads (the seed laid around the present, stamps, token
// expiries, the day a listing means) comes from here. It runs on real time unless pinned: the app's
// tests start the server with `--now <ISO instant>` (and give a new instant at each reset), so that
// the server and the app agree on the moment whatever the hour the tests run; it then keeps moving
// with real time from that instant.
let offsetMs = 0;

function nowMs() {
  return Date.now() + offsetMs;
}

function now() {
  return new Date(nowMs());
}

// Pins the clock so that it read `instant` (an ISO 8601 text with its offset, or a Date) at the real
// time `asOfMs` (by default now; the server gives the moment its process began, when the one who
// started it read its own clock); null goes back to real time.
function pinTo(instant, asOfMs = Date.now()) {
  if (instant === null) {
    offsetMs = 0;
    return;
  }
  const ms = instant instanceof Date ? instant.getTime() : parseInstant(instant);
  if (!Number.isFinite(ms)) throw new RangeError(`not an instant: ${instant}`);
  offsetMs = ms - asOfMs;
}

// An ISO 8601 instant, which must say its offset ("Z" or "+01:00"): a bare local time would depend on
// the zone of the machine; NaN otherwise.
function parseInstant(text) {
  if (typeof text !== 'string' || !/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:?\d{2})$/.test(text)) return NaN;
  return Date.parse(text);
}

module.exports = { now, nowMs, pinTo, parseInstant };
