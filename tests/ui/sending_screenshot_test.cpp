// Pictures of the dialogs that send the order on, and of the two pickers, over a themed window at
// phone and large sizes, written to docs/ when POS_WRITE_SCREENSHOTS=1: sending_<dialog>_<layout>.png.
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "ui/common/date_picker.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/common/time_picker.h"
#include "ui/sending/device_dialogs.h"
#include "ui/sending/link_dialogs.h"
#include "ui/sending/notify_dialog.h"
#include "ui/sending/qrcode_dialog.h"
#include "ui/sending/ship_product_dialog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

struct Shot
{
    const char* stem;
    std::function<QCoro::Task<void>()> open;
    const char* dialog;
    std::function<void(QDialog*)> prepare;
};

QCoro::Task<void> pickDayShot()
{
    co_await ui::pickDay(QDate(2026, 12, 15), {QDate(2024, 1, 1), QDate(2028, 1, 1)}, QDate(2026, 12, 15));
}

QCoro::Task<void> pickTimeShot() { co_await ui::pickTime(QTime(14, 5)); }

QCoro::Task<void> shipShot()
{
    auto* dialog = new DialogShipProduct(QDateTime(QDate(2026, 12, 15), QTime(14, 5)), hostWindow());
    co_await showDialog(dialog);
}

} // namespace

TEST(SendingScreenshots, SixDialogsAndTwoPickersInBothLayouts)
{
    TempStore store;
    const kit_test::ThemeApplied themed;
    RecordingUiServices ui;
    orderBox().put(
        "order",
        QJsonObject{{"_id", "ord_42"},
                    {"uuid", "u-42"},
                    {"customer", QJsonObject{{"user", QJsonObject{{"email", "alice.moreau@example.invalid"}}}}}});
    paymentBox().put("leftToPay", 2000);
    const QJsonArray tills{QJsonObject{{"name", "Bar"}, {"reference", "A920SERIAL01"}},
                           QJsonObject{{"name", "Accueil"}, {"reference", "E800SERIAL01"}},
                           QJsonObject{{"name", "Terrasse"}, {"reference", "TABLET01"}}};
    const QString kiosk = u"https://kiosk.example.test/venue?order=5b0c9f0e-6a4e-4c55-9d43-2f1a9e6b7c21"_s;
    const Shot shots[] = {
        {"send_cart", [] { return DialogSendCart::present(); }, "dialogSendCart", {}},
        {"send_payment", [] { return DialogSendPayment::present(); }, "dialogSendPayment",
         [](QDialog* d) {
             // The refusal under the field, as staff see it after typing too much.
             auto* dialog = static_cast<DialogSendPayment*>(d);
             dialog->amountField()->setText(u"25"_s);
             dialog->validateButton()->click();
         }},
        {"send_to_device", [tills] { return DialogSendToDevice::present(tills, orderBox().get("order").toObject()); },
         "dialogSendToDevice", [](QDialog* d) { static_cast<DialogSendToDevice*>(d)->tills()->toggle(1); }},
        {"print_to_device",
         [] { return DialogPrintToDevice::present(orderBox().get("order").toObject()); },
         "dialogPrintToDevice",
         {}},
        {"qrcode", [kiosk] { return DialogQrcode::present(kiosk, 200, true); }, "dialogQrcode", {}},
        {"ship_product", [] { return shipShot(); }, "dialogShipProduct", {}},
        {"notify", [] { return DialogNotify::present(); }, "dialogNotify", {}},
        {"pick_day", [] { return pickDayShot(); }, "dialogPickDay", {}},
        {"pick_time", [] { return pickTimeShot(); }, "dialogPickTime", {}},
    };
    for (const auto& [size, suffix] : {std::pair{grab::kPhone, "phone"}, std::pair{grab::kLarge, "large"}}) {
        for (const Shot& shot : shots) {
            const QString name = u"sending_%1_%2"_s.arg(QString::fromLatin1(shot.stem), QString::fromLatin1(suffix));
            SCOPED_TRACE(name.toStdString());
            kit_test::MainWindow main;
            main.window.resize(size);
            main.page->setStyleSheet(u"background: %1;"_s.arg(theme::css(app_colors::midnight)));
            QTest::qWait(20);
            QCoro::Task<void> shown = shot.open();
            QDialog* dialog = openDialog(QString::fromLatin1(shot.dialog));
            ASSERT_NE(dialog, nullptr);
            if (shot.prepare)
                shot.prepare(dialog);
            QTest::qWait(60);
            const QImage image = grab::composeWindow(&main.window, {dialog});
            EXPECT_FALSE(image.isNull());
            grab::save(image, name);
            dialog->reject();
            QCoro::waitFor(shown);
        }
    }
}
