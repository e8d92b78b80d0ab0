// The status bar of an occupied table's dialog: money left to pay in red with its text, a settled
// order with lines "completed" in green, a settled order without lines an empty red bar.
#include "core/i18n.h"
#include "ui/floor_plan/dialog_actions.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(FloorPlanDialogActions, StatusFollowsWhatIsLeftToPayAndTheLines)
{
    struct Case
    {
        const char* order;
        int lines;
        Argb color;
        QString text;
    };
    const Case cases[] = {
        {R"({"leftToPay":1250,"leftToPayFormatted":"12,50 €"})", 2, 0xFFF87171, QStringLiteral("12,50 €")},
        {R"({"leftToPay":"1"})", 0, 0xFFF87171, QStringLiteral("0")},
        {R"({"leftToPay":0})", 3, 0xFF34D399, i18n(QStringLiteral("order.status.completed"))},
        {R"({})", 1, 0xFF34D399, i18n(QStringLiteral("order.status.completed"))},
        {R"({"leftToPay":-200})", 0, 0xFFF87171, QString()},
    };
    for (const Case& c : cases) {
        const auto status = DialogActions::statusOf(QJsonDocument::fromJson(c.order).object(), c.lines);
        EXPECT_EQ(status.color, c.color) << c.order;
        EXPECT_EQ(status.text, c.text) << c.order;
    }
}
