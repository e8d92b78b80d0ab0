'use strict';
// The floor-plan editor's share of the seed.

// The second plan of the demo organisation: numbers stored as texts, a shape of
// a type the app does not draw, a shape bound to a table that no longer exists, a plain label.
function seedFloorPlans(data) {
  const shape = (type, [w, h], [dx, dy], component) => ({ type, size: { width: w, height: h }, minSize: { width: '80', height: '64' }, position: { dx, dy }, component });
  data.floorPlans.splice(1, 0, {
    _id: 'fp_terrace',
    name: 'Terrasse',
    data: {
      canvas_scale: '0.75',
      canvas_position: { dx: '20', dy: '' },
      components: [
        shape('oval', ['140', '100'], ['40', '40'], { highlight: false, resource: 'res_table_1', borderWidth: '2', text: '' }),
        shape('triangle', ['120', '72'], ['220', '40'], { highlight: false, resource: null, borderWidth: 2, text: 'Forme inconnue' }),
        shape('rect', ['120', '72'], ['40', '200'], { highlight: false, resource: 'res_table_removed', borderWidth: 2, text: 'Ancienne table' }),
        shape('rect', [200, '48'], [220, 200], { highlight: false, resource: null, borderWidth: null, text: 'Bar' }),
      ],
    },
  });
}

module.exports = { seedFloorPlans };
