// The phone add-line page's cart, in French: every line opens in place with its own controls (lower,
// raise, duplicate, remove) that change the cart box, two bookings of one room read apart by their
// times, a line keeps its row (and whether it is open) when a line above it goes, the list moves to
// the end only for a new line, and the validation hands over the lines the cart shows. The validate
// controls of both layouts are the same red; the quantity badge takes no press, and removing the open
// line leaves no other line framed.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "ui/cart/cart_line.h"
#include "ui/cart/cart_line_actions.h"
#include "ui/cart/cart_view.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/order/dialog_quantity_entry.h"
#include "ui/order/line_action.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

// A booking of the pirates room for three adults and a child, starting at `start` (UTC; Paris is an
// hour ahead in December).
QJsonObject piratesAt(const char* slot, const char* start)
{
    return {{"line_type", "slot"},
            {"room", "room_pirates"},
            {"slot", slot},
            {"quantity", 1},
            {"amount_charged", 8000},
            {"players", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 3}},
                                   QJsonObject{{"_id", "cc_child"}, {"value", 1}}}},
            {"slot_data", QJsonObject{{"start", start}}}};
}

struct Row
{
    QString quantity, name, details, amount;
};

Row rowOf(const QWidget* row)
{
    const auto text = [row](const char* name) { return row->findChild<QLabel*>(name)->text().simplified(); };
    return {text("cartLineQuantity"), text("cartLineName"), row->findChild<QLabel*>("cartLineDetails")->text(),
            text("cartLineAmount")};
}

// The shown rows, in their order on screen (rows of removed lines gone).
QList<CartExpandedLine*> shownRows(const QWidget* sheet)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<CartExpandedLine*> rows = sheet->findChildren<CartExpandedLine*>();
    std::sort(rows.begin(), rows.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return rows;
}

QJsonObject lineOf(const QString& uuid)
{
    for (const QJsonValue& line : cartLines())
        if (line["__uuid"].toString() == uuid)
            return line.toObject();
    return {};
}

// The add-line page, phone-sized, in the (active) window.
BuildContentAddLine* showSheet(kit_test::MainWindow& main)
{
    auto* sheet = new BuildContentAddLine([](std::optional<QString>, QJsonObject) {});
    main.window.setCentralWidget(sheet);
    main.window.resize(grab::kPhone);
    testenv::processEvents();
    return sheet;
}

void tap(QWidget* row, const char* control)
{
    testenv::processEvents(); // a row just opened lays its controls out first
    auto* button = row->findChild<LineAction*>(control);
    ASSERT_NE(button, nullptr) << control;
    ASSERT_TRUE(button->isVisible()) << control;
    QTest::mouseClick(button, Qt::LeftButton);
}

class AddLineCartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(french.loaded());
        customerCategoriesBox().put("list",
                                    QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}, {"weight", 1}},
                                               QJsonObject{{"_id", "cc_child"}, {"name", "Enfant"}, {"weight", 2}}});
        roomsBox().put("list", QJsonArray{QJsonObject{{"_id", "room_pirates"}, {"name", "Le Trésor des Pirates"}}});
        productsBox().put(
            "list",
            QJsonArray{QJsonObject{{"_id", "pkg_birthday"}, {"name", "Formule anniversaire"}, {"type", "package"}},
                       QJsonObject{{"_id", "p_soda"},
                                   {"name", "Soda"},
                                   {"type", "product"},
                                   {"prices", QJsonArray{QJsonObject{{"_id", "prc_soda"}, {"amount_charged", 350}}}}}});
        gridLayoutsBox().put("list", QJsonArray{});
        testenv::setDeviceModel("A920");
        two = cartAddLine(piratesAt("pirates-20261215-1400", "2026-12-15T13:00:00.000Z"));
        four = cartAddLine(piratesAt("pirates-20261215-1600", "2026-12-15T15:00:00.000Z"));
        soda = cartAddLine(QJsonObject{{"line_type", "product"},
                                       {"product", "p_soda"},
                                       {"price", "prc_soda"},
                                       {"quantity", 2},
                                       {"amount_charged", 700}});
        birthday = cartAddLine(QJsonObject{{"line_type", "package"},
                                           {"package", "pkg_birthday"},
                                           {"quantity", 1},
                                           {"amount_charged", 25600},
                                           {"orderLines", QJsonArray{QJsonObject{{"product", "p_soda"}}}}});
    }
    TempStore store;
    testenv::InFrench french;
    QString two, four, soda, birthday;
};

} // namespace

