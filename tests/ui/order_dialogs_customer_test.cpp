// The customer dialog: its rules on the state (views, counter customer, "noemail+", switch, sources,
// e-mail check, tags, read-only), then the real dialog against the demo back-end: the search sends one
// request per burst of keys, a picked customer is saved with its stored e-mail, tags and observations
// reach their routes, a user without the right to edit orders posts nothing, and "Modifier" on the menu
// validates the form as loaded.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/config/deployment_settings.h"
#include "core/i18n.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_settings.h"
#include "ui/common/super_dialog.h"
#include "ui/order_dialogs/order_dialog_customer.h"
#include "ui/order_dialogs/tags_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using State = OrderDialogCustomerState;

namespace {

constexpr auto kCounter = "comptoir@demo-escape.invalid";

QJsonObject person(const QString& email, QJsonArray tags = {})
{
    return QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"family_name", "Perrin"}, {"given_name", "Émile"}}},
                                            {"email", email},
                                            {"phone_mobile", "0600"},
                                            {"postal_code", "75011"}}},
                       {"company", QJsonObject{{"name", "ACME"}, {"vat_number", "FR1"}}},
                       {"source", "Radio"},
                       {"tags", tags}};
}

QJsonArray tagCatalogue()
{
    return QJsonArray{QJsonObject{{"_id", "tag_vip"}, {"name", "VIP"}, {"color", "#EAB308"}},
                      QJsonObject{{"_id", "tag_new"}, {"name", "New"}, {"color", ""}},
                      QJsonObject{{"_id", "tag_company"}, {"name", "Company"}, {"color", "rgb(59, 130, 246)"}}};
}

class CustomerStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeploymentSettings settings;
        settings.counterCustomerEmail = QString::fromLatin1(kCounter);
        DeploymentSettings::setForTests(settings);
        tagsBox().put("list", tagCatalogue());
    }

    std::unique_ptr<State> make(QJsonValue customer, QString defaultAction = {}, bool canEdit = true)
    {
        OrderCustomerDialogInputs inputs;
        inputs.order = QJsonObject{{"_id", "o1"}, {"pos_observations", "window seat"}};
        inputs.customer = customer;
        inputs.canEdit = canEdit;
        inputs.defaultAction = defaultAction;
        return std::make_unique<State>(inputs);
    }

    TempStore store;
    RecordingUiServices ui;
};

QStringList tileActions(const State& state)
{
    QStringList out;
    for (const auto& [action, label] : state.menuTiles())
        out.append(action + u'=' + label);
    return out;
}

} // namespace

