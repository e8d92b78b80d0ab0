// What the order's rows say about what the demo back-end holds: a slot of several categories, a
// package with a drink several times over and a one-player slot, handed over from the cart and read
// back from the order's lines; and the cake message of the package wizard, typed on either layout,
// from the wizard's field to the estimate, the posted line and the package's row.
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/packages/package_selection_model.h"
#include "domain/packages/package_wizard.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/cart_save.h"
#include "support/test_env.h"
#include "ui/catalogue/grid_card.h"
#include "ui/common/bottom_sheet.h"
#include "ui/order/order_row_text.h"
#include "ui/packages/add_package_wizard.h"
#include "ui/product/product_choosers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString money(double cents) { return formatCurrency(cents / 100.0); }
QString tickets(int count) { return "(" + i18nPlural("ticket.number_ticket", count) + ")"; }
QString players(int count) { return i18nPlural("booking.number_person", count); }

const char* const kMessage = "Joyeux anniversaire Zoe";

class OrderLineTextsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("WINDOWS");
        loadSeedLists({"products", "rooms", "attributes", "attributeValues", "customerCategories"});
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        resetCart();
        clearJournal();
    }

    // The cart handed to the order as the panel's validation does it.
    void handOver()
    {
        const CartHandOverResult result = testenv::run(handOverCart(cartSaveOf(cartLines())));
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
    }

    QJsonObject order() { return orderBox().get("order").toObject(); }

    // The display line that `pick` chooses.
    QJsonObject displayLine(const std::function<bool(const QJsonObject&)>& pick)
    {
        for (const QJsonValue& line : order()["lines"].toArray())
            if (pick(line.toObject()))
                return line.toObject();
        return {};
    }
    QJsonObject bookingOn(const QString& slot)
    {
        return displayLine([&](const QJsonObject& l) { return !l["is_package"].toBool() && l["slot"] == slot; });
    }
    QJsonObject packageLine()
    {
        return displayLine([](const QJsonObject& l) { return l["is_package"].toBool(); });
    }
    QString dump() { return QJsonDocument(order()["lines"].toArray()).toJson(); }

    static void tap(QWidget* parent, const QString& name)
    {
        auto* tile = parent->findChild<GridCard*>(name);
        ASSERT_TRUE(tile) << name.toStdString();
        tile->click();
        testenv::processEvents();
    }

    // Types the cake message into the field of its free-text attribute and leaves the field.
    static void typeMessage(QWidget* parent)
    {
        QLineEdit* field = nullptr; // the editor's parts of earlier choices may still wait to be deleted
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QLineEdit* f : parent->findChildren<QLineEdit*>("attributeText_attr_cake_message"))
                if (f->isVisible())
                    field = f;
            return field != nullptr;
        })) << "the text attribute has its field";
        field->setFocus();
        QTest::keyClicks(field, kMessage);
        QTest::keyClick(field, Qt::Key_Return);
        testenv::processEvents();
    }

    QString orderId;
    RecordingUiServices ui;
};

