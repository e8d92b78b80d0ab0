'use strict';
// The order-settings dialogs' share of the seed.

// Customers of the demo organisation seeded for the dialogs: a person, a
// company of the public administration, one without an e-mail of their own, the counter customer and
// one with tags.
function seedOrderSettings(data) {
  data.customers.push(
    { _id: 'cus_emile', user: { name: { given_name: 'Émile', family_name: 'Perrin', full: 'Émile Perrin' }, email: 'emile.perrin@example.invalid', phone_mobile: '+33 6 00 00 00 21', postal_code: '75011' }, source: 'Bouche à oreille', tags: [] },
    { _id: 'cus_mairie', user: { name: { given_name: 'Service', family_name: 'Jeunesse', full: 'Service Jeunesse' }, email: 'jeunesse@mairie.example.invalid', phone_mobile: '+33 1 00 00 00 22', postal_code: '69001' }, company: { name: 'Mairie de Lyon', vat_number: 'FR00123456789', is_public_administration: true }, tags: ['tag_company'] },
    { _id: 'cus_noemail', user: { name: { given_name: 'Lucie', family_name: 'Bernard', full: 'Lucie Bernard' }, email: 'noemail+lucie.bernard@demo-escape.invalid', phone_mobile: '+33 6 00 00 00 23' }, tags: [] },
    { _id: 'cus_counter', user: { name: { given_name: 'Client', family_name: 'Comptoir', full: 'Client Comptoir' }, email: 'comptoir@demo-escape.invalid', phone_mobile: null }, tags: [] },
    { _id: 'cus_tagged', user: { name: { given_name: 'Paul', family_name: 'Mercier', full: 'Paul Mercier' }, email: 'paul.mercier@example.invalid', phone_mobile: '+33 6 00 00 00 24' }, tags: ['tag_vip', 'tag_new', 'tag_vip'] },
  );
  data.orderComments = [];
}

module.exports = { seedOrderSettings };
