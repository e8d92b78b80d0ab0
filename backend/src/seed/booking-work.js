'use strict';
// The booking work's share of the seed.

// The seeded booking's pictures: one on the server, one on the host name "localhost", one without a
// picture.
function seedBookingWork(seed) {
  if (!seed || !seed.booking) return;
  seed.booking.attachments = [
    { _id: 'att_1', url: '/attachments/att_1' },
    { _id: 'att_2', url: '/attachments/att_2', host: 'localhost' },
    { _id: 'att_3' },
  ];
}

module.exports = { seedBookingWork };