TEST_F(OrderLineTextsE2eTest, RowsCountTheTicketsAndItemsOfWhatTheyStandFor)
{
    const QString slotOfFour = "pirates-20300108-1400";
    const QString slotOfOne = "vr-20300110-1400"; // a room that takes one player
    const QString packageSlot = "pirates-20300109-1400";
    auto slotLine = [](const QString& room, const QString& slot, QJsonArray players) {
        return QJsonObject{{"line_type", "slot"}, {"room", room},  {"slot", slot},
                           {"mode", "validate"},  {"quantity", 1}, {"players", players}};
    };
    auto count = [](const char* category, int n) { return QJsonObject{{"_id", category}, {"value", n}}; };
    cartAddLine(slotLine("room_pirates", slotOfFour, {count("cc_adult", 3), count("cc_child", 1)}));
    cartAddLine(slotLine("room_vr", slotOfOne, {count("cc_adult", 1)}));
    cartAddLine(QJsonObject{
        {"line_type", "package"},
        {"package", "prd_pkg_birthday"},
        {"quantity", 1},
        {"orderLines", QJsonArray{QJsonObject{{"product", "prd_cake"},
                                              {"quantity", 1},
                                              {"package", "prd_pkg_birthday"},
                                              {"package_item", "pki_birthday_cake"},
                                              {"product_attributes", QJsonArray()}},
                                  QJsonObject{{"product", "prd_soda"},
                                              {"quantity", 5},
                                              {"package", "prd_pkg_birthday"},
                                              {"package_item", "pki_birthday_drinks"},
                                              {"product_attributes", QJsonArray()}}}},
        {"slotLines",
         QJsonArray{QJsonObject{
             {"room", "room_pirates"},
             {"slot", packageSlot},
             {"package", "prd_pkg_birthday"},
             {"package_item", "pki_birthday_room"},
             {"players_category", QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 2}},
                                             QJsonObject{{"customer_category", "cc_child"}, {"players", 2}}}}}}}});
    handOver();

    // What the back-end was given: the players of each booking and the drinks five times over.
    const QJsonArray saves = requests(api("/bookings/save"));
    ASSERT_EQ(saves.size(), 3) << paths(journal(), true).join(", ").toStdString();
    EXPECT_EQ(saves[0]["body"]["players"].toArray(), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 3}},
                                                                 QJsonObject{{"_id", "cc_child"}, {"value", 1}}}));
    bool sodasSent = false;
    for (const QJsonValue& post : requests(api("/orders/" + orderId + "/lines")))
        for (const QJsonValue& line : post["body"]["lines"].toArray())
            sodasSent = sodasSent || (line["product"] == "prd_soda" && line["quantity"].toInt() == 5);
    EXPECT_TRUE(sodasSent);

    const QJsonObject ofFour = bookingOn(slotOfFour);
    const QJsonObject ofOne = bookingOn(slotOfOne);
    const QJsonObject package = packageLine();
    ASSERT_FALSE(ofFour.isEmpty()) << dump().toStdString();
    ASSERT_FALSE(ofOne.isEmpty()) << dump().toStdString();
    ASSERT_FALSE(package.isEmpty()) << dump().toStdString();

    struct Case
    {
        const char* name;
        QJsonObject line;
        QString title;
        QString detailEnd;
        QString bottom;
        QString tickets;
        QStringList subRows;
        QString price;
    };
    const QString pirates = "Le Trésor des Pirates";
    const Case cases[] = {
        {"slot of 3 + 1",
         ofFour,
         pirates,
         players(4),
         "",
         tickets(4),
         {"3 " + QString("Adulte") + " (" + money(2800) + ") " + tickets(3),
          "1 " + QString("Enfant") + " (" + money(2200) + ") " + tickets(1)},
         money(3 * 2800 + 2200)},
        {"one ticket", ofOne, "Arène VR", players(1), "1 Adulte (" + money(1500) + ")", tickets(1), {}, money(1500)},
        {"package of 2 + 2 with five sodas",
         package,
         "Formule anniversaire",
         "",
         "",
         tickets(4),
         {"", "1 × Gâteau d'anniversaire ( " + money(0) + " )", "5 × Soda 33cl ( " + money(1000) + " )"},
         money(15000 + 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderRowText text = orderRowText(order(), c.line, true, false);
        EXPECT_TRUE(text.title.startsWith(c.title)) << text.title.toStdString();
        EXPECT_TRUE(c.detailEnd.isEmpty() ? text.detail.isEmpty() : text.detail.endsWith(c.detailEnd))
            << text.detail.toStdString();
        EXPECT_EQ(text.bottom, c.bottom);
        EXPECT_EQ(text.tickets, c.tickets);
        ASSERT_EQ(text.subRows.size(), c.subRows.size()) << text.subRows.join(" | ").toStdString();
        for (qsizetype i = 0; i < c.subRows.size(); ++i) {
            // The package's room row holds its booking's date: only its end is fixed here.
            if (c.subRows[i].isEmpty())
                EXPECT_TRUE(text.subRows[i].startsWith(pirates + " - ")
                            && text.subRows[i].endsWith(players(4) + " ( " + money(15000) + " )"))
                    << text.subRows[i].toStdString();
            else
                EXPECT_EQ(text.subRows[i], c.subRows[i]);
        }
        EXPECT_EQ(text.price, c.price);
    }
}

TEST_F(OrderLineTextsE2eTest, APricedSupplementIsWrittenOnceWithItsPrice)
{
    // The server keeps every chosen attribute on the product's line and makes one priced line per
    // supplement: the row shows the supplement on that line's sub-row only.
    auto attribute = [](const char* attribute, const char* value) {
        return QJsonObject{{"attribute", attribute}, {"value", value}};
    };
    auto burger = [&](QJsonArray attributes) {
        return QJsonObject{{"product", "prd_burger"},
                           {"price", "prc_burger"},
                           {"quantity", 2},
                           {"product_attributes", attributes}};
    };
    const QJsonArray lines{
        burger({attribute("attr_cooking", "av_cooking_medium"), attribute("attr_toppings", "av_topping_cheese"),
                attribute("attr_toppings", "av_topping_bacon")}),
        burger({attribute("attr_toppings", "av_topping_bacon")}),
        burger({attribute("attr_cooking", "av_cooking_medium")}),
    };
    ASSERT_TRUE(testenv::run(baseApi().post("/orders/" + orderId + "/lines", QJsonObject{{"lines", lines}})));
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));

    QList<QStringList> rows;
    for (const QJsonValue& line : order()["lines"].toArray())
        if (line["product"]["_id"] == "prd_burger")
            rows.append(orderRowText(order(), line.toObject(), true, false).subRows);
    const QString cheese = " Suppléments : Fromage ( " + money(100) + " )";
    const QString bacon = " Suppléments : Bacon ( " + money(150) + " )";
    const QList<QStringList> expected{{"Cuisson : À point", cheese, bacon}, {bacon}, {"Cuisson : À point"}};
    EXPECT_EQ(rows, expected) << dump().toStdString();
}

