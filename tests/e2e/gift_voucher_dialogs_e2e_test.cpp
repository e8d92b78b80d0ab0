// The gift-voucher dialogs of an order line against the demo back-end on the large layout: both tabs,
// the vouchers with their PDF, the save body, the e-mail and the posting, the voucher on the customer
// display and off it when another is chosen or when the display fails, the order fetched once with the
// line still selected when the dialog closes; and an existing voucher linked to a line of a product
// that makes none, the newest search winning and each answer clearing the tick.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/gift_vouchers/dialog_voucher_customize_state.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/json_list_model.h"
#include "ui/common/theme.h"
#include "ui/documents/server_pdf_pane.h"
#include "ui/gift_vouchers/dialog_link_gift_voucher.h"
#include "ui/gift_vouchers/dialog_voucher_customize.h"
#include "ui/order/line_actions_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class GiftVoucherDialogsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("E800");
        loadSeedLists({u"productCategories"_s});
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        orderId = (*created)["order"]["_id"].toString();
    }

    // Adds a line and gives it as the current order holds it.
    QJsonObject addLine(const QJsonObject& input)
    {
        EXPECT_TRUE(testenv::run(addLines(QJsonArray{input})));
        QJsonObject found;
        for (const QJsonValue& line : orderBox().get("order")["lines"].toArray())
            if (getInString(line, u"product._id") == input["product"].toString())
                found = line.toObject();
        EXPECT_FALSE(found.isEmpty());
        return found;
    }

    static QAbstractButton* button(QWidget* in, const char* name)
    {
        auto* found = in->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString path(const QString& tail) const { return api(tail); }

    RecordingUiServices ui;
    QString orderId;
};

} // namespace

