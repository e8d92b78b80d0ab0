'use strict';
// The uses a record allows, as the scan dialogs and the order model count them: tickets, coupons and
// gift vouchers carry "max_redemptions" (uses allowed) and "times_redeemed" (uses made).
//
// Uses allowed: a missing value counts as 1. For tickets and gift vouchers 0 means without limit; a
// coupon has no unlimited form (multi-use coupons carry their number).

// Whether a record with `times_redeemed` uses has an entry left; `unlimitedZero` for tickets and
// gift vouchers, whose 0 allows any number.
function usesLeft(record, { unlimitedZero }) {
  const raw = record.max_redemptions;
  const allowed = raw === undefined || raw === null ? 1 : Number(raw);
  if (unlimitedZero && allowed === 0) return true;
  const used = Number(record.times_redeemed);
  return (Number.isFinite(used) ? used : 0) < allowed;
}

// Whether `end` (an ISO text) lies before `now`; a missing or unreadable end never does.
const isPast = (end, now) => typeof end === 'string' && end !== '' && !Number.isNaN(Date.parse(end)) && Date.parse(end) < now.getTime();

module.exports = { usesLeft, isPast };