TEST_F(CustomerStateTest, CounterCustomerMissingAndRealCustomerOpenDifferently)
{
    struct Case
    {
        const char* name;
        QJsonValue customer;
        QStringList tiles;
        QString formTitle;
        QString familyName;
    };
    const QList<Case> cases{
        {"counter",
         person(QString::fromLatin1(kCounter), {"tag_vip"}),
         {"search=customer.action.search", "pos_observations=customer.action.edit_pos_observations"},
         "customer.action.search",
         ""},
        {"none",
         QJsonValue(),
         {"search=customer.action.edit", "pos_observations=customer.action.edit_pos_observations",
          "tags=customer.action.edit_tags"},
         "customer.action.edit",
         ""},
        {"person",
         person("emile@example.invalid"),
         {"search=customer.action.edit", "pos_observations=customer.action.edit_pos_observations",
          "tags=customer.action.edit_tags"},
         "customer.action.edit",
         "Perrin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = make(c.customer);
        EXPECT_EQ(tileActions(*state), c.tiles);
        EXPECT_EQ(state->titleKey(), u"customer.action.manage"_s);
        state->setActiveAction(u"search"_s);
        EXPECT_EQ(state->titleKey(), c.formTitle);
        EXPECT_EQ(state->text(State::FamilyName), c.familyName);
        EXPECT_EQ(state->text(State::Observations), u"window seat"_s);
    }
    // The counter customer's tags are not taken.
    EXPECT_TRUE(make(person(QString::fromLatin1(kCounter), {"tag_vip"}))->currentCustomerTags().isEmpty());
}

// "general.edit" on the action menu validates the customer form as loaded, as it does on the form: a
// customer that passes is handed; without a family name (the switch off), or with the switch on and no
// valid e-mail, the red banner says why and the menu stays.
TEST_F(CustomerStateTest, EditOnTheMenuValidatesTheFormAsLoaded)
{
    struct Case
    {
        const char* name;
        QJsonValue customer;
        const char* email;   // typed with the switch on; none: the switch stays off
        const char* warning; // none: handed
    };
    const Case cases[] = {
        {"counter", person(QString::fromLatin1(kCounter)), nullptr, "customer.warning_family_name"},
        {"none", QJsonValue(), nullptr, "customer.warning_family_name"},
        {"person", person("emile@example.invalid"), nullptr, nullptr},
        {"none, a valid e-mail", QJsonValue(), "zoe@new.invalid", nullptr},
        {"none, an e-mail without a dot", QJsonValue(), "zoe@new", "customer.warning_email"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.banners.clear();
        auto state = make(c.customer);
        if (c.email) {
            state->setCustomerEmailActivated(true);
            state->setText(State::Email, QString::fromLatin1(c.email));
        }
        ASSERT_TRUE(state->showsMenu());
        const auto result = state->validate();
        EXPECT_TRUE(state->showsMenu()) << "the menu stays";
        if (!c.warning) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->kind, u"customer"_s);
            EXPECT_EQ(result->map, state->customerResult());
            EXPECT_TRUE(ui.banners.isEmpty());
            continue;
        }
        EXPECT_FALSE(result);
        ASSERT_EQ(ui.banners.size(), 1);
        EXPECT_EQ(ui.banners.at(0).text, i18n(QString::fromLatin1(c.warning)));
        EXPECT_EQ(ui.banners.at(0).color, banner_colors::redAccent);
    }
}

TEST_F(CustomerStateTest, TheResultSendsTheStoredEmailUnlessTheSwitchIsOn)
{
    struct Case
    {
        const char* name;
        QString stored;
        bool switchOn;
        QString typed;
        QString shownEmail;
        QString sentEmail;
    };
    const QList<Case> cases{
        {"plain, switch off", "emile@example.invalid", false, {}, "emile@example.invalid", "emile@example.invalid"},
        {"noemail+, switch off", "noemail+lucie@demo.invalid", false, {}, "", "noemail+lucie@demo.invalid"},
        {"noemail+, switch on", "noemail+lucie@demo.invalid", true, "lucie@new.invalid", "", "lucie@new.invalid"},
        {"typed ignored while off", "emile@example.invalid", false, "other@x.invalid", "emile@example.invalid",
         "emile@example.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = make(person(c.stored), u"search"_s);
        EXPECT_EQ(state->text(State::Email), c.shownEmail);
        state->setCustomerEmailActivated(c.switchOn);
        if (!c.typed.isEmpty())
            state->setText(State::Email, c.typed);
        const auto result = state->validate();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->kind, u"customer"_s);
        EXPECT_EQ(result->map,
                  QJsonObject({
                      {"current_email", c.stored},
                      {"source", "Radio"},
                      {"company", QJsonObject{{"name", "ACME"}, {"vat_number", "FR1"}}},
                      {"user", QJsonObject{{"name", QJsonObject{{"family_name", "Perrin"}, {"given_name", "Émile"}}},
                                           {"email", c.sentEmail},
                                           {"phone_mobile", "0600"},
                                           {"postal_code", "75011"}}},
                  }));
    }
}

