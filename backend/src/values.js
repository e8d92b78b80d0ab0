'use strict';
// How values of requests and records are read: one reader of an amount typed in currency units, as the
// till sends it ("15", "15.5", "15,05", 15), into whole cents, each caller stating its rules; the reader
// of an amount a record stores in cents; and the two text readers.

// Whole cents of an amount in currency units, or null when the value is not one. The rules:
//   sign      a leading "-" is allowed (default: no);
//   comma     "," may stand for the decimal point, the first one only (default: yes);
//   decimals  at most this many decimals (default: any);
//   exact     the amount must fall on a whole cent (default: no, it is rounded to the nearest);
//   positive  0 reads as null (default: no).
function centsOfUnits(value, { sign = false, comma = true, decimals = Infinity, exact = false, positive = false } = {}) {
  if (typeof value !== 'string' && typeof value !== 'number') return null;
  let text = String(value).trim();
  if (comma) text = text.replace(',', '.');
  if (!(sign ? /^-?\d+(\.\d+)?$/ : /^\d+(\.\d+)?$/).test(text)) return null;
  if ((text.split('.')[1] || '').length > decimals) return null;
  const cents = Math.round(Number(text) * 100);
  if (exact && Math.abs(Number(text) * 100 - cents) > 1e-6) return null;
  if (positive && !(cents > 0)) return null;
  return cents;
}

// Whole cents a record stores (a number, or a numeric text); 0 for anything else.
function storedCents(value) {
  const n = typeof value === 'string' ? Number(value) : value;
  return Number.isFinite(n) ? Math.round(n) : 0;
}

// A text value, or '' for anything else.
const textOnly = (v) => (typeof v === 'string' ? v : '');

// A value as text: a text as it is, '' for null or nothing, anything else as String() writes it.
const textOf = (v) => (typeof v === 'string' ? v : v === null || v === undefined ? '' : String(v));

module.exports = { centsOfUnits, storedCents, textOnly, textOf };
