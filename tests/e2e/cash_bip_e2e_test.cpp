// The cash step's bip: validating a cash payment asks the sound player for the bip once, before the
// payment goes out, when the organisation turned the button sound on; with it off, or unset, nothing
// sounds. Keys typed on the way sound nothing either way.
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/realtime/button_sound.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/keypad.h"
#include "support/test_env.h"
#include "ui/payment/payment_cash.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CashBipE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        configBox().put("paymentStorageLocation", QJsonObject{{"_id", "psl_main_register"}});
        testenv::setDeviceModel("A920");
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 10}}};
        ASSERT_TRUE(testenv::run(addLines(lines)));
        clearJournal();
    }

    QJsonArray posts() { return requests(api("/orders/" + orderId + "/payment-json"), "POST"); }

    QString orderId;
};

const QJsonObject kCash{{"_id", "pm_cash"}, {"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}};

} // namespace

TEST_F(CashBipE2eTest, ValidationBipsOnlyWithTheButtonSound)
{
    struct Case
    {
        QJsonValue setting; // undefined: not in the config box
        bool bips;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}, Case{QJsonValue::Undefined, false}}) {
        SCOPED_TRACE(c.setting.toVariant().toString().toStdString());
        if (c.setting.isUndefined())
            configBox().remove("posButtonSoundEnabled");
        else
            configBox().put("posButtonSoundEnabled", c.setting);
        QStringList played;
        int postsWhenPlayed = -1;
        setSoundPlayer([&](const QString& asset) {
            played << asset;
            postsWhenPlayed = int(posts().size());
        });
        const int before = int(posts().size());
        bool paid = false;
        PaymentCash panel(
            {.paymentModeSelected = kCash, .withAmountStep = true, .onPaid = [&paid](QJsonObject) { paid = true; }});
        auto* requestedStep = panel.findChild<QWidget*>("cashPaymentStep");
        press(requestedStep, "C 1 0 0");
        requestedStep->findChild<QPushButton*>("validateKey")->click();
        panel.findChild<QPushButton*>("cashKey_100")->click();
        EXPECT_TRUE(played.isEmpty()) << "keys sound nothing";

        panel.findChild<QWidget*>("cashKeyboard")->findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return paid; }, 10000));
        EXPECT_EQ(int(posts().size()), before + 1);
        EXPECT_EQ(played, c.bips ? QStringList{QString::fromLatin1(kBipSound)} : QStringList{});
        if (c.bips) {
            EXPECT_EQ(postsWhenPlayed, before) << "the bip answers the tap, before the payment goes out";
        }
    }
}
