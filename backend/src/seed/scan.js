'use strict';
// The scanned-code look-ups' share of the seed.

// Seed additions of this area: a 14-character badge beside the seeded 8-character ones, and the
// (empty) list of one-time codes handed out, which a reset empties with the rest of the data.
function seedScan(data) {
  const lea = data.accounts.find((a) => a.username === 'lea');
  if (lea && !lea.nfc_tag) lea.nfc_tag = '04A1B2C3D4E5F6';
  data.badgeCodes = [];
}

module.exports = { seedScan };
