'use strict';
// Catalogue data the grid layouts need beyond the base seed: a page offered to everyone through a
// "profiles" list holding only nulls, its weight written as text, buttons of unusual sizes with a
// placeholder between them, and a button whose product no longer exists (the app must leave it out).

function growCatalogue(data) {
  const button = (x, y, w, h, metadata) => ({ x, y, w, h, metadata: { display: 'widget_button', title_color: '#FFFFFF', ...metadata } });
  data.gridLayouts.push({
    _id: 'gl_counter',
    name: 'Comptoir',
    color: '#0EA5E9',
    weight: '4',
    profiles: [null, null],
    widgets: [
      button(0, 0, 4, 6, { reference: 'product', product_id: 'prd_soda', title: 'Soda', background_color: '#0EA5E9' }),
      { x: 4, y: 0, w: 2, h: 3, metadata: { display: 'placeholder' } },
      button(6, 0, 4, 3, { reference: 'product', product_id: 'prd_removed', title: 'Produit retiré' }),
      button(6, 3, 2, 3, { reference: 'product', product_id: 'prd_water', title: 'Eau', background_color: '#38BDF8' }),
      button(8, 3, 2, 3, { reference: 'product', product_id: 'prd_chips', title: 'Chips', background_color: '#F59E0B' }),
      button(4, 3, 2, 3, { reference: 'room', room_id: 'room_laser', title: 'Laser', background_color: '#7C3AED' }),
      button(0, 6, 3, 3, { reference: 'product', product_id: 'prd_pkg_birthday', title: 'Anniversaire', background_color: '#10B981' }),
      button(3, 6, 3, 3, { reference: 'coupon-reference', title: 'Code promo', background_color: '#2563EB' }),
    ],
  });
}

module.exports = { growCatalogue };
