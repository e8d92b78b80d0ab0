'use strict';
// The slots' share of the seed.

// Seeded rules, relative to the Paris day of the request: a closing with reason codes and a
// privatised slot. Each names its room, a day offset from today and the minutes of the start.
function seedSlots(data) {
  data.slotRules = [
    { room: 'room_pirates', dayOffset: 1, minutes: 600, disabled: true, details: ['CLOSING_FOUND', 'ROOM_MAINTENANCE'] },
    { room: 'room_pirates', dayOffset: 1, minutes: 660, disabled: true, details: [] },
    { room: 'room_lab', dayOffset: 1, minutes: 900, private: true },
  ];
  // Categories whose weights compare as numbers (1, "10", 2, 3 in box order) and a category
  // offered up to 25 players.
  data.customerCategories.splice(1, 0, { _id: 'cc_senior', reference: 'senior', name: 'Senior', weight: '10' });
  const laser = data.rooms.find((r) => r._id === 'room_laser');
  if (laser) laser.customer_categories_allowed.push({ customer_category: 'cc_senior', default_players: 0, minimum_players: 0, maximum_players: 25 });
  const laserPrices = data.schedule.rooms && data.schedule.rooms.room_laser;
  if (laserPrices) laserPrices.prices.push({ _id: 'rprc_laser_senior', name: 'Senior', customer_category: 'cc_senior', amount_charged: 1300 });
  // Room attributes of every kind, with defaults: a select, a radio and a free text.
  data.attributes.push(
    { _id: 'attr_room_theme', name: 'Ambiance', room: 'room_lab', display: 'select', multiple_allowed: false, required: false, weight: 1 },
    { _id: 'attr_room_level', name: 'Niveau', room: 'room_lab', display: 'radio', multiple_allowed: false, required: false, weight: 2 },
    { _id: 'attr_room_name', name: "Nom de l'équipe", room: 'room_lab', display: 'text', multiple_allowed: false, required: false, weight: 3 },
  );
  data.attributeValues.push(
    { _id: 'av_theme_dark', attribute: 'attr_room_theme', name: 'Sombre', room: 'room_lab', is_default: true },
    { _id: 'av_theme_light', attribute: 'attr_room_theme', name: 'Lumineuse', room: 'room_lab', is_default: false, amount_charged: 500 },
    { _id: 'av_level_easy', attribute: 'attr_room_level', name: 'Facile', room: 'room_lab', is_default: false },
    { _id: 'av_level_hard', attribute: 'attr_room_level', name: 'Difficile', room: 'room_lab', is_default: true },
  );
}

module.exports = { seedSlots };
