'use strict';
// The venue lives on Paris time: its day, its opening hours and its slots are
// wall-clock times of "Europe/Paris", whatever zone this process runs in.
// Instants leave the server as ISO texts in UTC ("...Z").
const ZONE = 'Europe/Paris';

const partsFormat = new Intl.DateTimeFormat('en-GB', {
  timeZone: ZONE,
  hourCycle: 'h23',
  year: 'numeric',
  month: '2-digit',
  day: '2-digit',
  hour: '2-digit',
  minute: '2-digit',
  second: '2-digit',
});

// Wall-clock fields of an instant in Paris.
function parisParts(date) {
  const out = {};
  for (const p of partsFormat.formatToParts(date)) if (p.type !== 'literal') out[p.type] = Number(p.value);
  return out; // {year, month, day, hour, minute, second}
}

// "YYYY-MM-DD" of the Paris day an instant falls in. Paris is a whole number of hours off UTC, so its
// days start on a whole UTC hour and every instant of one UTC hour falls in the same Paris day: the
// day is remembered per hour. The listing reads the day of every order of the book on each request,
// and the time-zone formatter is the costly part of it once a day holds a thousand orders.
const dayOfHour = new Map();
const MAX_REMEMBERED_HOURS = 100000;

function parisDay(date) {
  const hour = Math.floor(date.getTime() / 3600e3);
  const known = dayOfHour.get(hour);
  if (known !== undefined) return known;
  const p = parisParts(date);
  const day = `${p.year}-${String(p.month).padStart(2, '0')}-${String(p.day).padStart(2, '0')}`;
  if (dayOfHour.size >= MAX_REMEMBERED_HOURS) dayOfHour.clear();
  dayOfHour.set(hour, day);
  return day;
}

// The instant at which Paris clocks show the day ("YYYY-MM-DD") and the minutes since midnight.
function parisInstant(day, minutes) {
  const [y, m, d] = day.split('-').map(Number);
  const wanted = Date.UTC(y, m - 1, d, 0, minutes);
  // Paris is UTC+1 or UTC+2: correct a first guess by the offset found there (twice, for the switch days).
  let guess = wanted - 3600e3;
  for (let i = 0; i < 2; i++) {
    const p = parisParts(new Date(guess));
    const shown = Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second);
    guess += wanted - shown;
  }
  return new Date(guess);
}

// Minutes since Paris midnight of an instant.
function parisMinutes(date) {
  const p = parisParts(date);
  return p.hour * 60 + p.minute;
}

// The Paris day after or before the given one.
function shiftDay(day, by) {
  const [y, m, d] = day.split('-').map(Number);
  return new Date(Date.UTC(y, m - 1, d + by)).toISOString().slice(0, 10);
}

// The moment the seeds place today's orders and sessions around. Seeded orders lie up to five hours
// before it and sessions an hour or two after it; late in the evening or just after midnight that
// would spill them onto the day before or after, and the venue's "today" would lose them. So the
// moment is the present, held inside 05:10–22:30 of the present Paris day, and at least five hours and
// ten minutes after its midnight: on the night summer time starts, 05:10 is only four hours after it.
function seedMoment(date) {
  const day = parisDay(date);
  const earliest = new Date(Math.max(parisInstant(day, 5 * 60 + 10).getTime(), parisInstant(day, 0).getTime() + 310 * 60e3));
  const latest = parisInstant(day, 22 * 60 + 30);
  if (date < earliest) return earliest;
  if (date > latest) return latest;
  return date;
}

// A date-time a till sends ("yyyy-MM-dd HH:mm:ss", the venue's wall clock, or an ISO text with its zone)
// as the ISO text in UTC the server keeps and answers; null for anything else.
function instantText(value) {
  if (typeof value !== 'string') return null;
  const text = value.trim();
  const local = /^(\d{4}-\d{2}-\d{2})[ T](\d{2}):(\d{2}):(\d{2})$/.exec(text);
  if (local) {
    const [, day, h, m, s] = local;
    const at = parisInstant(day, Number(h) * 60 + Number(m));
    return Number.isNaN(at.getTime()) ? null : new Date(at.getTime() + Number(s) * 1000).toISOString();
  }
  if (!/^\d{4}-\d{2}-\d{2}T.*(Z|[+-]\d{2}:?\d{2})$/.test(text)) return null;
  const at = new Date(text);
  return Number.isNaN(at.getTime()) ? null : at.toISOString();
}

module.exports = { ZONE, parisParts, parisDay, parisInstant, parisMinutes, shiftDay, seedMoment, instantText };
