'use strict';
// Real PDF documents for the routes that answer with one (invoices, tickets, booking documents,
// listings, the register's reports), made with pdfkit so that the app's viewer and printer read
// what a real server sends. A document is a title and its sections of text lines.
const PDFDocument = require('pdfkit');

// pages: [{ title, subtitle?, lines: [text | { text, bold?, size? }] }], one page each.
// Resolves to the whole file as a Buffer. Dates in the file's metadata are fixed so that the same
// content gives the same bytes.
function makePdf(pages, { title = 'Document', size = 'A4' } = {}) {
  return new Promise((resolve, reject) => {
    const doc = new PDFDocument({
      size,
      margin: 40,
      autoFirstPage: false,
      info: { Title: title, Producer: 'pos demo back-end', CreationDate: new Date(Date.UTC(2024, 0, 1)) },
    });
    const chunks = [];
    doc.on('data', (chunk) => chunks.push(chunk));
    doc.on('end', () => resolve(Buffer.concat(chunks)));
    doc.on('error', reject);
    for (const page of pages.length ? pages : [{ title, lines: [] }]) {
      doc.addPage();
      doc.font('Helvetica-Bold').fontSize(18).text(page.title ?? title);
      if (page.subtitle) doc.font('Helvetica').fontSize(11).fillColor('#555555').text(page.subtitle).fillColor('black');
      doc.moveDown();
      for (const line of page.lines ?? []) {
        const entry = typeof line === 'string' ? { text: line } : line;
        doc.font(entry.bold ? 'Helvetica-Bold' : 'Helvetica').fontSize(entry.size ?? 11).text(String(entry.text ?? ''));
      }
    }
    doc.end();
  });
}

// Answers with a PDF made by makePdf; `fileName` names the download.
async function sendPdf(res, pages, options = {}) {
  const bytes = await makePdf(pages, options);
  res.set('Content-Type', 'application/pdf');
  if (options.fileName) res.set('Content-Disposition', `inline; filename="${options.fileName}"`);
  res.send(bytes);
}

module.exports = { makePdf, sendPdf };