TEST_F(CustomerStateTest, TheEmailCheckTestsOnlyTheBeginning)
{
    const QList<std::pair<QString, bool>> cases{{"ann@example.com", true},  {"ann@example.com!!", true},
                                                {"a.b+c@ex.fr", true},      {"ann@example", false},
                                                {"@example.com", false},    {"", false},
                                                {"ann example@x.fr", false}};
    for (const auto& [email, valid] : cases) {
        SCOPED_TRACE(email.toStdString());
        EXPECT_EQ(State::emailLooksValid(email), valid);
        auto state = make(QJsonValue(), u"search"_s);
        state->setCustomerEmailActivated(true);
        state->setText(State::Email, email);
        ui.banners.clear();
        EXPECT_EQ(state->validate().has_value(), valid);
        if (!valid) {
            ASSERT_EQ(ui.banners.size(), 1);
            EXPECT_EQ(ui.banners.at(0).text, i18n(u"customer.warning_email"_s));
        }
    }
}

TEST_F(CustomerStateTest, SourcesComeFromTheSettingAfterAnEmptyChoice)
{
    configBox().put("customerAskSourceList", "Radio;Flyer");
    EXPECT_EQ(make(QJsonValue())->allowedCustomerSource(), (QStringList{"", "Radio", "Flyer"}));
    configBox().put("customerAskSourceList", "");
    EXPECT_EQ(make(QJsonValue())->allowedCustomerSource(), QStringList{""});
    // A source outside the choices stays in the result until another one is picked.
    auto state = make(person("a@b.fr"));
    EXPECT_EQ(state->validate()->map["source"], "Radio");
    state->setCustomerSourceSelected(u""_s);
    EXPECT_EQ(state->validate()->map["source"], "");
}

TEST_F(CustomerStateTest, TagTapsToggleAndRemoveEveryEqualEntry)
{
    auto state = make(person("a@b.fr", {"tag_vip", "tag_new", "tag_vip"}), u"tags"_s);
    EXPECT_TRUE(hasTag(state->currentCustomerTags(), u"tag_vip"_s));
    state->tapTag(u"tag_vip"_s, true);
    EXPECT_EQ(state->currentCustomerTags(), QJsonArray{"tag_new"});
    state->tapTag(u"tag_company"_s, false);
    state->tapTag(u"tag_company"_s, true);
    EXPECT_EQ(state->currentCustomerTags(), QJsonArray{"tag_new"});
    EXPECT_EQ(state->validate()->map, QJsonObject({{"tags", QJsonArray{"tag_new"}}}));
    // Text forms are compared: a number matches its text.
    EXPECT_TRUE(hasTag(QJsonArray{12}, u"12"_s));
    EXPECT_FALSE(hasTag(QJsonArray(), u"12"_s));

    auto observations = make(QJsonValue(), u"pos_observations"_s);
    observations->setText(State::Observations, u""_s);
    const auto result = observations->validate();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, u"observations"_s);
    EXPECT_EQ(result->map, QJsonObject({{"pos_observations", ""}}));
}

TEST_F(CustomerStateTest, WithoutTheRightNothingChangesAndNothingIsHanded)
{
    for (const QString& view : {u""_s, u"search"_s, u"tags"_s, u"pos_observations"_s}) {
        SCOPED_TRACE(view.toStdString());
        auto state = make(person("a@b.fr", {"tag_vip"}), view, false);
        state->setText(State::FamilyName, u"Other"_s);
        state->tapTag(u"tag_vip"_s, true);
        EXPECT_EQ(state->text(State::FamilyName), u"Perrin"_s);
        EXPECT_EQ(state->currentCustomerTags(), QJsonArray{"tag_vip"});
        EXPECT_FALSE(state->validate());
        EXPECT_FALSE(state->offersSearch());
    }
}

// ---- the real dialog against the demo back-end ----