TEST_F(GiftVoucherDialogsE2eTest, TheLineDialogListsSavesSendsCastsAndClosesBackOnTheSameLine)
{
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.install();
    const QJsonObject line = addLine({{"product", "prd_gift_50"}, {"price", "prc_gift_50"}, {"quantity", 2}});
    addLine({{"product", "prd_espresso"}, {"price", "prc_espresso"}, {"quantity", 1}});
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    testenv::run(model.refetchOrderData(false));
    model.tapOrderLine(line);
    clearJournal();

    LineActions actions(&model, orderBox().get("order").toObject(), line);
    ASSERT_EQ(actions.findChild<QAbstractButton*>(u"lineLinkVoucher"_s), nullptr) << "a product that makes its own";
    button(&actions, "lineVouchers")->click();
    QPointer<DialogVoucherCustomize> dialog = openDialog<DialogVoucherCustomize>(u"voucherCustomizeDialog"_s);
    ASSERT_TRUE(dialog);
    DialogVoucherCustomizeState* state = dialog->state();
    // The PDFs the pane showed; its first comes after the vouchers are read, well after this.
    auto* pane = dialog->findChild<ServerPdfPane*>();
    ASSERT_NE(pane, nullptr);
    int shown = 0;
    QObject::connect(pane, &ServerPdfPane::loaded, pane, [&shown](bool ok) { shown += ok ? 1 : 0; });
    EXPECT_EQ(dialog->findChild<QStackedWidget*>(u"voucherTabs"_s)->currentIndex(), 1) << "the list tab";
    ASSERT_TRUE(testenv::waitFor([&] { return state->loaded(); }));
    ASSERT_EQ(state->vouchers().size(), 2);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"voucherCountBadge"_s)->text(), u"2");
    // Fetched one after the other, each completed from the server.
    const QJsonArray reads = journal();
    QStringList voucherReads;
    for (const QJsonValue& r : reads)
        if (r["path"].toString().startsWith(api("/gift-vouchers/")) && !r["path"].toString().endsWith(u"/pdf"))
            voucherReads.append(r["path"].toString());
    ASSERT_EQ(voucherReads.size(), 2);
    const QString first = getInString(state->vouchers().at(0), u"_id");
    const QString second = getInString(state->vouchers().at(1), u"_id");
    EXPECT_EQ(voucherReads, (QStringList{api("/gift-vouchers/" + first), api("/gift-vouchers/" + second)}));
    EXPECT_EQ(state->selectedVoucher(), first);
    EXPECT_TRUE(getInString(state->vouchers().at(0), u"sent_on").isEmpty()) << "a row of \"voucher.not_sent\"";
    // Its PDF is shown; the summary reads the line's price.
    ASSERT_TRUE(testenv::waitFor([&] { return shown == 1; }));
    EXPECT_EQ(requests(api("/gift-vouchers/" + first + "/pdf")).size(), 1);
    // Empty offered data: the send mode "email:to".
    EXPECT_EQ(state->selectedMethod(), u"email:to");

    // The customisation tab: post mode, texts, save.
    dialog->findChild<QStackedWidget*>(u"voucherTabs"_s)->setCurrentIndex(0);
    auto* method = dialog->findChild<QComboBox*>(u"voucherMethod"_s);
    method->setCurrentIndex(2);
    Q_EMIT method->activated(2);
    QTest::keyClicks(dialog->findChild<QLineEdit*>(u"voucherFieldBy"_s), u"Lea"_s);
    QTest::keyClicks(dialog->findChild<QLineEdit*>(u"voucherFieldStreet"_s), u"1 rue A"_s);
    dialog->findChild<QPlainTextEdit*>(u"voucherFieldMessage"_s)->setPlainText(u"Bon\nanniversaire"_s);
    QTest::keyClicks(dialog->findChild<QLineEdit*>(u"voucherFieldEmail"_s), u"tom@example.invalid"_s);
    button(dialog, "voucherSave")->click();
    const QString savePath = api("/orders/" + orderId + "/line-update-giftvoucher-offered");
    ASSERT_TRUE(testenv::waitFor([&] { return requests(savePath).size() == 1; }));
    const QJsonObject expected{{"line_id", line["_id"]},
                               {"method", "post:to"},
                               {"by", "Lea"},
                               {"to", ""},
                               {"name", QJsonObject{{"family_name", ""}, {"given_name", ""}}},
                               {"message", "Bon\nanniversaire"},
                               {"email", "tom@example.invalid"},
                               {"phone_mobile", ""},
                               {"address", QJsonObject{{"locality", ""}, {"postal_code", ""}, {"street", "1 rue A"}}}};
    EXPECT_EQ(requests(savePath).at(0)["body"].toObject(), expected);
    ASSERT_TRUE(testenv::waitFor([&] { return requests(api("/gift-vouchers/" + first + "/pdf")).size() == 2; }))
        << "the PDF is fetched again after a save";

    // E-mail: the offered address is proposed; the row then shows its sent date.
    button(dialog, "voucherEmail")->click();
    auto* mail = openDialog<SuperDialog>(u"voucherEmailDialog"_s);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->findChild<QLineEdit*>(u"voucherEmailAddress"_s)->text(), u"tom@example.invalid");
    mail->validateButton()->click();
    const QString emailPath = api("/gift-vouchers/" + first + "/email");
    ASSERT_TRUE(testenv::waitFor([&] { return !getInString(state->vouchers().at(0), u"sent_on").isEmpty(); }));
    EXPECT_EQ(requests(emailPath).at(0)["body"].toObject(), (QJsonObject{{"to", "tom@example.invalid"}}));
    EXPECT_EQ(state->selectedVoucher(), first);

    // Posting confirmed.
    button(dialog, "voucherPost")->click();
    auto* post = openDialog<SuperDialog>(u"voucherPostDialog"_s);
    ASSERT_NE(post, nullptr);
    post->validateButton()->click();
    const QString postPath = api("/gift-vouchers/" + first + "/post-confirm");
    ASSERT_TRUE(testenv::waitFor([&] { return requests(postPath).size() == 1; }));
    EXPECT_EQ(requests(postPath).at(0)["body"].toObject(), QJsonObject());

    // On the customer display, then off it before the other voucher loads.
    simulator.clearCalls();
    button(dialog, "voucherCast")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !simulator.calls("display_manager", u"pdf_screen"_s).isEmpty(); }));
    EXPECT_TRUE(state->castInProgress());
    const int shownBefore = shown;
    auto* list = dialog->findChild<QListView*>(u"voucherList"_s);
    dialog->findChild<QStackedWidget*>(u"voucherTabs"_s)->setCurrentIndex(1);
    testenv::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    ASSERT_TRUE(testenv::waitFor([&] { return state->selectedVoucher() == second; }));
    EXPECT_FALSE(state->castInProgress());
    testenv::waitFor([&] { return simulator.calls("display_manager").size() >= 2; }, 1000);
    const QList<TerminalSimulator::Call> calls = simulator.calls("display_manager");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(1).method, u"first_screen") << "the display is reset before the other voucher";
    const QString secondPdf = api("/gift-vouchers/" + second + "/pdf");
    ASSERT_TRUE(testenv::waitFor([&] { return shown > shownBefore && requests(secondPdf).size() == 1; }));

    // Closing: one fetch of the order and the same line still selected.
    clearJournal();
    button(dialog, "voucherClose")->click();
    const QString fetchPath = api("/pos/orders/" + orderId + "/fetch");
    ASSERT_TRUE(testenv::waitFor([&] { return requests(fetchPath).size() == 1 && !model.actionInProgress(); }));
    testenv::processEvents();
    EXPECT_EQ(requests(fetchPath).size(), 1);
    EXPECT_EQ(model.selectedOrderLine().value("_id"), line["_id"]);
    EXPECT_TRUE(ui.banners.isEmpty()) << ui.banners.value(0).text.toStdString();
    simulator.uninstall();
}