TEST_F(AddLineCartTest, EveryLineShowsItsDetailsAndTwoTimesOfOneRoomReadApart)
{
    const kit_test::ThemeApplied themed;
    BuildContentAddLine sheet([](std::optional<QString>, QJsonObject) {});
    grab::page(&sheet, grab::kPhone);
    const QList<CartExpandedLine*> rows = shownRows(&sheet);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(sheet.findChildren<QLabel*>("addLineCartRow").isEmpty()) << "no plain rows of its own";
    EXPECT_EQ(sheet.cart()->findChild<QPushButton*>("cartValidate"), nullptr) << "the top bar validates";

    const Row first = rowOf(rows[0]);
    const Row second = rowOf(rows[1]);
    EXPECT_EQ(first.name, "Le Trésor des Pirates");
    EXPECT_EQ(second.name, first.name);
    EXPECT_NE(first.details, second.details);
    EXPECT_TRUE(first.details.contains("14:00")) << first.details.toStdString();
    EXPECT_TRUE(second.details.contains("16:00")) << second.details.toStdString();
    for (const Row& slot : {first, second}) {
        EXPECT_TRUE(slot.details.contains("4 joueurs")) << slot.details.toStdString();
        EXPECT_TRUE(slot.details.contains("3 Adulte")) << slot.details.toStdString();
        EXPECT_TRUE(slot.details.contains("1 Enfant")) << slot.details.toStdString();
        EXPECT_EQ(slot.amount, "80,00 €");
    }
    const Row drinks = rowOf(rows[2]);
    EXPECT_EQ(drinks.quantity, "2");
    EXPECT_EQ(drinks.name, "Soda");
    EXPECT_EQ(drinks.amount, "7,00 €");
    const Row package = rowOf(rows[3]);
    EXPECT_EQ(package.name, "Formule anniversaire");
    EXPECT_EQ(package.details, "Soda") << "the package's content";
    EXPECT_EQ(sheet.cart()->findChild<QLabel*>("cartTotal")->text().simplified(), "423,00 €");

    // The picture: the soda line opened with its controls.
    QTest::mouseClick(rows[2]->findChild<CartLine*>(), Qt::LeftButton);
    ASSERT_TRUE(rows[2]->isOpen());
    grab::save(grab::page(&sheet, grab::kPhone), "add_line_cart_french_phone");
}

