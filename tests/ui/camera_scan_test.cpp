// The camera scan over its picture source: a QR code or a barcode read from the frames closes the
// dialog once with its text; frames without a code keep it open; closing gives nothing; without a
// camera the box says so; frames that arrive while one waits are dropped, the newest read. And the
// reader itself on pictures (QR codes, EAN-13, Code 128, nothing).
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/qr_code.h"
#include "ui/scan/code_reader.h"
#include "ui/scan/dialog_scan.h"
#include "ui/scan/frame_source.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A picture like a camera's: grey, 640x480, with `code` in the middle (nothing when null).
QImage scene(const QImage& code)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(120, 130, 125));
    QPainter painter(&image);
    painter.fillRect(QRect(60, 40, 520, 400), QColor(235, 235, 230));
    if (!code.isNull())
        painter.drawImage(QPoint((640 - code.width()) / 2, (480 - code.height()) / 2), code);
    return image;
}

// A source that emits what the test hands it, when it says.
class ManualSource final : public FrameSource
{
public:
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void push(const QImage& picture) { Q_EMIT frameArrived(code_reader::lumaFrame(picture)); }
    void fail() { Q_EMIT unavailable(); }
    int starts = 0;
    int stops = 0;
};

struct Opened
{
    QCoro::Task<std::optional<QString>> asked;
    DialogScan* dialog;
};

} // namespace

TEST(CodeReader, ReadsQrCodesAndLinearBarcodesAndNothingElse)
{
    struct Case
    {
        const char* what;
        QImage picture;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"a QR code", scene(ui::qrCodeImage(u"voucher:GV-DEMO-5000"_s, 220)), u"voucher:GV-DEMO-5000"_s},
        {"an EAN-13", scene(code_reader::linearBarcode(u"3760000000017"_s, code_reader::Linear::Ean13)),
         u"3760000000017"_s},
        {"a Code 128", scene(code_reader::linearBarcode(u"TK-PAID-1"_s, code_reader::Linear::Code128)), u"TK-PAID-1"_s},
        {"a QR code with accents", scene(ui::qrCodeImage(u"Café crème"_s, 220)), u"Café crème"_s},
        {"no code", scene({}), std::nullopt},
        {"a null picture", QImage(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(code_reader::readImage(c.picture), c.text) << c.what;
        // The luminance plane of a camera frame reads the same.
        if (!c.picture.isNull()) {
            EXPECT_EQ(code_reader::readFrame(code_reader::lumaFrame(c.picture)), c.text) << c.what;
        }
    }
    EXPECT_TRUE(code_reader::linearBarcode(u"not digits"_s, code_reader::Linear::Ean13).isNull());
    // The demo's product codes are not all EAN-13 (a wrong check digit): those are drawn in Code 128.
    EXPECT_TRUE(code_reader::linearBarcode(u"3760000000005"_s, code_reader::Linear::Ean13).isNull());
}

TEST(CameraScan, TheFirstCodeClosesOnceFramesWithoutAreIgnoredCloseGivesNothing)
{
    TempStore store;
    kit_test::MainWindow main;
    main.window.resize(1280, 800);
    const QImage qr = scene(ui::qrCodeImage(u"voucher:GV-DEMO-5000"_s, 220));
    const QImage other = scene(ui::qrCodeImage(u"coupon:WELCOME10"_s, 220));

    auto* source = new ManualSource;
    auto* dialog = new DialogScan(std::unique_ptr<FrameSource>(source), &main.window);
    QCoro::Task<std::optional<QString>> asked = ui::ask(dialog);
    ASSERT_TRUE(testenv::waitFor([&] { return source->starts == 1; })) << "the camera starts when it opens";
    source->push(scene({}));
    testenv::processEvents();
    EXPECT_TRUE(dialog->isVisible()) << "no code keeps it open";
    EXPECT_EQ(dialog->framesRead(), 1);
    EXPECT_FALSE(dialog->view()->picture().isNull()) << "the frame is shown";

    // Two frames with codes in one turn: the first waits, the second replaces it; one code, one close.
    int answers = 0, read = 0, dropped = 0;
    QObject::connect(dialog, &DialogScan::answered, dialog, [&] {
        ++answers;
        read = dialog->framesRead();
        dropped = dialog->framesDropped();
    });
    source->push(other);
    source->push(qr);
    source->push(other);
    EXPECT_EQ(testenv::run(std::move(asked)), std::optional<QString>(u"coupon:WELCOME10"_s)) << "the newest frame";
    testenv::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(dropped, 2);

    // Closed by its button: nothing, and the camera stops.
    auto* second = new ManualSource;
    auto* closing = new DialogScan(std::unique_ptr<FrameSource>(second), &main.window);
    QCoro::Task<std::optional<QString>> closed = ui::ask(closing);
    ASSERT_TRUE(testenv::waitFor([&] { return second->starts == 1; }));
    EXPECT_EQ(closing->closeButton()->text(), i18n(u"general.close"_s));
    EXPECT_EQ(closing->validateButton(), nullptr);
    QTest::mouseClick(closing->closeButton(), Qt::LeftButton);
    EXPECT_EQ(testenv::run(std::move(closed)), std::nullopt);
}

TEST(CameraScan, WithoutACameraTheBoxSaysSoAndItStillCloses)
{
    // The pictures show the box as the app draws it.
    const kit_test::ThemeApplied themed;
    TempStore store;
    kit_test::MainWindow main;
    main.window.resize(1280, 800);
    auto* source = new ManualSource;
    auto* dialog = new DialogScan(std::unique_ptr<FrameSource>(source), &main.window);
    QCoro::Task<std::optional<QString>> asked = ui::ask(dialog);
    ASSERT_TRUE(testenv::waitFor([&] { return source->starts == 1; }));
    source->fail();
    testenv::processEvents();
    auto* message = dialog->findChild<QLabel*>(u"cameraUnavailable"_s);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), i18n(u"scan.no_camera"_s));
    QTest::qWait(30);
    grab::save(grab::composeWindow(&main.window, {dialog}), u"camera_scan_no_camera"_s);
    dialog->closeButton()->click();
    EXPECT_EQ(testenv::run(std::move(asked)), std::nullopt);
}