namespace {

class CustomerDialogTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel(QString::fromLatin1(GetParam()));
        DeploymentSettings settings = DeploymentSettings::current();
        settings.counterCustomerEmail = QString::fromLatin1(kCounter);
        DeploymentSettings::setForTests(settings);
        tagsBox().put("list", tagCatalogue());
        window.resize(1280, 800);
        window.show();
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        orderId = (*created)["order"]["_id"].toString();
    }

    OrderCustomerDialogInputs inputs(QString defaultAction = {})
    {
        OrderCustomerDialogInputs in;
        in.order = orderBox().get("order").toObject();
        in.customer = in.order.value("customer");
        in.locked = in.order.value("locked").toBool();
        in.canEdit = hasPermissionToEdit;
        in.defaultAction = defaultAction;
        return in;
    }

    // Opens the dialog, lets `drive` act on it, and saves what it hands as an opener does.
    void openAndSave(OrderCustomerDialogInputs in, const std::function<void(OrderDialogCustomerBase*)>& drive)
    {
        auto task = [](OrderCustomerDialogInputs i) -> QCoro::Task<void> {
            const auto result = co_await OrderCustomerDialogController::render(i);
            if (result)
                co_await saveCustomerDialogResult(result->map, result->kind);
        }(in);
        OrderDialogCustomerBase* dialog = openDialog<OrderDialogCustomerBase>(u"orderCustomerDialog"_s);
        ASSERT_TRUE(dialog);
        drive(dialog);
        if (dialog && dialog->isVisible() && !testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }, 300))
            dialog->reject();
        testenv::run(std::move(task));
    }

    RecordingUiServices ui;
    QMainWindow window;
    QString orderId;
    bool hasPermissionToEdit = true;
};

void type(QLineEdit* input, const QString& text)
{
    input->setFocus();
    QTest::keyClicks(input, text);
}

} // namespace

TEST_P(CustomerDialogTest, ABurstOfKeysSearchesOnceAndAPickedCustomerIsSavedWithItsStoredEmail)
{
    clearJournal();
    openAndSave(inputs(u"search"_s), [&](OrderDialogCustomerBase* dialog) {
        auto* search = dialog->findChild<QLineEdit*>(u"customerSearchInput"_s);
        ASSERT_TRUE(search && search->isVisible());
        type(search, u"perr"_s);
        store.clock().advance(900ms);
        EXPECT_TRUE(requests("/api/v2/customers/json").isEmpty());
        store.clock().advance(200ms);
        auto* results = dialog->findChild<QListView*>(u"customerSearchResults"_s);
        ASSERT_TRUE(testenv::waitFor([&] { return results->isVisible() && results->model()->rowCount() == 1; }));
        const QJsonArray searches = requests("/api/v2/customers/json");
        ASSERT_EQ(searches.size(), 1);
        EXPECT_EQ(searches.at(0)["query"]["q"], "perr");

        const QRect row = results->visualRect(results->model()->index(0, 0));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(dialog->findChild<QLineEdit*>(u"customerFamilyName"_s)->text(), u"Perrin"_s);
        EXPECT_FALSE(results->isVisible());
        dialog->validateButton()->click();
    });
    const QJsonArray saves = requests("/api/v2/pos/orders/" + orderId + "/update-customer-pos");
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.at(0)["body"]["current_email"], "emile.perrin@example.invalid");
    EXPECT_EQ(saves.at(0)["body"]["user"]["name"]["family_name"], "Perrin");
    EXPECT_EQ(orderBox().get("order")["customer"]["user"]["email"], "emile.perrin@example.invalid");
}