TEST_F(GiftVoucherDialogsE2eTest, TheHeadingTheTabsAndTheDisplayButtonFollowWhatChanges)
{
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.install();
    const QJsonObject line = addLine({{"product", "prd_gift_50"}, {"price", "prc_gift_50"}, {"quantity", 2}});
    DialogVoucherCustomize dialog(orderBox().get("order").toObject(), line, u"customize"_s);
    dialog.show();
    DialogVoucherCustomizeState* state = dialog.state();
    const auto lit = [](QWidget* widget, Argb background) {
        return widget->styleSheet().contains(theme::buttonSheet(background, app_colors::white));
    };
    QAbstractButton* customize = button(&dialog, "voucherTabCustomize");
    QAbstractButton* list = button(&dialog, "voucherTabList");
    QAbstractButton* cast = button(&dialog, "voucherCast");
    auto* heading = dialog.findChild<QLabel*>(u"voucherHeading"_s);
    ASSERT_TRUE(customize && list && cast && heading);
    EXPECT_TRUE(lit(customize, tw_colors::grey700));
    EXPECT_TRUE(lit(list, tw_colors::grey900));
    EXPECT_TRUE(lit(cast, tw_colors::grey700));

    // The heading takes the colour of the product's category once it is known.
    ASSERT_TRUE(testenv::waitFor([&] { return state->loaded() && !state->selectedVoucher().isEmpty(); }));
    const QString color = getInString(state->productCategory(), u"color");
    ASSERT_FALSE(color.isEmpty());
    ASSERT_NE(convertToColorFromHex(color), app_colors::primary) << "the colour before the category is known";
    EXPECT_TRUE(heading->styleSheet().contains(theme::css(convertToColorFromHex(color))))
        << heading->styleSheet().toStdString();

    // A key typed changes no look; the other tab lights its button and darkens the first.
    auto* by = dialog.findChild<QLineEdit*>(u"voucherFieldBy"_s);
    ASSERT_NE(by, nullptr);
    QTest::keyClicks(by, u"Lea"_s);
    EXPECT_EQ(state->value(DialogVoucherCustomizeState::By), u"Lea");
    EXPECT_TRUE(lit(customize, tw_colors::grey700));
    list->click();
    EXPECT_TRUE(lit(list, tw_colors::grey700));
    EXPECT_TRUE(lit(customize, tw_colors::grey900));
    customize->click();
    EXPECT_TRUE(lit(customize, tw_colors::grey700));
    EXPECT_TRUE(lit(list, tw_colors::grey900));

    // The display button is lit while the voucher is on the customer display, and dark again once another
    // voucher takes it off.
    cast->click();
    ASSERT_TRUE(testenv::waitFor([&] { return state->castInProgress(); }));
    testenv::processEvents();
    EXPECT_TRUE(lit(cast, app_colors::primary));
    testenv::run(state->selectVoucher(getInString(state->vouchers().at(1), u"_id")));
    EXPECT_FALSE(state->castInProgress());
    EXPECT_TRUE(lit(cast, tw_colors::grey700));
    simulator.uninstall();
}

