// The kit's shared pieces for documents: the PDF print step, QR codes, the date picker.
#include "support/open_dialogs.h"
#include "support/test_env.h"

#include "ui/common/date_picker.h"
#include "ui/common/pdf_print.h"
#include "ui/common/qr_code.h"
#include "ui/scan/zxing.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCharFormat>

#include <gtest/gtest.h>

namespace {

QByteArray twoPagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("page one"));
    writer.newPage();
    painter.drawText(100, 100, QStringLiteral("page two"));
    painter.end();
    return bytes;
}

QString decodeQr(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

TEST(QrCodeImage, ReadsBackWhatItEncodesAtTheAskedSize)
{
    const struct
    {
        QString text;
        int size;
    } cases[] = {
        {QStringLiteral("https://pay.example.test/l/8f3a?amount=12.50&lang=fr"), 300},
        {QStringLiteral("Café crème à 3,50 €"), 200},
        {QStringLiteral("1"), 64},
    };
    for (const auto& c : cases) {
        const QImage image = ui::qrCodeImage(c.text, c.size);
        ASSERT_FALSE(image.isNull()) << c.text.toStdString();
        EXPECT_EQ(image.size(), QSize(c.size, c.size));
        EXPECT_EQ(decodeQr(image), c.text);
    }
    // Too small for one pixel a module, or too long to encode: no picture rather than a wrong one.
    EXPECT_TRUE(ui::qrCodeImage(QStringLiteral("https://pay.example.test/l/8f3a"), 20).isNull());
    EXPECT_TRUE(ui::qrCodeImage(QString(8000, QLatin1Char('x')), 1024).isNull());
}

TEST(PrintPdf, HandsOnlyRealPdfBytesToThePrinterAndSaysWhyOthersFail)
{
    Sandbox sandbox;
    RecordingUiServices services;
    QList<QPair<QByteArray, QString>> printed;
    ui::setPdfPrintSeam([&](const QByteArray& bytes, const QString& title) {
        printed.append({bytes, title});
        return ui::PdfPrint::Printed;
    });

    const QByteArray pdf = twoPagePdf();
    ASSERT_TRUE(ui::looksLikePdf(pdf));
    EXPECT_EQ(testenv::run(ui::printPdf(pdf, QStringLiteral("Invoice F-12"))), ui::PdfPrint::Printed);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].first, pdf);
    EXPECT_EQ(printed[0].second, QStringLiteral("Invoice F-12"));
    EXPECT_TRUE(services.banners.isEmpty());

    // A refusal in JSON and an HTML error page never reach the dialog; the banner carries the
    // server's error when it gave one.
    const QByteArray refusal = R"({"success":false,"error":"Template not found"})";
    EXPECT_EQ(testenv::run(ui::printPdf(refusal, QStringLiteral("doc"))), ui::PdfPrint::NotPdf);
    EXPECT_EQ(testenv::run(ui::printPdf("<html>502</html>", QStringLiteral("doc"))), ui::PdfPrint::NotPdf);
    EXPECT_EQ(testenv::run(ui::printPdf({}, QStringLiteral("doc"))), ui::PdfPrint::NotPdf);
    EXPECT_EQ(printed.size(), 1);
    ASSERT_EQ(services.banners.size(), 3);
    EXPECT_TRUE(services.banners[0].text.contains(QStringLiteral("Template not found")));
    EXPECT_EQ(services.banners[0].color, banner_colors::redAccent);
    EXPECT_FALSE(services.banners[1].text.contains(QStringLiteral("html")));
}

TEST(PickDay, KeepsItsRangeMarksTheAskedDayAndGivesThePick)
{
    Sandbox sandbox;
    QWidget window;
    window.resize(800, 600);
    window.show();
    const ui::DayRange range{QDate(2026, 12, 1), QDate(2027, 1, 31)};
    QCoro::Task<std::optional<QDate>> picking = ui::pickDay(QDate(2026, 12, 20), range, QDate(2026, 12, 24));
    QDialog* dialog = testenv::openDialog(QStringLiteral("dialogPickDay"));
    ASSERT_TRUE(dialog);
    auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("dayPicker"));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->minimumDate(), range.first);
    EXPECT_EQ(calendar->maximumDate(), range.last);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 20));
    EXPECT_TRUE(calendar->dateTextFormat(QDate(2026, 12, 24)).fontUnderline());
    calendar->setSelectedDate(QDate(2027, 1, 3));
    dialog->accept();
    EXPECT_EQ(testenv::run(std::move(picking)), QDate(2027, 1, 3));
}

} // namespace