TEST_P(CustomerDialogTest, OnlyTheLargeLayoutTakesATextThatFoundNothingAsTheEmail)
{
    const bool large = QString::fromLatin1(GetParam()) != u"A920"_s;
    openAndSave(inputs(u"search"_s), [&](OrderDialogCustomerBase* dialog) {
        type(dialog->findChild<QLineEdit*>(u"customerSearchInput"_s), u"zoe@new.invalid"_s);
        store.clock().advance(1000ms);
        auto* add = dialog->findChild<QPushButton*>(u"customerAddFromEmail"_s);
        ASSERT_TRUE(testenv::waitFor([&] { return dialog->state()->searchFoundNothing(); }));
        EXPECT_EQ(add->isVisible(), large);
        if (!large)
            return;
        add->click();
        EXPECT_TRUE(dialog->findChild<QCheckBox*>(u"customerEmailSwitch"_s)->isChecked());
        EXPECT_EQ(dialog->findChild<QLineEdit*>(u"customerEmail"_s)->text(), u"zoe@new.invalid"_s);
        dialog->validateButton()->click();
    });
    const QJsonArray saves = requests("/api/v2/pos/orders/" + orderId + "/update-customer-pos");
    ASSERT_EQ(saves.size(), large ? 1 : 0);
    if (large) {
        EXPECT_EQ(saves.at(0)["body"]["user"]["email"], "zoe@new.invalid");
    }
}

TEST_P(CustomerDialogTest, TagTapsAndObservationsReachTheirRoutes)
{
    testenv::run(editCustomer(QJsonObject{{"_id", "cus_tagged"}}));
    clearJournal();
    openAndSave(inputs(), [&](OrderDialogCustomerBase* dialog) {
        auto* tile = dialog->findChild<QPushButton*>(u"customerMenu_tags"_s);
        ASSERT_TRUE(tile);
        tile->click();
        auto* grid = dialog->findChild<TagsGrid*>();
        ASSERT_TRUE(grid && grid->isVisible());
        EXPECT_EQ(grid->columns(), QString::fromLatin1(GetParam()) == u"A920"_s ? 2 : 3);
        // "tag_vip" is there twice: one tap takes both away; two taps add two tags.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(u"tag_vip"_s).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(u"tag_company"_s).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(u"tag_vip"_s).center());
        dialog->validateButton()->click();
    });
    const QJsonArray tags = requests("/api/v2/customers/cus_tagged/tags");
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags.at(0)["body"], QJsonObject({{"tags", QJsonArray{"tag_new", "tag_company", "tag_vip"}}}));

    openAndSave(inputs(u"pos_observations"_s), [&](OrderDialogCustomerBase* dialog) {
        auto* input = dialog->findChild<QLineEdit*>(u"customerObservations"_s);
        input->clear();
        type(input, u"near the bar"_s);
        dialog->validateButton()->click();
    });
    const QJsonArray observations = requests("/api/v2/pos/orders/" + orderId + "/pos-observations");
    ASSERT_EQ(observations.size(), 1);
    EXPECT_EQ(observations.at(0)["body"], QJsonObject({{"pos_observations", "near the bar"}}));
    EXPECT_EQ(orderBox().get("order")["pos_observations"], "near the bar");
}

TEST_P(CustomerDialogTest, WithoutTheRightToEditTheFormIsReadOnlyAndNothingIsPosted)
{
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addOrder"}}});
    hasPermissionToEdit = false;
    clearJournal();
    openAndSave(inputs(u"search"_s), [&](OrderDialogCustomerBase* dialog) {
        EXPECT_FALSE(dialog->findChild<QLineEdit*>(u"customerSearchInput"_s)->isVisible());
        auto* family = dialog->findChild<QLineEdit*>(u"customerFamilyName"_s);
        EXPECT_TRUE(family->isReadOnly());
        EXPECT_FALSE(dialog->validateButton()->isVisible());
        dialog->validateButton()->click();
    });
    EXPECT_TRUE(journal().isEmpty());
}