TEST_F(GiftVoucherDialogsE2eTest, AFailedDisplayTurnsTheButtonBackAndSaysSo)
{
    const QJsonObject line = addLine({{"product", "prd_gift_50"}, {"price", "prc_gift_50"}, {"quantity", 1}});
    DialogVoucherCustomize dialog(orderBox().get("order").toObject(), line, u"customize"_s);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QStackedWidget*>(u"voucherTabs"_s)->currentIndex(), 0);
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog.state()->selectedVoucher().isEmpty(); }));
    // No simulator: the display channel has no native side.
    button(&dialog, "voucherCast")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_FALSE(dialog.state()->castInProgress());
    EXPECT_EQ(ui.banners.last().text, i18n(u"voucher.cast_failed"_s));
}

TEST_F(GiftVoucherDialogsE2eTest, AnExistingVoucherIsLinkedToALineOfAProductThatMakesNone)
{
    const QJsonObject line =
        addLine({{"product", "prd_gift_free"}, {"price", "prc_gift_free"}, {"quantity", 1}, {"amount_charged", 3000}});
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    testenv::run(model.refetchOrderData(false));
    model.tapOrderLine(line);
    clearJournal();
    auto actions = std::make_unique<LineActions>(&model, orderBox().get("order").toObject(), line);
    ASSERT_EQ(actions->findChild<QAbstractButton*>(u"lineVouchers"_s) != nullptr, true);
    button(actions.get(), "lineLinkVoucher")->click();
    QPointer<DialogLinkGiftVoucher> dialog = openDialog<DialogLinkGiftVoucher>(u"linkGiftVoucherDialog"_s);
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>(u"linkVoucherSearch"_s);
    auto* table = dialog->findChild<QTableView*>(u"linkVoucherTable"_s);
    // Nothing typed: nothing sent.
    button(dialog, "linkVoucherSearchButton")->click();
    EXPECT_TRUE(requests(api("/gift-vouchers/search/json")).isEmpty());

    QTest::keyClicks(field, u"GV-DEMO"_s);
    button(dialog, "linkVoucherSearchButton")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return table->model()->rowCount() == 5; }));
    int row = -1;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (table->model()->index(r, 1).data().toString() == u"GV-DEMO-LINK40")
            row = r;
    ASSERT_GE(row, 0);
    // Ticking twice clears; a search answer clears the tick.
    table->model()->setData(table->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(dialog->selectedRow(), row);
    table->model()->setData(table->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(dialog->selectedRow(), -1);
    table->model()->setData(table->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    button(dialog, "linkVoucherSearchButton")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return requests(api("/gift-vouchers/search/json")).size() == 2; }));
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->selectedRow() == -1; }));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 1)).center());
    EXPECT_EQ(dialog->selectedRow(), row);
    EXPECT_EQ(table->model()->index(row, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    dialog->validateButton()->click();
    const QString linkPath = api("/orders/" + orderId + "/voucher-link");
    ASSERT_TRUE(testenv::waitFor([&] { return requests(linkPath).size() == 1 && !model.actionInProgress(); }));
    EXPECT_EQ(requests(linkPath).at(0)["body"].toObject(),
              (QJsonObject{{"voucher", "gvl_link_40"}, {"line_id", line["_id"]}}));
    // The line now has its voucher: the link action is gone.
    QJsonObject linked;
    for (const QJsonValue& l : orderBox().get("order")["lines"].toArray())
        if (l["_id"] == line["_id"])
            linked = l.toObject();
    actions = std::make_unique<LineActions>(&model, orderBox().get("order").toObject(), linked);
    EXPECT_EQ(actions->findChild<QAbstractButton*>(u"lineLinkVoucher"_s), nullptr);
}

TEST_F(GiftVoucherDialogsE2eTest, TheNewestSearchWinsAndAnAmountIsShownWithoutItsSign)
{
    DialogLinkGiftVoucher dialog;
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(u"linkVoucherSearch"_s);
    auto* table = dialog.findChild<QTableView*>(u"linkVoucherTable"_s);
    // The first answer comes slowly, after the second.
    failNext(
        FailRule{.method = u"GET"_s,
                 .path = api("/gift-vouchers/search/json"),
                 .status = 200,
                 .mode = FailMode::Trickle,
                 .body = QJsonObject{{"success", true}, {"vouchers", QJsonArray{QJsonObject{{"reference", "OLD"}}}}},
                 .intervalMs = 15});
    QTest::keyClicks(field, u"GV-DEMO"_s);
    button(&dialog, "linkVoucherSearchButton")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return requests(api("/gift-vouchers/search/json")).size() == 1; }));
    field->clear();
    QTest::keyClicks(field, u"SENT25"_s);
    button(&dialog, "linkVoucherSearchButton")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return requests(api("/gift-vouchers/search/json")).size() == 2; }));
    testenv::waitFor([] { return false; }, 1500);
    ASSERT_EQ(table->model()->rowCount(), 1) << "the older, slower answer is dropped";
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), u"GV-LOY-SENT25");
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), formatCents(2500));
    // A refused search empties the grid.
    failNext(FailRule{.method = u"GET"_s,
                      .path = api("/gift-vouchers/search/json"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}}});
    button(&dialog, "linkVoucherSearchButton")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return table->model()->rowCount() == 0; }));
}

