// The order's QR code: the picture against the encoder's own modules (smallest version, level L, black
// on transparent inside a padding), what a reader makes of it, the print that goes once for quick
// taps, and the cast to the customer display (on and off, reset on close, a failing display).
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"

#include "core/channels/method_channel.h"
#include "core/channels/standard_codec.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/dialog_host.h"
#include "ui/common/qr_code.h"
#include "ui/scan/zxing.h"
#include "ui/sending/qrcode_dialog.h"

#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

QString decodeQr(const QImage& picture)
{
    // What a reader sees: the code over a white page.
    QImage page(picture.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, picture);
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

const QString kLink = u"https://kiosk.example.test/venue?order=5b0c9f0e-6a4e-4c55-9d43-2f1a9e6b7c21"_s;

} // namespace

TEST(QrCodeImage, BoxPictureIsTheEncodersMatrixModuleByModule)
{
    const struct
    {
        QString text;
        int size;
        int version; // the smallest that holds the text at level L
    } cases[] = {
        {u"order:ord_42"_s, 200, 1},
        {kLink, 200, 4},
        {QString(300, u'k'), 200, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const ui::QrModules modules = ui::qrCodeModules(c.text, ui::QrLevel::L);
        ASSERT_EQ(modules.width, 17 + 4 * c.version);
        const QImage image = DialogQrcode::boxImage(c.text, c.size);
        ASSERT_EQ(image.size(), QSize(c.size, c.size));
        // Whole pixels a module, centred inside the padding of 10.
        const int scale = (c.size - 20) / modules.width;
        ASSERT_GE(scale, 1);
        const int offset = (c.size - scale * modules.width) / 2;
        EXPECT_GE(offset, 10);
        int mismatches = 0;
        for (int y = 0; y < modules.width; ++y) {
            for (int x = 0; x < modules.width; ++x) {
                const QColor pixel = image.pixelColor(offset + x * scale + scale / 2, offset + y * scale + scale / 2);
                const bool black = pixel.alpha() == 255 && pixel.red() == 0 && pixel.green() == 0 && pixel.blue() == 0;
                const bool clear = pixel.alpha() == 0;
                if (modules.at(x, y) ? !black : !clear)
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Nothing drawn in the padding: the background stays clear.
        EXPECT_EQ(image.pixelColor(offset - 1, offset - 1).alpha(), 0);
        EXPECT_EQ(image.pixelColor(5, c.size / 2).alpha(), 0);
        EXPECT_EQ(decodeQr(image), c.text);
    }
    // The level asked for is the level drawn: the same text needs more modules at level H.
    EXPECT_GT(ui::qrCodeModules(kLink, ui::QrLevel::H).width, ui::qrCodeModules(kLink, ui::QrLevel::L).width);
    // Other callers keep their white picture with its quiet zone.
    const QImage plain = ui::qrCodeImage(kLink, 300);
    EXPECT_EQ(plain.pixelColor(2, 2), QColor(Qt::white));
}

TEST(QrCodeImage, DisplayPictureIsA1024PixelPngOfTheText)
{
    const QByteArray png = DialogQrcode::displayPng(kLink);
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(image.size(), QSize(1024, 1024));
    EXPECT_EQ(decodeQr(image), kLink);
}

namespace {

class QrcodeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::setDeviceModel("E800");
        orderBox().put("order", QJsonObject{{"_id", "ord_42"}, {"uuid", "u-42"}});
    }

    DialogQrcode* open(bool castable)
    {
        shown.emplace(DialogQrcode::present(kLink, 200, castable));
        return openDialog<DialogQrcode>(u"dialogQrcode"_s);
    }

    void close(DialogQrcode* dialog)
    {
        dialog->reject();
        QCoro::waitFor(*shown);
        testenv::processEvents();
    }

    TempStore store;
    RecordingUiServices ui;
    std::optional<QCoro::Task<void>> shown;
};

} // namespace

TEST_F(QrcodeDialogTest, CastOnOffTwiceSendsTwoCodesAndTwoResetsAndClosingResets)
{
    // The display's native side, recording what it is sent.
    struct Shown
    {
        QString method;
        QVariantMap arguments;
    };
    QList<Shown> display;
    const MethodChannel host(channels::kDisplayManager, MethodChannel::Side::Host);
    host.setMethodCallHandler([&display](const MethodCall& call) -> QCoro::Task<QVariant> {
        display.append({call.method, call.arguments.toVariant().toMap()});
        co_return QVariant();
    });
    const auto count = [&display](bool codes) {
        return std::count_if(display.begin(), display.end(),
                             [codes](const Shown& s) { return (s.method == u"qrcode_screen") == codes; });
    };
    DialogQrcode* dialog = open(true);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->castButton(), nullptr);
    for (int round = 1; round <= 2; ++round) {
        QTest::mouseClick(dialog->castButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->casting());
        ASSERT_TRUE(testenv::waitFor([&] { return count(true) == round; }));
        QTest::mouseClick(dialog->castButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->casting());
        ASSERT_TRUE(testenv::waitFor([&] { return count(false) == round; }));
    }
    ASSERT_EQ(display.size(), 4);
    for (int i : {0, 2}) {
        EXPECT_EQ(display[i].arguments.keys(), QStringList{u"bytes"_s});
        QImage image;
        ASSERT_TRUE(image.loadFromData(display[i].arguments.value(u"bytes"_s).toByteArray(), "PNG"));
        EXPECT_EQ(image.size(), QSize(1024, 1024));
    }

    // Cast again, then close: the display is put back once more.
    QTest::mouseClick(dialog->castButton(), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return count(true) == 3; }));
    close(dialog);
    EXPECT_TRUE(testenv::waitFor([&] { return count(false) == 3; }));
    EXPECT_TRUE(ui.banners.isEmpty());
    host.setMethodCallHandler({});
}

TEST_F(QrcodeDialogTest, AFailingDisplayTurnsTheCastOffWithARedBanner)
{
    // No native side answers the display channel here, as on a till without a customer display.
    DialogQrcode* dialog = open(true);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->castButton(), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog->casting(); }));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n(u"sending.display_failed"_s));
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    EXPECT_EQ(dialog->castButton()->property("casting").toBool(), false);
    close(dialog);
}

TEST_F(QrcodeDialogTest, WithoutCastingNoButtonAndClosingLeavesTheDisplayAlone)
{
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.install();
    DialogQrcode* dialog = open(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->castButton(), nullptr);
    EXPECT_EQ(dialog->findChild<QPushButton*>(u"qrcodeCastButton"_s), nullptr);
    close(dialog);
    EXPECT_TRUE(simulator.calls(u"display_manager"_s).isEmpty());
    simulator.uninstall();
}

TEST_F(QrcodeDialogTest, TwoQuickPrintsPrintOneTicket)
{
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.setPrintDelay(std::chrono::milliseconds(300));
    simulator.install();
    DialogQrcode* dialog = open(false);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    // The dialog stays open to print again.
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(testenv::waitFor([&] { return simulator.calls(u"printer"_s, u"print_qrcode"_s).size() == 1; }));
    QTest::qWait(600);
    const QList<TerminalSimulator::Call> printed = simulator.calls(u"printer"_s, u"print_qrcode"_s);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].arguments[u"qrCode"_s].toString(), kLink);
    close(dialog);
    simulator.uninstall();
}