TEST_F(AddLineCartTest, EachLineIsChangedByItsOwnControlsAndTheValidationSendsWhatIsShown)
{
    const kit_test::ThemeApplied themed;
    orderBox().put("id", "ord_1");
    orderBox().put("order", QJsonObject{{"_id", "ord_1"}, {"source", "manual"}});
    kit_test::MainWindow main;
    BuildContentAddLine* sheet = showSheet(main);
    QList<CartExpandedLine*> rows = shownRows(sheet);
    ASSERT_EQ(rows.size(), 4);
    CartExpandedLine* drinks = rows[2];
    CartExpandedLine* sixteen = rows[1];

    // The slots offer neither quantity nor duplicate controls; a product line offers them all.
    QTest::mouseClick(rows[0]->findChild<CartLine*>(), Qt::LeftButton);
    ASSERT_TRUE(rows[0]->isOpen());
    EXPECT_FALSE(rows[0]->findChild<LineAction*>("expandedPlus")->isVisible());
    EXPECT_FALSE(rows[0]->findChild<LineAction*>("expandedDuplicate")->isVisible());
    QTest::mouseClick(drinks->findChild<CartLine*>(), Qt::LeftButton);
    ASSERT_TRUE(drinks->isOpen());

    // Raise, then lower down to one (never below).
    struct Step
    {
        const char* control;
        int quantity;
        int amount;
    };
    for (const Step& step : {Step{"expandedPlus", 3, 1050}, Step{"expandedMinus", 2, 700},
                             Step{"expandedMinus", 1, 350}, Step{"expandedMinus", 1, 350}}) {
        tap(drinks, step.control);
        SCOPED_TRACE(step.control);
        EXPECT_EQ(lineOf(soda)["quantity"].toInt(), step.quantity);
        EXPECT_EQ(lineOf(soda)["amount_charged"].toInt(), step.amount);
        EXPECT_EQ(rowOf(drinks).quantity, QString::number(step.quantity)) << "the row shows the cart";
    }

    // Duplicate: the count asked first ("1"), then one more line of its own.
    tap(drinks, "expandedDuplicate");
    DialogQuantityEntry* dialog = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] {
        dialog = main.window.findChild<DialogQuantityEntry*>();
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->value(), "1");
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_TRUE(testenv::waitFor([] { return cartLines().size() == 5; }));
    const QJsonObject copy = cartLines().last().toObject();
    EXPECT_NE(copy["__uuid"], QJsonValue(soda));
    EXPECT_EQ(copy["product"].toString(), "p_soda");
    EXPECT_EQ(copy["quantity"].toInt(), 1);
    testenv::processEvents();
    rows = shownRows(sheet);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[2], drinks);
    EXPECT_EQ(rows[4]->line()["__uuid"], copy["__uuid"]);

    // Remove the 14:00 booking from its own (open) row: the 16:00 one keeps its row, still closed.
    tap(rows[0], "expandedRemove");
    testenv::processEvents();
    EXPECT_TRUE(lineOf(two).isEmpty());
    rows = shownRows(sheet);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], sixteen);
    EXPECT_FALSE(rows[0]->isOpen()) << "an opened row stays with its line";
    EXPECT_FALSE(sixteen->isOpen());
    EXPECT_EQ(sixteen->line()["__uuid"], QJsonValue(four));
    EXPECT_TRUE(drinks->isOpen());

    // Validation hands over exactly the lines on screen.
    std::optional<CartSave> saved;
    const Subscription sub = eventBus().subscribe<CartSave>([&](const CartSave& save) { saved = save; });
    QJsonArray shown;
    for (const CartExpandedLine* row : rows)
        shown.append(row->line());
    EXPECT_EQ(shown, cartLines());
    auto* validate = sheet->findChild<QPushButton*>("addLineValidate");
    ASSERT_TRUE(validate && validate->isVisible());
    QTest::mouseClick(validate, Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return saved.has_value(); }));
    QStringList uuids;
    for (const QJsonValue& line : saved->validatedLines)
        uuids << line["__uuid"].toString();
    EXPECT_EQ(uuids, (QStringList{four, soda, birthday, copy["__uuid"].toString()}));
    ASSERT_EQ(saved->slotLines.size(), 1);
    EXPECT_EQ(saved->slotLines.at(0)["slot"].toString(), "pirates-20261215-1600");
    QList<int> quantities;
    for (const QJsonValue& line : saved->cartLines)
        quantities << line["quantity"].toInt();
    EXPECT_EQ(quantities, (QList<int>{1, 1}));
}