TEST_F(OrderLineTextsE2eTest, TheCakeMessageTypedInTheWizardReachesThePackageLineOnBothLayouts)
{
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "large");
        testenv::setDeviceModel(phone ? "A920" : "WINDOWS");
        ASSERT_TRUE(testenv::run(createOrder()));
        orderId = orderBox().get("id").toString();
        const QString slot = phone ? "pirates-20300112-1400" : "pirates-20300111-1400";
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        window.resize(phone ? QSize(720, 1280) : QSize(1280, 800));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        clearJournal();

        PackageSelectionModel* m = nullptr;
        if (!phone) {
            auto* dialog = new DialogOrderAddPackage(product("prd_pkg_birthday"), &window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<DialogOrderAddPackage> guard(dialog);
            dialog->open();
            m = dialog->model()->selection();
            tap(dialog, "packageTile_1_0"); // the cake
            typeMessage(dialog);
            tap(dialog, "packageTile_2_0"); // the soda
            tap(dialog, "packageTile_0_0"); // the room
            m->selectSlot(QJsonObject{{"slotId", slot}, {"start", "2030-01-11 14:00:00"}});
            m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}}}});
            ASSERT_TRUE(m->isComplete()) << m->missingText().toStdString();
            QTest::mouseClick(dialog->validateButton(), Qt::LeftButton); // to the linked products
            QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));
        } else {
            auto* content = new BuildBottomSheetContentAddPackage(product("prd_pkg_birthday"));
            auto* sheet = new BottomSheet(content, &window);
            sheet->setAnimationDuration(0);
            QPointer<BuildBottomSheetContentAddPackage> guard(content);
            bool finished = false;
            // Heard while this block lives: the sheet stays in the window after it.
            const QObject listening;
            QObject::connect(content, &BuildBottomSheetContentAddPackage::finished, &listening, [&, sheet](bool added) {
                finished = added;
                sheet->dismiss(added ? 1 : 0);
            });
            QCoro::Task<int> shown = showBottomSheet(sheet);
            testenv::processEvents();
            m = content->model()->selection();
            tap(content, "packageTile_1_0"); // the cake: its customisation sheet opens
            auto* custom = window.findChild<OrderBottomSheetPackageAttributesContent*>();
            ASSERT_TRUE(custom);
            typeMessage(custom);
            custom->findChild<QPushButton*>("packageSheetValidate")->click();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !window.findChild<OrderBottomSheetPackageAttributesContent*>(); }));
            tap(content, "packageTile_2_0");
            tap(content, "packageTile_0_0");
            m->selectSlot(QJsonObject{{"slotId", slot}, {"start", "2030-01-12 14:00:00"}});
            m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}}}});
            if (auto* roomSheet = window.findChild<OrderBottomSheetPackageAttributesContent*>())
                roomSheet->findChild<QPushButton*>("packageSheetValidate")->click();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !window.findChild<OrderBottomSheetPackageAttributesContent*>(); }));
            ASSERT_TRUE(m->isComplete()) << m->missingText().toStdString();
            for (int step = 0; step < 2 && !finished; ++step) {
                content->findChild<QPushButton*>("sheetValidate")->click();
                QTest::qWait(50);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
            QCoro::waitFor(shown);
        }

        const QJsonObject typed{{"attribute", "attr_cake_message"}, {"value", kMessage}};
        const QJsonArray estimates = requests(api("/pos/estimate-cart-json"));
        ASSERT_EQ(estimates.size(), 1);
        bool estimated = false;
        for (const QJsonValue& item : estimates[0]["body"]["cart_items"].toArray())
            estimated = estimated || (item["product"] == "prd_cake" && item["product_attributes"] == QJsonArray{typed});
        EXPECT_TRUE(estimated) << QJsonDocument(estimates[0]["body"].toObject()).toJson().toStdString();

        handOver();
        bool posted = false;
        for (const QJsonValue& post : requests(api("/orders/" + orderId + "/lines")))
            for (const QJsonValue& line : post["body"]["lines"].toArray())
                posted = posted || (line["product"] == "prd_cake" && line["product_attributes"] == QJsonArray{typed});
        EXPECT_TRUE(posted);
        const OrderRowText text = orderRowText(order(), packageLine(), true, false);
        EXPECT_TRUE(text.subRows.contains("1 × Gâteau d'anniversaire ( Message sur le gâteau : " + QString(kMessage)
                                          + " ) ( " + money(0) + " )"))
            << text.subRows.join(" | ").toStdString();
    }
}

} // namespace
