'use strict';
// The live screen's and the kiosks' share of the seed.

const ADVERTISMENTS = [
  { _id: 'adv_happy_hour', name: 'Happy hour 18h-20h', icon: 'advertisments/happy-hour' },
  { _id: 'adv_birthday', name: 'Fêtez votre anniversaire', icon: 'advertisments/birthday' },
  { _id: 'adv_vr', name: "Nouvelle salle : l'Arène VR", icon: 'advertisments/arena-vr' },
  { _id: 'adv_gift', name: 'Offrez une partie', icon: 'advertisments/gift-card' },
];

// Seed: tables with and without seats, a room that needs the lounge, and an account that may only
// run sessions (it cannot add an order).
function seedLive(data) {
  data.resources.push(
    { _id: 'res_table_6', type: 'table', name: 'Table 6', display_name: 'T6', color: '#0EA5E9', maximum_seats: 6, premise: 'prem_main' },
    { _id: 'res_table_high', type: 'table', name: 'Mange-debout', display_name: 'MD', color: '#A855F7', maximum_seats: 0, premise: 'prem_main' },
  );
  const quiz = data.rooms.find((r) => r._id === 'room_quiz');
  if (quiz) quiz.resources_needed = [{ resource: 'res_space_lounge' }];
  data.advertisments = ADVERTISMENTS.map((a) => ({ ...a }));
  data.accounts.push({
    _id: 'acc_max',
    username: 'max',
    color: 'rgb(13, 148, 136)',
    profiles: ['gamemaster'],
    pos_code: '678901',
    nfc_tag: null,
    user: { name: { first: 'Maxime', last: 'Roux', full: 'Maxime Roux' }, email: 'max@demo-escape.invalid' },
  });
}

// Seed of the day's orders the live screen shows: one at a table with lines not yet sent to the
// kitchen, two at the counter, an overpaid one, one without lines at a pager, and three sessions in a
// room that needs the lounge (one over, one under way, one to come).
function seedLiveOrders(book) {
  const now = book.now();
  const place = (order, resource, seats = null) => {
    order.resources_used.push({ resource, quantity: 1, method: 'teams' });
    if (seats !== null) order.seats = seats;
  };
  const pay = (order, cents) => book.addPayment(order._id, {
    mode: 'cash', amount: (cents / 100).toFixed(2), status: 'captured', balance: 'credit', on_site: true,
  }, { serial: order.pos_serial_number, account: order.created_by });
  const make = (lines, options = {}) => {
    const order = book.createOrder({ serial: 'VIRTUALDEVICE', account: 'acc_claire', ...options });
    if (lines.length) book.addLines(order._id, lines);
    return order;
  };

  const unsent = make([{ product: 'prd_espresso', price: 'prc_espresso', quantity: 2 }, { product: 'prd_soda', price: 'prc_soda', quantity: 1 }]);
  place(unsent, 'res_table_1', 3);
  const counterA = make([{ product: 'prd_latte', price: 'prc_latte', quantity: 1 }]);
  place(counterA, 'res_table_bar', 1);
  const counterB = make([{ product: 'prd_tea', price: 'prc_tea', quantity: 2 }]);
  place(counterB, 'res_table_bar', 2);
  pay(counterB, counterB.leftToPay);
  const overpaid = make([{ product: 'prd_soda', price: 'prc_soda', quantity: 2 }]);
  place(overpaid, 'res_table_4', 2);
  pay(overpaid, overpaid.leftToPay + 500);
  const empty = make([]);
  place(empty, 'res_pager_1');
  for (const order of [unsent, counterA, counterB, overpaid, empty]) book.recompute(order);

  const quiz = book.schedule.room('room_quiz');
  if (!quiz) return;
  const players = [{ _id: 'cc_adult', value: 3 }];
  for (const offset of [-2, 0, 2]) {
    const slot = book.schedule.slotAround(quiz, now, offset);
    if (!slot) continue;
    const order = make([]);
    try {
      book.saveBooking({ order: order._id, room: 'room_quiz', slot: slot._id, players });
    } catch (e) { /* a slot the day does not have: the session is left out */ }
  }
}

module.exports = { seedLive, seedLiveOrders };