TEST_P(CustomerDialogTest, BackReturnsToTheMenuAndTheLoyaltyButtonGoes)
{
    testenv::run(baseApi().post("/orders/" + orderId + "/loyalty-card", QJsonObject{{"uuid", "250100000001"}}));
    testenv::run(refreshCurrentOrder(orderId));
    openAndSave(inputs(u"search"_s), [&](OrderDialogCustomerBase* dialog) {
        auto* loyalty = dialog->findChild<QPushButton*>(u"customerLoadLoyalty"_s);
        ASSERT_TRUE(loyalty->isVisible());
        loyalty->click();
        auto* family = dialog->findChild<QLineEdit*>(u"customerFamilyName"_s);
        ASSERT_TRUE(testenv::waitFor([&] { return family->text() == u"Roux"_s; }));
        EXPECT_FALSE(dialog->findChild<QCheckBox*>(u"customerEmailSwitch"_s)->isChecked());
        EXPECT_EQ(dialog->closeButton()->text(), i18n(u"general.back"_s));
        dialog->closeButton()->click();
        EXPECT_FALSE(loyalty->isVisible());
        EXPECT_EQ(dialog->closeButton()->text(), i18n(u"general.close"_s));
        EXPECT_EQ(dialog->findChild<QLabel*>(u"customerDialogTitle"_s)->text(), i18n(u"customer.action.manage"_s));
        // What was typed survives the way back.
        dialog->findChild<QPushButton*>(u"customerMenu_search"_s)->click();
        EXPECT_EQ(family->text(), u"Roux"_s);
        dialog->closeButton()->click();
        dialog->closeButton()->click();
    });
    EXPECT_TRUE(requests("/api/v2/pos/orders/" + orderId + "/update-customer-pos").isEmpty());
}

// On an order without a customer, "Modifier" on the menu validates the form as loaded: "Le nom est
// requis" in red, the dialog stays open on its menu and nothing is posted. A name typed in the form is
// then handed by the same button on the menu.
TEST_P(CustomerDialogTest, EditOnTheMenuWithoutANameWarnsAndStaysOpen)
{
    const testenv::InFrench french;
    ASSERT_TRUE(french.loaded());
    clearJournal();
    openAndSave(inputs(), [&](OrderDialogCustomerBase* dialog) {
        auto* family = dialog->findChild<QLineEdit*>(u"customerFamilyName"_s);
        ASSERT_TRUE(dialog->state()->showsMenu());
        ASSERT_FALSE(dialog->findChild<QCheckBox*>(u"customerEmailSwitch"_s)->isChecked());
        ASSERT_TRUE(family->text().isEmpty());
        EXPECT_EQ(dialog->validateButton()->text(), u"Modifier"_s);

        dialog->validateButton()->click();
        ASSERT_EQ(ui.banners.size(), 1);
        EXPECT_EQ(ui.banners.at(0).text, u"Le nom est requis"_s);
        EXPECT_EQ(ui.banners.at(0).color, banner_colors::redAccent);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->state()->showsMenu()) << "the menu stays";
        EXPECT_FALSE(family->isVisible());
        EXPECT_TRUE(requests("/api/v2/pos/orders/" + orderId + "/update-customer-pos").isEmpty());

        dialog->findChild<QPushButton*>(u"customerMenu_search"_s)->click();
        type(family, u"Martin"_s);
        dialog->closeButton()->click();
        ASSERT_TRUE(dialog->state()->showsMenu());
        dialog->validateButton()->click();
        EXPECT_EQ(ui.banners.size(), 1);
    });
    const QJsonArray saves = requests("/api/v2/pos/orders/" + orderId + "/update-customer-pos");
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.at(0)["body"]["user"]["name"]["family_name"], "Martin");
}

INSTANTIATE_TEST_SUITE_P(Layouts, CustomerDialogTest, ::testing::Values("A920", "E800"));

TEST(CustomerDialogNoLayout, AModelWithoutLayoutShowsNothing)
{
    TempStore store;
    testenv::setDeviceModel("X100");
    const auto result = testenv::run(OrderCustomerDialogController::render(OrderCustomerDialogInputs{}));
    EXPECT_FALSE(result);
    EXPECT_FALSE(testenv::openDialog(u"orderCustomerDialog"_s));
}