TEST(CameraScan, ThePictureSourcePlaysItsFilesAndTheDefaultSourceReadsThem)
{
    // The pictures show the box as the app draws it.
    const kit_test::ThemeApplied themed;
    TempStore store;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(scene({}).save(dir.filePath(u"1-empty.png"_s)));
    ASSERT_TRUE(scene(code_reader::linearBarcode(u"3760000000017"_s, code_reader::Linear::Ean13))
                    .save(dir.filePath(u"2-cake.png"_s)));
    const QStringList files = frame_sources::pictureFiles(dir.path());
    EXPECT_EQ(files, QStringList({dir.filePath(u"1-empty.png"_s), dir.filePath(u"2-cake.png"_s)}));
    for (const QSize size : {QSize(480, 854), QSize(1280, 800)}) {
        // Each size plays the files from the first: the frame without a code shows before the cake's. A
        // second between frames, so that a loaded machine cannot reach the cake's before the first is seen.
        frame_sources::setFactory([files] { return std::make_unique<PictureFrameSource>(files, 1000); });
        kit_test::MainWindow main;
        main.window.resize(size);
        QCoro::Task<std::optional<QString>> asked = DialogScan::ask();
        QPointer<DialogScan> dialog = openDialog<DialogScan>(u"dialogScan"_s);
        ASSERT_NE(dialog, nullptr);
        // The box is 70 % of the window, without title.
        const QWidget* box = dialog->findChild<QWidget*>(u"contentBox"_s);
        EXPECT_EQ(box->width(), int(size.width() * 0.7));
        ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->view()->picture().isNull(); }));
        QTest::qWait(30);
        ASSERT_TRUE(dialog) << "the first frame has no code: the box stays open on it";
        grab::save(grab::composeWindow(&main.window, {dialog}),
                   size.width() < 800 ? u"camera_scan_phone"_s : u"camera_scan_large"_s);
        EXPECT_EQ(testenv::run(std::move(asked)), std::optional<QString>(u"3760000000017"_s));
    }

    // Without a source set, the camera scan plays the files POS_CAMERA_PICTURES names.
    frame_sources::setFactory({});
    qputenv("POS_CAMERA_PICTURES", dir.path().toUtf8());
    kit_test::MainWindow main;
    main.window.resize(1280, 800);
    EXPECT_EQ(testenv::run(DialogScan::ask()), std::optional<QString>(u"3760000000017"_s));
    qunsetenv("POS_CAMERA_PICTURES");
}

TEST(CameraScan, TheDemosPicturesOfCodesReadBack)
{
    TempStore store;
    // The pictures `scripts/demo --camera` shows (written to docs/camera with POS_WRITE_SCREENSHOTS=1).
    const struct
    {
        const char* file;
        QString code;
        std::optional<code_reader::Linear> linear;
    } codes[] = {
        {"1_ticket_paid", u"ticket:TK-PAID-1"_s, {}},
        {"2_ticket_timed", u"ticket:TK-TIMED-1"_s, {}},
        {"3_ticket_daypass", u"ticket:TK-DAYPASS"_s, {}},
        {"4_voucher", u"voucher:GV-DEMO-5000"_s, {}},
        {"5_coupon", u"coupon:WELCOME10"_s, {}},
        {"6_soda_code128", u"3760000000005"_s, code_reader::Linear::Code128},
        {"7_cake_ean13", u"3760000000017"_s, code_reader::Linear::Ean13},
    };
    for (const auto& c : codes) {
        const QImage code = c.linear ? code_reader::linearBarcode(c.code, *c.linear) : ui::qrCodeImage(c.code, 300);
        const QImage picture = scene(code);
        EXPECT_EQ(code_reader::readImage(picture), std::optional<QString>(c.code)) << c.file;
        grab::save(picture, u"camera/"_s + QString::fromLatin1(c.file));
    }
}
