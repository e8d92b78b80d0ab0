// The add-package wizard and the package-line editor against the demo back-end, read from what it
// received: one estimate of the sub-lines (products first) and one package cart line; once the cart is
// handed over, the product sub-lines posted together with one group and package uuid and the room
// booked; a refusal adds nothing and keeps the wizard; the editor's bodies, and a failure midway.
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/order/order_requests.h"
#include "domain/packages/package_selection_model.h"
#include "domain/packages/package_wizard.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "ui/catalogue/grid_card.h"
#include "ui/packages/add_package_wizard.h"
#include "ui/packages/dialog_order_edit_line_package.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

// A free slot far from the seeded bookings.
const char* const kSlot = "pirates-20300105-1400";

QJsonObject slotRecord() { return QJsonObject{{"slotId", kSlot}, {"start", "2030-01-05 14:00:00"}}; }

class PackageWizardE2eTest : public LoggedInBackendFixture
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

    static void tap(QWidget* parent, const QString& name)
    {
        auto* tile = parent->findChild<GridCard*>(name);
        ASSERT_TRUE(tile) << name.toStdString();
        tile->click();
        testenv::processEvents();
    }

    // The birthday package's choices: the room (slot, two adults, one child), the cake, three sodas.
    void choose(DialogOrderAddPackage* dialog)
    {
        PackageSelectionModel* m = dialog->model()->selection();
        // Items by weight: room, cake, drinks.
        tap(dialog, "packageTile_1_0");
        tap(dialog, "packageTile_2_0");
        auto* three = dialog->findChild<QAbstractButton*>("quantity_3");
        ASSERT_TRUE(three);
        three->click();
        tap(dialog, "packageTile_0_0");
        ASSERT_EQ(m->currentItem(), 0);
        // The slot views stand in until they are built: the picks go through the model as theirs do.
        m->selectSlot(slotRecord());
        m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}, {"cc_child", 1}}}});
        ASSERT_TRUE(m->isComplete()) << m->missingText().toStdString();
    }

    QJsonArray estimates()
    {
        QJsonArray bodies;
        for (const QJsonValue& entry : requests(api("/pos/estimate-cart-json")))
            bodies.append(entry["body"]["cart_items"]);
        return bodies;
    }

    CartSave save()
    {
        const QJsonArray validated = cartLines();
        const QJsonObject prepared = prepareCartLines(validated);
        CartSave event;
        event.cartLines = prepared["cartLines"].toArray();
        event.orderLines = prepared["orderLines"].toArray();
        event.slotLines = prepared["slotLines"].toArray();
        event.validatedLines = validated;
        return event;
    }

    // The order's display line of the package.
    QJsonObject packageDisplayLine()
    {
        for (const QJsonValue& line : getIn(orderBox().get("order"), u"lines").toArray())
            if (line["is_package"].toBool())
                return line.toObject();
        return {};
    }

    QString orderId;
    RecordingUiServices ui;
};

TEST_F(PackageWizardE2eTest, OneEstimateOnePackageLineThenSubLinesSharingTheirUuids)
{
    auto* dialog = new DialogOrderAddPackage(product("prd_pkg_birthday"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DialogOrderAddPackage> guard(dialog);
    dialog->open();
    EXPECT_EQ(dialog->validateButton()->text(), "Next step");
    choose(dialog);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton); // to the linked products
    EXPECT_EQ(dialog->model()->step(), AddPackageWizardModel::Step::LinkedProducts);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));

    const QJsonArray sent = estimates();
    ASSERT_EQ(sent.size(), 1);
    const QJsonArray items = sent[0].toArray();
    ASSERT_EQ(items.size(), 3) << QJsonDocument(items).toJson().toStdString();
    EXPECT_EQ(items[0]["product"].toString(), "prd_cake");
    EXPECT_EQ(items[1]["product"].toString(), "prd_soda");
    EXPECT_EQ(items[1]["quantity"].toInt(), 3);
    EXPECT_EQ(items[2]["room"].toString(), "room_pirates");
    EXPECT_EQ(items[2]["slot"].toString(), kSlot);

    const QJsonArray lines = cartLines();
    ASSERT_EQ(lines.size(), 1) << "no linked product was raised";
    const QJsonObject line = lines[0].toObject();
    EXPECT_EQ(line["line_type"].toString(), "package");
    EXPECT_EQ(line["package"].toString(), "prd_pkg_birthday");
    EXPECT_GT(line["amount_charged"].toDouble(), 0) << "priced by the estimate";

    clearJournal();
    const CartHandOverResult result = testenv::run(handOverCart(save()));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QJsonArray booked = requests(api("/bookings/save"));
    ASSERT_EQ(booked.size(), 1);
    const QJsonArray posted = requests(api("/orders/" + orderId + "/lines"));
    ASSERT_EQ(posted.size(), 1);
    const QJsonArray subLines = posted[0]["body"]["lines"].toArray();
    ASSERT_EQ(subLines.size(), 2);
    const QString group = subLines[0]["group_uuid"].toString();
    const QString packageUuid = subLines[0]["package_uuid"].toString();
    EXPECT_FALSE(group.isEmpty());
    EXPECT_FALSE(packageUuid.isEmpty());
    for (const QJsonValue& sub : subLines) {
        EXPECT_EQ(sub["group_uuid"].toString(), group);
        EXPECT_EQ(sub["package_uuid"].toString(), packageUuid);
        EXPECT_EQ(sub["package"].toString(), "prd_pkg_birthday");
    }
    EXPECT_EQ(booked[0]["body"]["package_uuid"].toString(), packageUuid);
    EXPECT_EQ(booked[0]["body"]["package_item"].toString(), "pki_birthday_room");
    EXPECT_FALSE(packageDisplayLine().isEmpty());
}