// Opened on the list, the dialog makes its customisation page when that tab is first chosen: the page
// then shows the line's send mode and offered data whether the vouchers were read before or after.
TEST_F(GiftVoucherDialogsE2eTest, TheCustomisationPageMadeLaterShowsTheLinesOfferedData)
{
    QJsonObject line = addLine({{"product", "prd_gift_50"}, {"price", "prc_gift_50"}, {"quantity", 1}});
    line["gift_voucher_offered"] = QJsonObject{{"method", "post:to"},
                                               {"by", "Lea"},
                                               {"message", "Bon\nanniversaire"},
                                               {"address", QJsonObject{{"street", "1 rue A"}}}};
    struct Case
    {
        bool beforeTheLoad;
        bool byTheStack; // the page chosen on the tabs' stack itself, not through its button
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.beforeTheLoad ? "tab chosen before the vouchers were read" : "tab chosen after")
                     + (c.byTheStack ? ", on the stack" : ", by its button"));
        DialogVoucherCustomize dialog(orderBox().get("order").toObject(), line, u"list"_s);
        dialog.show();
        EXPECT_EQ(dialog.findChild<QLineEdit*>(u"voucherFieldBy"_s), nullptr) << "made only when its tab is chosen";
        const auto loaded = [&] { return testenv::waitFor([&] { return dialog.state()->loaded(); }); };
        if (!c.beforeTheLoad) {
            ASSERT_TRUE(loaded());
        }
        if (c.byTheStack)
            dialog.findChild<QStackedWidget*>(u"voucherTabs"_s)->setCurrentIndex(0);
        else
            button(&dialog, "voucherTabCustomize")->click();
        if (c.beforeTheLoad) {
            ASSERT_TRUE(loaded());
        }
        auto* method = dialog.findChild<QComboBox*>(u"voucherMethod"_s);
        auto* by = dialog.findChild<QLineEdit*>(u"voucherFieldBy"_s);
        auto* street = dialog.findChild<QLineEdit*>(u"voucherFieldStreet"_s);
        auto* message = dialog.findChild<QPlainTextEdit*>(u"voucherFieldMessage"_s);
        ASSERT_TRUE(method && by && street && message);
        EXPECT_EQ(method->currentData().toString(), u"post:to");
        EXPECT_EQ(by->text(), u"Lea");
        EXPECT_EQ(message->toPlainText(), u"Bon\nanniversaire");
        EXPECT_EQ(street->text(), u"1 rue A");
        EXPECT_TRUE(by->isVisible() && street->isVisible()) << "shown with the page, the post fields with them";
        // Typed into the page made later, the text reaches the state.
        QTest::keyClicks(by, u"a"_s);
        EXPECT_EQ(dialog.state()->value(DialogVoucherCustomizeState::By), u"Leaa");
    }
}