// The list follows the cart to its last line when a line comes, not when one is changed in place: the
// control just tapped stays under the finger.
TEST_F(AddLineCartTest, ANewLineComesIntoViewAChangedOneStaysWhereItIs)
{
    using namespace std::chrono_literals;
    const kit_test::ThemeApplied themed;
    for (int more = 0; more < 3; ++more)
        cartAddLine(QJsonObject{{"line_type", "product"}, {"product", "p_soda"}, {"quantity", 1}}, true);
    kit_test::MainWindow main;
    auto* cart =
        new Cart({.showHeader = false, .showValidate = false, .showWhenEmpty = false, .displayMode = "expanded"});
    main.window.setCentralWidget(cart);
    main.window.resize(480, 360); // the soda line and its controls in view at the top, more below
    testenv::processEvents();
    QScrollBar* bar = cart->findChild<QScrollArea*>("cartLines")->verticalScrollBar();
    store.clock().advance(600ms);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "opened on the last line";

    bar->setValue(0);
    CartExpandedLine* drinks = shownRows(cart)[2];
    QTest::mouseClick(drinks->findChild<CartLine*>(), Qt::LeftButton);
    tap(drinks, "expandedPlus");
    EXPECT_EQ(lineOf(soda)["quantity"].toInt(), 3);
    tap(drinks, "expandedMinus");
    EXPECT_EQ(lineOf(soda)["quantity"].toInt(), 2);
    store.clock().advance(600ms);
    EXPECT_EQ(bar->value(), 0);

    cartDuplicateLine(lineOf(soda), 1);
    testenv::processEvents();
    store.clock().advance(600ms);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// The validate control reads as the same red on the large cart panel as in the phone page's top bar
// (a pixel of the button's own background, away from its text).
TEST_F(AddLineCartTest, TheValidateControlIsRedOnBothLayouts)
{
    const kit_test::ThemeApplied themed;
    const auto background = [](QWidget* page, QSize size, const char* name) {
        const QImage image = grab::page(page, size);
        auto* button = page->findChild<QPushButton*>(name);
        EXPECT_TRUE(button && button->isVisible()) << name;
        return button ? image.pixelColor(button->mapTo(page, QPoint(6, button->height() / 2))) : QColor();
    };
    Cart large({});
    const QColor largeRed = background(&large, {380, 500}, "cartValidate");
    BuildContentAddLine phone([](std::optional<QString>, QJsonObject) {});
    const QColor phoneRed = background(&phone, grab::kPhone, "addLineValidate");
    EXPECT_EQ(largeRed, phoneRed);
    EXPECT_GT(largeRed.red(), 200);
    EXPECT_LT(largeRed.green(), 100);
    EXPECT_LT(largeRed.blue(), 100);
}

// The quantity badge of a cart row only shows the quantity: a press on it neither selects the line
// (large rows) nor opens it (phone rows); a press beside it does.
TEST_F(AddLineCartTest, APressOnTheQuantityBadgeChangesNothing)
{
    const kit_test::ThemeApplied themed;
    struct Form
    {
        const char* what;
        QString displayMode;
    };
    for (const Form& form : {Form{"large rows", "none"}, Form{"phone rows", "expanded"}}) {
        SCOPED_TRACE(form.what);
        QStringList taps;
        Cart cart({.showHeader = false,
                   .showValidate = false,
                   .displayMode = form.displayMode,
                   .onLineTap = [&](QJsonObject line) { taps.append(line["__uuid"].toString()); }});
        cart.resize(480, 700);
        cart.show();
        cart.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&cart));
        testenv::processEvents();
        QList<CartLine*> rows = cart.findChildren<CartLine*>();
        std::sort(rows.begin(), rows.end(), [&](const QWidget* a, const QWidget* b) {
            return a->mapTo(&cart, QPoint()).y() < b->mapTo(&cart, QPoint()).y();
        });
        ASSERT_EQ(rows.size(), 4);
        CartLine* drinks = rows[2];
        const QRect badge = drinks->findChild<QLabel*>("cartLineQuantity")->geometry();
        const auto opened = [&] {
            int open = 0;
            for (const CartExpandedLine* row : cart.findChildren<CartExpandedLine*>())
                open += row->isOpen() ? 1 : 0;
            return open;
        };

        QTest::mouseClick(drinks, Qt::LeftButton, {}, badge.center());
        EXPECT_TRUE(taps.isEmpty());
        EXPECT_EQ(opened(), 0);
        EXPECT_FALSE(drinks->hasFocus()) << "nor does it frame the row with the focus";

        QTest::mouseClick(drinks, Qt::LeftButton, {}, QPoint(badge.right() + 60, badge.center().y()));
        if (form.displayMode == u"expanded") {
            EXPECT_EQ(opened(), 1) << "a press beside the badge opens the line";
        } else {
            EXPECT_EQ(taps, QStringList{soda}) << "a press beside the badge selects the line";
        }
    }
}

// The phone cart: removing the open line by its own bin leaves no other line framed, neither open nor
// with the focus the bin had.
TEST_F(AddLineCartTest, RemovingTheOpenLineLeavesNoOtherLineFramed)
{
    const kit_test::ThemeApplied themed;
    kit_test::MainWindow main;
    BuildContentAddLine* sheet = showSheet(main);
    QList<CartExpandedLine*> rows = shownRows(sheet);
    ASSERT_EQ(rows.size(), 4);
    CartExpandedLine* drinks = rows[2];
    QTest::mouseClick(drinks->findChild<CartLine*>(), Qt::LeftButton);
    ASSERT_TRUE(drinks->isOpen());
    tap(drinks, "expandedRemove");
    testenv::processEvents();
    ASSERT_TRUE(lineOf(soda).isEmpty());

    rows = shownRows(sheet);
    ASSERT_EQ(rows.size(), 3);
    for (const CartExpandedLine* row : rows) {
        SCOPED_TRACE(row->line()["__uuid"].toString().toStdString());
        EXPECT_FALSE(row->isOpen());
        EXPECT_FALSE(row->findChild<CartLine*>()->hasFocus()) << "no focus frame on the line that moved up";
    }
    // The pointer over the list's empty end, away from the controls it would light up.
    QTest::mouseMove(main.window.windowHandle(), QPoint(300, 380));
    grab::save(main.window.grab().toImage(), "add_line_cart_line_removed_phone");
}
