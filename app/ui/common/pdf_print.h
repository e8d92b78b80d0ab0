#pragma once
// The one way PDF bytes from the server reach a printer: the system print dialog, the pages drawn
// by QtPdf. Invoices, tickets, booking documents, listings and the register's reports all print here.
// Bytes that are not a PDF (a JSON refusal, an HTML error page) never reach the dialog: the red
// banner says why instead. Tests replace the dialog by a recorder (`setPdfPrintSeam`).

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace ui {

enum class PdfPrint { Printed, Cancelled, NotPdf, Unreadable };

// The bytes open with the PDF signature.
bool looksLikePdf(const QByteArray& bytes);

// The banner text for bytes that are not a PDF: a JSON answer's "error" after the general error
// text, else the general error text alone.
QString notPdfMessage(const QByteArray& bytes);

// Shows the print dialog for `bytes` (titled `title` in the print queue) and prints every page the
// user picked. A failure (not a PDF, unreadable) shows the red banner and gives its outcome.
QCoro::Task<PdfPrint> printPdf(QByteArray bytes, QString title);

// Tests: replaces the system dialog; the seam sees only bytes that passed the PDF check and says
// what the user did. Reset after each test.
using PdfPrintSeam = std::function<PdfPrint(const QByteArray& bytes, const QString& title)>;
void setPdfPrintSeam(PdfPrintSeam seam);

} // namespace ui
