'use strict';
// The gift-voucher dialog's share of the seed.

// Seed additions: the gift price's face value and players, and vouchers of this area ("gvl_") with
// every key the voucher dialog reads, one sent and one never sent.
function seedGiftVouchers(data) {
  for (const product of data.products || []) {
    for (const price of product.prices || []) {
      if (price._id === 'prc_gift_50') Object.assign(price, { voucher_amount: 5000, room_players: 2 });
    }
  }
  const vouchers = data.giftVouchers || (data.giftVouchers = []);
  vouchers.push(
    {
      _id: 'gvl_link_40', reference: 'GV-DEMO-LINK40', name: 'Bon cadeau 40 €', amount_off: 4000, balance: 4000, amount_charged: 4000,
      valid: true, expires_on: null, end: '2027-12-31T22:59:59.000Z', times_redeemed: 0, max_redemptions: 1, room_players: 0, sent_on: null, customer: null,
    },
    {
      _id: 'gvl_sent_25', reference: 'GV-LOY-SENT25', name: 'Bon cadeau 25 €', amount_off: 2500, balance: 2500, amount_charged: -2500,
      valid: true, expires_on: null, end: '2027-06-30T21:59:59.000Z', times_redeemed: 0, max_redemptions: 0, room_players: 2,
      sent_on: '2026-11-20T14:30:00.000Z', customer: null,
    },
  );
  data.voucherMails = [];
}

module.exports = { seedGiftVouchers };
