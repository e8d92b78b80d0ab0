#include "ui/common/pdf_print.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/net/server_answer.h"
#include "core/seams.h"
#include "core/ui_services.h"
#include "ui/common/dialog_host.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>

#include <QCoroSignal>

#include <memory>

using namespace Qt::StringLiterals;

namespace ui {
namespace {

PdfPrintSeam& seam()
{
    static PdfPrintSeam s;
    return s;
}
const bool kSeamReset = registerSeamReset([] { seam() = nullptr; });

// Draws each picked page fitted to the printable area, keeping its proportions.
bool printPages(QPdfDocument& document, QPrinter& printer)
{
    const int count = document.pageCount();
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? std::min(printer.toPage(), count) - 1 : count - 1;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect area = painter.viewport();
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        const QSizeF points = document.pagePointSize(page);
        if (points.isEmpty())
            continue;
        const QSize target = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
        const QImage image = document.render(page, target);
        painter.drawImage(QRect(area.topLeft(), target), image);
    }
    return painter.end();
}

} // namespace

bool looksLikePdf(const QByteArray& bytes) { return bytes.startsWith("%PDF-"); }

QString notPdfMessage(const QByteArray& bytes)
{
    const QJsonDocument json = QJsonDocument::fromJson(bytes);
    if (json.isObject())
        return ServerAnswer(json.object()).banner();
    return i18n(u"general.error_occurred"_s);
}

void setPdfPrintSeam(PdfPrintSeam s) { seam() = std::move(s); }

QCoro::Task<PdfPrint> printPdf(QByteArray bytes, QString title)
{
    if (!looksLikePdf(bytes)) {
        alertBanner(notPdfMessage(bytes), banner_colors::redAccent);
        co_return PdfPrint::NotPdf;
    }
    if (seam())
        co_return seam()(bytes, title);

    // QtPdf reads a file synchronously and says at once whether it could.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        alertBanner(i18n(u"general.error_occurred"_s), banner_colors::redAccent);
        co_return PdfPrint::Unreadable;
    }
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None || document.pageCount() == 0) {
        pushLog(u"print: unreadable PDF \"%1\""_s.arg(title));
        alertBanner(i18n(u"general.error_occurred"_s), banner_colors::redAccent);
        co_return PdfPrint::Unreadable;
    }

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(title);
    printer->setFromTo(1, document.pageCount());
    auto* dialog = new QPrintDialog(printer.get(), hostWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinMax(1, document.pageCount());
    dialog->setOption(QAbstractPrintDialog::PrintPageRange);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    if (result != QDialog::Accepted)
        co_return PdfPrint::Cancelled;
    co_return printPages(document, *printer) ? PdfPrint::Printed : PdfPrint::Unreadable;
}

} // namespace ui
