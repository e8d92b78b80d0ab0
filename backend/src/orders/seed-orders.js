'use strict';
// The day's seeded orders live with the other seeds (src/seed/orders.js); this name stays for the
// code that reaches them here.
module.exports = require('../seed/orders');