TEST_F(PackageWizardE2eTest, ARefusedEstimateAddsNothingAndKeepsTheChoices)
{
    auto* dialog = new DialogOrderAddPackage(product("prd_pkg_birthday"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DialogOrderAddPackage> guard(dialog);
    dialog->open();
    choose(dialog);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    dialog->model()->setLinkedQuantity("prd_candy", 2); // would be an orphan line after a refusal
    FailRule rule;
    rule.method = "POST";
    rule.path = api("/pos/estimate-cart-json");
    rule.status = 200;
    rule.body = QJsonObject{{"success", false}, {"error", "Formule indisponible"}};
    failNext(rule);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->model()->inProgress(); }, 10000));
    testenv::processEvents();
    ASSERT_FALSE(guard.isNull()) << "the wizard stays open";
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_EQ(dialog->model()->message(), "Formule indisponible");
    auto* message = dialog->findChild<QLabel*>("packageMessage");
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isHidden());
    EXPECT_TRUE(dialog->validateButton()->isVisible());
    EXPECT_EQ(dialog->model()->selection()->choice(2)["quantity"].toInt(), 3);
    ASSERT_EQ(ui.banners.size(), 1);

    // A request that gets no answer still sells the package, at 0.
    failNext("POST", api("/pos/estimate-cart-json"), 500);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));
    const QJsonArray lines = cartLines();
    ASSERT_GE(lines.size(), 1);
    EXPECT_EQ(lines[0]["line_type"].toString(), "package");
    EXPECT_EQ(lines[0]["amount_charged"].toDouble(), 0);
}

TEST_F(PackageWizardE2eTest, TheEditorSendsTheChoicesQuantitiesAndStopsAtTheFirstFailure)
{
    // A saved package: room, cake, three sodas.
    auto* adding = new DialogOrderAddPackage(product("prd_pkg_birthday"));
    adding->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DialogOrderAddPackage> addGuard(adding);
    adding->open();
    choose(adding);
    QTest::mouseClick(adding->validateButton(), Qt::LeftButton);
    QTest::mouseClick(adding->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return addGuard.isNull(); }, 10000));
    ASSERT_TRUE(testenv::run(handOverCart(save())).ok());
    const QJsonObject line = packageDisplayLine();
    ASSERT_FALSE(line.isEmpty());
    ASSERT_EQ(line["sub_lines"].toArray().size(), 3) << QJsonDocument(line).toJson().toStdString();
    clearJournal();

    auto edit = [&](bool failFirst) -> QPointer<DialogOrderEditLinePackage> {
        auto* dialog = new DialogOrderEditLinePackage(packageDisplayLine());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        PackageSelectionModel* m = dialog->model();
        EXPECT_EQ(m->choice(2)["quantity"].toInt(), 3);
        // Two sodas less... four sodas; the room's booking re-opened with three adults.
        m->editItem(2);
        m->setQuantity(4);
        m->editItem(0);
        m->selectSlot(slotRecord());
        m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 3}}}});
        if (failFirst)
            failNext("POST", api("/orders/" + orderId + "/lines-product-update"), 500);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        return dialog;
    };

    // A failure midway: the run stops and the editor stays with a message.
    QPointer<DialogOrderEditLinePackage> failing = edit(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failing && failing->validateButton()->isVisible(); }, 10000));
    EXPECT_EQ(requests(api("/orders/" + orderId + "/lines-product-update")).size(), 1);
    QString bookingId;
    for (const QJsonValue& sub : line["sub_lines"].toArray())
        if (sub["booking"].isObject())
            bookingId = sub["booking"]["_id"].toString();
    ASSERT_FALSE(bookingId.isEmpty());
    // The room comes first in the package, so its booking was saved; nothing went out after the failure.
    QStringList changes;
    for (const QString& path : paths(journal()))
        if (path.endsWith("/lines-product-update") || path.endsWith("/save"))
            changes.append(path);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last(), api("/orders/" + orderId + "/lines-product-update"));
    auto* message = failing->findChild<QLabel*>("packageMessage");
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isHidden());
    failing->reject();
    testenv::processEvents();
    clearJournal();

    QPointer<DialogOrderEditLinePackage> dialog = edit(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 10000));
    const QJsonArray updates = requests(api("/orders/" + orderId + "/lines-product-update"));
    ASSERT_EQ(updates.size(), 2);
    QJsonObject soda;
    for (const QJsonValue& u : updates)
        if (u["body"]["product"].toString() == "prd_soda")
            soda = u["body"].toObject();
    EXPECT_EQ(soda["quantity"].toInt(), 4);
    EXPECT_FALSE(soda["package_uuid"].toString().isEmpty());
    for (const QJsonValue& u : updates) {
        EXPECT_EQ(u["body"]["package_uuid"].toString(), soda["package_uuid"].toString());
        if (u["body"]["product"].toString() == "prd_cake") {
            EXPECT_EQ(u["body"]["quantity"].toInt(), 1);
        }
    }
    const QJsonArray saves = requests(api("/bookings/" + bookingId + "/save"));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0]["body"]["players"].toArray(), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 3}}}));
    EXPECT_EQ(saves[0]["body"]["room"].toString(), "room_pirates");
}

} // namespace
