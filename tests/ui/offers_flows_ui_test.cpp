// The flow tiles, a room's row of them, the offer tiles and the offers wizard's frame, offscreen at
// the large and the phone size, without a server.
#include "core/store/hive_helper.h"
#include "domain/offers/offers_wizard_model.h"
#include "support/test_env.h"
#include "ui/flows/room_flows.h"
#include "ui/offers/dialog_order_add_offers.h"
#include "ui/offers/room_offers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QJsonObject flowOf(const char* id, int startsOn, QJsonObject cache)
{
    return QJsonObject{{"_id", id},
                       {"room", "room_vr"},
                       {"starts_on", startsOn},
                       {"booking_groupby_method", "players"},
                       {"cache", cache}};
}

QString textOf(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

TEST(FlowViews, TilesShowTheStartTheCountsOrTheReason)
{
    TempStore store;
    RoomFlow open(
        flowOf("a", 570,
               {{"slotRemainingPlayers", 6}, {"slotMaximumPlayers", 50}, {"players", 4}, {"playersReady", 1}}),
        false);
    EXPECT_EQ(textOf(&open, "flowStartsOn"), "09:30");
    EXPECT_EQ(textOf(&open, "flowRemaining"), "6");
    EXPECT_TRUE(textOf(&open, "flowMaximum").contains("50"));
    EXPECT_DOUBLE_EQ(open.drawnOpacity(), 0.7);

    RoomFlow closed(flowOf("b", 0, {{"isAvailable", false}, {"failedReason", "closing"}}), true, "planning");
    EXPECT_EQ(textOf(&closed, "flowStartsOn"), "00:00");
    EXPECT_EQ(closed.findChild<QLabel*>("flowRemaining"), nullptr);
    EXPECT_DOUBLE_EQ(closed.drawnOpacity(), 1.0);
    RoomFlow planning(flowOf("c", 600, {{"slotRemainingPlayers", 1}, {"slotMaximumPlayers", 2}}), false, "planning");
    EXPECT_DOUBLE_EQ(planning.drawnOpacity(), 1.0);
}

TEST(FlowViews, AGridPicksOnlyAvailableFlowsAndMarksTheChosenOne)
{
    TempStore store;
    const QJsonArray flows{flowOf("a", 570, {{"slotRemainingPlayers", 6}, {"slotMaximumPlayers", 50}}),
                           flowOf("b", 600, {{"isAvailable", false}, {"failedReason", "full"}}),
                           QJsonObject{{"_id", "c"}, {"starts_on", 630}}};
    QStringList picked;
    RoomFlowsGrid grid(
        flows, [&](QJsonObject f) { picked << f["_id"].toString(); }, "cart", flows[0].toObject());
    const QList<RoomFlow*> tiles = grid.tiles();
    ASSERT_EQ(tiles.size(), 3);
    for (RoomFlow* tile : tiles)
        tile->click();
    EXPECT_EQ(picked, QStringList{"a"});
    for (RoomFlow* tile : grid.tiles())
        EXPECT_EQ(tile->isSelectedFlow(), tile->flow()["_id"] == "a");

    RoomFlowsGrid empty(QJsonArray{}, [](QJsonObject) {});
    EXPECT_TRUE(empty.findChild<QLabel*>("flowsEmpty"));
}

TEST(OfferViews, TilesShowTheWizardsQuantitiesAndReportTheirSign)
{
    TempStore store;
    const QJsonArray offers{
        QJsonObject{{"_id", "x"}, {"name", "Adulte"}, {"default_price_amount_charged", 1500}, {"tags", QJsonArray()}},
        QJsonObject{{"_id", "y"}, {"default_price_amount_charged", 1200}}};
    QHash<QString, int> quantities{{"x", 3}};
    QStringList reported;
    RoomOffers grid([&](const QString& id) { return quantities.value(id); },
                    [&](QJsonObject offer, QChar sign) { reported << offer["_id"].toString() + sign; });
    grid.setOffers(offers);
    ASSERT_EQ(grid.tiles().size(), 2);
    EXPECT_EQ(textOf(grid.tiles()[0], "offerQuantity"), "3");
    EXPECT_EQ(textOf(grid.tiles()[1], "offerQuantity"), "0");
    EXPECT_EQ(textOf(grid.tiles()[1], "offerName"), "Offre"); // a nameless offer
    grid.tiles()[1]->findChild<QPushButton*>("offerPlus")->click();
    grid.tiles()[0]->findChild<QPushButton*>("offerMinus")->click();
    EXPECT_EQ(reported, (QStringList{"y+", "x-"}));

    // The same offers again only refresh the numbers; the tiles stay.
    RoomOffer* first = grid.tiles()[0];
    quantities["x"] = 4;
    grid.setOffers(offers);
    EXPECT_EQ(grid.tiles()[0], first);
    EXPECT_EQ(textOf(first, "offerQuantity"), "4");
}

class OffersWizardSizes : public ::testing::TestWithParam<QSize>
{};

TEST_P(OffersWizardSizes, TheWizardStartsEmptyWithCancelAndNoValidate)
{
    TempStore store;
    QWidget window;
    window.resize(GetParam());
    window.show();
    auto* dialog = new DialogOrderAddOffers(QJsonObject{{"_id", "room_vr"}, {"name", "Arène VR"}}, {}, {}, &window);
    dialog->open();
    EXPECT_EQ(textOf(dialog, "offersRoomName"), "Arène VR");
    EXPECT_TRUE(dialog->findChild<QPushButton*>("offersRight")->isHidden());
    EXPECT_EQ(dialog->findChild<QPushButton*>("offersLeft")->text(), "Cancel");
    EXPECT_EQ(textOf(dialog, "offersPersons"), "no player");
    QStringList ends;
    QObject::connect(dialog, &DialogOrderAddOffers::answered, [&](bool added) { ends << (added ? "true" : "false"); });
    dialog->findChild<QPushButton*>("offersLeft")->click();
    // The wizard reports its end and stays open: its opener closes it.
    EXPECT_EQ(ends, QStringList{"false"});
    EXPECT_TRUE(dialog->isVisible());
    delete dialog;
}

INSTANTIATE_TEST_SUITE_P(Layouts, OffersWizardSizes, ::testing::Values(QSize(1280, 800), QSize(400, 800)));
