// The desktop's scan button reads with the camera (its picture source here) and hands the code to the
// scan dispatcher against the demo back-end: a QR code of a gift voucher closes the camera once and
// opens the voucher's dialog; a product's EAN-13 (the cake's) opens its stock movement.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/scan/scan_dispatcher.h"
#include "ui/common/qr_code.h"
#include "ui/coupons/scan_dialogs.h"
#include "ui/nav/scan_from_bar.h"
#include "ui/scan/code_reader.h"
#include "ui/scan/dialog_scan.h"
#include "ui/scan/frame_source.h"

#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CameraScanE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        configBox().put("SN", u"VIRTUALDEVICE"_s);
        testenv::setDeviceModel(u"E800"_s);
        registerScanDialogs();
        installScanDispatcher();
        window.resize(1280, 800);
        window.show();
        ui.current = routes::dashboard;
        clearJournal();
    }

    // The camera shows `picture` (after an empty frame) until the dialog closes.
    void cameraShows(const QImage& picture)
    {
        const QString empty = dir.filePath(u"0-empty.png"_s);
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::lightGray);
        ASSERT_TRUE(blank.save(empty));
        const QString file = dir.filePath(u"1-code.png"_s);
        QImage framed(640, 480, QImage::Format_RGB32);
        framed.fill(Qt::white);
        QPainter(&framed).drawImage(QPoint((640 - picture.width()) / 2, (480 - picture.height()) / 2), picture);
        ASSERT_TRUE(framed.save(file));
        frame_sources::setFactory([empty, file] {
            return std::make_unique<PictureFrameSource>(QStringList{empty, file}, 40);
        });
    }

    QTemporaryDir dir;
    QMainWindow window;
    RecordingUiServices ui;
};

} // namespace

TEST_F(CameraScanE2eTest, AVoucherQrCodeClosesTheCameraOnceAndOpensTheVoucher)
{
    cameraShows(ui::qrCodeImage(u"voucher:GV-DEMO-5000"_s, 240));
    QCoro::Task<void> scanning = scanFromBar();
    QPointer<DialogScan> camera = openDialog<DialogScan>(u"dialogScan"_s);
    ASSERT_TRUE(camera) << "the scan button of a virtual device opens the camera";
    auto* voucher = openDialog<SuperDialog>(u"voucherScanDialog"_s);
    ASSERT_NE(voucher, nullptr);
    EXPECT_FALSE(camera && camera->isVisible());
    testenv::processEvents();
    EXPECT_EQ(requests(api("/gift-vouchers/voucher:GV-DEMO-5000")).size()
                  + requests(api("/gift-vouchers/GV-DEMO-5000")).size(),
              1);
    voucher->reject();
    testenv::run(std::move(scanning));
}

TEST_F(CameraScanE2eTest, AProductsBarcodeOpensItsStockMovement)
{
    cameraShows(code_reader::linearBarcode(u"3760000000017"_s, code_reader::Linear::Ean13));
    QCoro::Task<void> scanning = scanFromBar();
    auto* stock = openDialog<SuperDialog>(u"productScanDialog"_s);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(requests(api("/pos/products/barcode/3760000000017")).size(), 1);
    stock->reject();
    testenv::run(std::move(scanning));
    EXPECT_TRUE(requests(api("/pos/products/prd_cake/stock-movements")).isEmpty()) << "closed: nothing recorded";
}
