// The discount dialog: what the keypad, the presets and the mode switch make of the value, the map
// handed to the opener, a zero refused however it was typed, and the real dialog on both layouts with
// the opener's post reaching the order.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_settings.h"
#include "ui/order_dialogs/dialog_order_discount.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// "p5" a preset, "k9" a key, "C" clear, "mode" the switch.
void play(DialogOrderDiscountState& state, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step == u"mode")
            state.setAmountMode(!state.amountMode());
        else if (step == u"C")
            state.clear();
        else if (step.startsWith(u'p'))
            state.pickPreset(step.mid(1).toInt());
        else
            state.pressKey(step.mid(1));
    }
}

} // namespace

TEST(DiscountState, KeysPresetsAndModeMakeTheValueAndTheMap)
{
    TempStore store;
    RecordingUiServices ui;
    struct Case
    {
        QStringList steps;
        QString value;
        QJsonObject offer; // the "percent_off" or "amount_off" pair, empty when refused
    };
    const QList<Case> cases{
        {{"k9", "k9", "k9"}, "100", {{"percent_off", "100"}}},
        {{"k9", "k9"}, "99", {{"percent_off", "99"}}},
        {{"p75", "k5"}, "100", {{"percent_off", "100"}}},
        {{"k0"}, "0", {}},
        {{"k00"}, "00", {}},
        {{"k0", "k0", "k5"}, "5", {{"percent_off", "5"}}},
        {{"mode", "p5"}, "500", {{"amount_off", "5.0"}}},
        {{"mode", "k1", "k2", "k3", "k4"}, "1234", {{"amount_off", "12.34"}}},
        {{"mode", "p10", "k5"}, "10005", {{"amount_off", "100.05"}}},
        {{"mode", "p100"}, "10000", {{"amount_off", "100.0"}}},
        {{"mode", "k5"}, "5", {{"amount_off", "0.05"}}},
        {{"mode", "k00"}, "00", {}},
        {{"k4", "mode", "mode"}, "0", {}},
        {{"k4", "p20"}, "20", {{"percent_off", "20"}}},
        {{"p20", "k1"}, "100", {{"percent_off", "100"}}},
        {{"k4", "C"}, "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.join(u' ').toStdString());
        DialogOrderDiscountState state;
        play(state, c.steps);
        EXPECT_EQ(state.customDiscountValue(), c.value);
        ui.banners.clear();
        const std::optional<QJsonObject> map = state.apply();
        if (c.offer.isEmpty()) {
            EXPECT_FALSE(map);
            ASSERT_EQ(ui.banners.size(), 1);
            EXPECT_EQ(ui.banners.at(0).text, i18n(u"general.value_required"_s));
            continue;
        }
        ASSERT_TRUE(map);
        QJsonObject expected{{"name", ""}, {"mode", "charged"}};
        expected.insert(c.offer.begin().key(), c.offer.begin().value());
        EXPECT_EQ(*map, expected);
    }
}

TEST(DiscountState, DisplayAndPresetLabelsFollowTheMode)
{
    TempStore store;
    DialogOrderDiscountState state;
    state.pressKey(u"0"_s);
    state.pressKey(u"00"_s);
    EXPECT_EQ(state.display(), u"00 %"_s); // the lone "0" gives way to the key
    EXPECT_EQ(state.presetLabel(5), u"5 %"_s);
    EXPECT_EQ(state.presetLabel(100), i18n(u"discount.free"_s));
    state.setAmountMode(true);
    state.pickPreset(5);
    EXPECT_EQ(state.display(), formatCurrency(5.0));
    EXPECT_EQ(state.presetLabel(5), u"5 €"_s);
    EXPECT_EQ(state.presetLabel(100), i18n(u"discount.free"_s));
}

namespace {

template <typename T = DialogOrderDiscountBase>
T* openDiscount()
{
    return ::openDialog<T>(u"orderDiscountDialog"_s);
}

class DiscountDialogTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel(QString::fromLatin1(GetParam()));
        window.resize(1280, 800);
        window.show();
    }
    RecordingUiServices ui;
    QMainWindow window;
};

} // namespace

TEST_P(DiscountDialogTest, TheAppliedMapIsPostedByTheOpenerAndClosingHandsNothing)
{
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    ASSERT_TRUE(created);
    const QString id = (*created)["order"]["_id"].toString();
    testenv::run(
        addLines(QJsonArray{QJsonObject{{"product", "prd_pizza"}, {"price", "prc_pizza_medium"}, {"quantity", 1}}}));
    clearJournal();

    auto task = OrderDiscountDialogController::render(i18n(u"discount.global"_s));
    DialogOrderDiscountBase* dialog = openDiscount();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"discountTitle"_s)->text(), i18n(u"discount.global"_s).toUpper());
    auto* apply = dialog->findChild<QPushButton*>(u"discountApply"_s);
    ASSERT_TRUE(apply && apply->isVisible());
    // A zero typed as "00" is refused and the dialog stays.
    dialog->findChild<QPushButton*>(u"key_00"_s)->click();
    apply->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(ui.banners.size(), 1);
    dialog->findChild<QPushButton*>(u"key_C"_s)->click();
    dialog->findChild<QPushButton*>(u"discountPreset_10"_s)->click();
    EXPECT_EQ(dialog->findChild<QLabel*>(u"discountValue"_s)->text(), u"10 %"_s);
    QTest::keyClicks(dialog->findChild<QLineEdit*>(u"discountName"_s), u"Staff"_s);
    apply->click();
    const std::optional<QJsonObject> discount = testenv::run(std::move(task));
    ASSERT_TRUE(discount);
    EXPECT_EQ(*discount, QJsonObject({{"name", "Staff"}, {"mode", "charged"}, {"percent_off", "10"}}));
    EXPECT_TRUE(journal().isEmpty()); // the dialog itself sends nothing

    testenv::run(saveOrderDiscount(*discount));
    const QJsonArray posts = requests("/api/v2/orders/" + id + "/discount");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0)["body"], QJsonValue(*discount));

    auto closed = OrderDiscountDialogController::render(i18n(u"discount.on_line"_s));
    dialog = openDiscount();
    ASSERT_TRUE(dialog);
    dialog->findChild<QPushButton*>(u"key_5"_s)->click();
    dialog->closeButton()->click();
    EXPECT_FALSE(testenv::run(std::move(closed)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DiscountDialogTest, ::testing::Values("A920", "E800"));

TEST(DiscountDialogNoLayout, AModelWithoutLayoutShowsNothing)
{
    TempStore store;
    testenv::setDeviceModel("X100");
    EXPECT_FALSE(testenv::run(OrderDiscountDialogController::render(u"x"_s)));
}
