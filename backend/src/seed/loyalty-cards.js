'use strict';
// The loyalty-card dialogs' share of the seed.

const { textOf: text } = require('../values');

// Seed additions: the holder keys of the card dialogs on the seeded cards, a card whose holder data
// is incomplete, a card with a nine-digit number, and a valid card at 0 points.
function seedLoyaltyCards(data) {
  const cards = data.loyaltyCards || (data.loyaltyCards = []);
  const holder = {
    lc_emma: { birthday: '1990-05-17T00:00:00.000Z', address: { street: '12 rue des Lilas', postal_code: '69003', locality: 'Lyon' } },
    lc_louis: { birthday: null, address: { street: '', postal_code: '', locality: 'Villeurbanne' } },
    lc_old: { birthday: null, address: { street: '', postal_code: '75011', locality: 'Paris' } },
  };
  for (const card of cards) {
    Object.assign(card, holder[card._id] || {});
    if (card.full_name === undefined) card.full_name = `${text(card.given_name)} ${text(card.family_name)}`.trim();
    if (card.address === undefined) card.address = { street: '', postal_code: text(card.postal_code), locality: '' };
    if (card.is_complet === undefined) card.is_complet = true;
  }
  cards.push(
    {
      _id: 'lc_hugo', uuid: '123456789', reference: 'FID-0004', full_name: 'Hugo Petit', family_name: 'Petit', given_name: 'Hugo',
      email: 'hugo.petit@example.invalid', phone: '+33 6 00 00 00 14', postal_code: '69007', birthday: '1985-11-02T00:00:00.000Z',
      address: { street: '3 place Bellecour', postal_code: '69007', locality: 'Lyon' }, points: 75, converted_amount: 750, valid: true, is_complet: true,
    },
    {
      _id: 'lc_zoe', uuid: '250100000005', reference: 'FID-0005', full_name: 'Zoé Martin', family_name: 'Martin', given_name: 'Zoé',
      email: 'zoe.martin@example.invalid', phone: '', postal_code: '69002', birthday: null,
      address: { street: '', postal_code: '69002', locality: 'Lyon' }, points: 0, converted_amount: 0, valid: true, is_complet: true,
    },
    {
      _id: 'lc_partial', uuid: '250100000006', reference: 'FID-0006', full_name: 'Emma R.', family_name: '', given_name: 'Emma',
      email: 'emma.r@example.invalid', phone: '', postal_code: '', birthday: null,
      address: { street: '', postal_code: '', locality: '' }, points: 10, converted_amount: 100, valid: true, is_complet: false,
    },
  );
}

module.exports = { seedLoyaltyCards };
