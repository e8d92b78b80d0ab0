'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { makePdf } = require('../src/pdf');

test('makePdf writes a real PDF, one page a section, the same bytes for the same content', async () => {
  const pages = [
    { title: 'Invoice F-12', subtitle: 'Draft', lines: ['Soda x2', { text: 'Total 7.00 €', bold: true }] },
    { title: 'Second', lines: [] },
  ];
  const bytes = await makePdf(pages, { title: 'Invoice' });
  assert.strictEqual(bytes.subarray(0, 5).toString('latin1'), '%PDF-');
  assert.match(bytes.toString('latin1'), /\/Type \/Pages\s*\/Count 2/);
  assert.ok(bytes.subarray(-6).toString('latin1').includes('%%EOF'));
  assert.deepStrictEqual(await makePdf(pages, { title: 'Invoice' }), bytes);
});
