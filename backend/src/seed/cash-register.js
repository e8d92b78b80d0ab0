'use strict';
// The cash registers' share of the seed.

const { parisDay } = require('../orders/paris-time');
const { accountView } = require('../accounts');

// The payment modes' closing settings and the books of the registers (checks, transfers, locked days,
// Z tickets). The bar register's check is placed by seedCashOrders, which knows the present.
function seedCashRegister(data) {
  const mode = (reference) => (data.paymentModes || []).find((m) => m.reference === reference) || {};
  Object.assign(mode('cash'), {
    pos_closing_cash_has_float: true,
    pos_closing_cash_float: 150,
    pos_closing_cash_float_payment_storage_location_to: 'psl_safe',
  });
  Object.assign(mode('credit-card'), { pos_closing_auto_validation: true, pos_closing_reset_amount: true });
  data.cashRegister = { checks: {}, transfers: [], lockedDays: [], zTickets: [] };
}

// Today's extra records: the bar register checked at 23:30 UTC the day before (just after midnight in
// Paris), an order of a company, one of a public administration, and a refund.
function seedCashOrders(book) {
  const data = book.catalog;
  if (!data.cashRegister) seedCashRegister(data);
  const now = book.now();
  const today = parisDay(now);
  // The check lies in the past: in the half hour after midnight in Paris, 23:30 UTC of the day before is
  // still to come, and the check is the one of a day earlier.
  let dayBefore = new Date(Date.parse(`${today}T00:00:00Z`) - 86400e3).toISOString().slice(0, 10);
  if (Date.parse(`${dayBefore}T23:30:00.000Z`) > now.getTime())
    dayBefore = new Date(Date.parse(`${dayBefore}T00:00:00Z`) - 86400e3).toISOString().slice(0, 10);
  const claire = (data.accounts || []).find((a) => a._id === 'acc_claire');
  data.cashRegister.checks.psl_bar_register = [{
    _id: 'chk_bar_seed',
    created_on: `${dayBefore}T23:30:00.000Z`,
    account: accountView(claire),
    amount_details: [{ mode: 'cash', amount: 5000, details: {} }],
    observations: '',
  }];

  const who = { serial: 'E800SERIAL01', account: 'acc_claire' };
  const customer = (id, extra) => ({ ...(book.customers.find((c) => c._id === id) || { _id: id, user: { name: { full: id } } }), ...extra });
  const make = (lines, extra) => {
    const order = book.createOrder({ ...who, status: 'completed' });
    book.addLines(order._id, lines);
    order.customer = extra;
    return order;
  };
  const pay = (order, body) => book.addPayment(order._id, { on_site: true, balance: 'credit', status: 'captured', ...body }, who);
  const company = make([{ product: 'prd_burger', price: 'prc_burger', quantity: 4 }], customer('cus_chloe', { is_company: true, is_public_administration: false }));
  pay(company, { mode: 'check', amount: String(company.amount_charged / 100) });
  const administration = make([{ product: 'prd_tea', price: 'prc_tea', quantity: 8 }], customer('cus_david', { is_company: true, is_public_administration: true }));
  pay(administration, { mode: 'credit-card', amount: String(administration.amount_charged / 100) });
  const refunded = make([{ product: 'prd_soda', price: 'prc_soda', quantity: 2 }], customer('cus_alice', {}));
  const { payment } = pay(refunded, { mode: 'cash', amount: String(refunded.amount_charged / 100) });
  pay(refunded, { mode: 'cash', amount: String(refunded.amount_charged / 100), balance: 'debit', origin_payment: payment._id });
}

module.exports = { seedCashRegister, seedCashOrders };
