// The texts of a floor-plan shape stay inside it: the label, the seat row and the red box of what is
// left to pay shrink together from their sizes, then the seat row and the box give way, then a text too
// wide is elided; a part is never cut at the shape's edge nor hangs out of an oval.
#include "domain/floor_plan/floor_plan_document.h"
#include "ui/floor_plan/shape_painter.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using floor_plan::ShapeLook;
using floor_plan_ui::ShapeText;
using floor_plan_ui::ShapeTextPart;

ShapeLook liveLook(const QString& label, std::optional<QString> seats, std::optional<QString> leftToPay)
{
    ShapeLook look;
    look.label = label;
    look.seats = std::move(seats);
    look.leftToPay = std::move(leftToPay);
    look.cornerRadius = 5;
    look.seatPoints = 16;
    return look;
}

ShapeLook editorLook(const QString& label, std::optional<QString> seats)
{
    ShapeLook look;
    look.label = label;
    look.seats = std::move(seats);
    return look;
}

// Where a part fails: outside the outline, or its text wider or taller than its place.
std::string partFault(const char* name, const ShapeTextPart& part, const QPainterPath& outline)
{
    const QFontMetricsF metrics(part.font);
    if (!outline.contains(part.rect))
        return std::string(name) + " leaves the shape";
    if (metrics.horizontalAdvance(part.text) > part.rect.width() + 0.5)
        return std::string(name) + " is wider than its place";
    if (metrics.height() > part.rect.height() + 0.5)
        return std::string(name) + " is cut at the top or bottom";
    return {};
}

} // namespace

TEST(FloorPlanShapeText, NamesSeatsAndAmountsFitInsideTheirShape)
{
    struct Case
    {
        const char* name;
        QString type;
        QSizeF size;
        ShapeLook look;
        bool seats, leftToPay; // drawn
        bool labelWhole;       // the label not elided
        bool shrunk;           // smaller than the look's sizes
    };
    const Case cases[] = {
        // The demo's bar: too low for three rows at full size, all three fit once smaller.
        {"live bar", floor_plan::rectType, {300, 64}, liveLook(u"BAR"_s, u"5"_s, u"12,50 €"_s), true, true, true, true},
        {"live table", floor_plan::rectType, {120, 72}, liveLook(u"T2"_s, u"3"_s, u"6,00 €"_s), true, true, true, true},
        // Rows near an oval's top and bottom have less room than its box.
        {"live round table",
         floor_plan::ovalType,
         {96, 96},
         liveLook(u"T4"_s, u"2"_s, u"1 234,50 €"_s),
         true,
         true,
         true,
         true},
        {"free table",
         floor_plan::rectType,
         {120, 72},
         liveLook(u"T1"_s, u"0"_s, std::nullopt),
         true,
         false,
         true,
         false},
        // A short shape: the seat row gives way before the amount, the name is whole.
        {"short shape",
         floor_plan::rectType,
         {120, 40},
         liveLook(u"Terrasse"_s, u"4"_s, u"8,00 €"_s),
         false,
         true,
         true,
         true},
        {"shortest shape",
         floor_plan::rectType,
         {120, 22},
         liveLook(u"Terrasse"_s, u"4"_s, u"8,00 €"_s),
         false,
         false,
         true,
         true},
        // A name longer than the smallest type allows is elided.
        {"narrow shape",
         floor_plan::rectType,
         {80, 64},
         liveLook(u"Comptoir du fond de la salle"_s, std::nullopt, std::nullopt),
         false,
         false,
         false,
         true},
        {"editor bar", floor_plan::rectType, {300, 64}, editorLook(u"BAR"_s, u"8"_s), true, false, true, false},
        {"editor short oval",
         floor_plan::ovalType,
         {80, 64},
         editorLook(u"Cuisine"_s, u"6"_s),
         true,
         false,
         true,
         true},
        {"editor plain shape",
         floor_plan::rectType,
         {120, 320},
         editorLook(u"Cuisine"_s, std::nullopt),
         false,
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapeText text = floor_plan_ui::layOutShapeText(c.type, c.size, c.look);
        const QPainterPath outline = floor_plan_ui::componentPath(c.type, c.size);
        EXPECT_EQ(partFault("label", text.label, outline), "");
        EXPECT_EQ(text.seats.has_value(), c.seats);
        EXPECT_EQ(text.seatIcon.has_value(), c.seats);
        if (text.seats) {
            EXPECT_EQ(partFault("seats", *text.seats, outline), "");
            EXPECT_EQ(partFault("cutlery", *text.seatIcon, outline), "");
            EXPECT_EQ(text.seats->text, *c.look.seats);
        }
        EXPECT_EQ(text.leftToPay.has_value(), c.leftToPay);
        if (text.leftToPay) {
            EXPECT_EQ(partFault("amount box", *text.leftToPay, outline), "");
            EXPECT_EQ(text.leftToPay->text, *c.look.leftToPay) << "a price is never elided where it fits";
        }
        if (c.labelWhole)
            EXPECT_EQ(text.label.text, c.look.label);
        else
            EXPECT_TRUE(text.label.text.endsWith(QChar(0x2026))) << text.label.text.toStdString();
        EXPECT_EQ(text.scale < 1.0, c.shrunk) << text.scale;
        EXPECT_GE(text.label.font.pixelSize(), 8);
        EXPECT_EQ(floor_plan_ui::labelBlockSize(c.type, c.size, c.look), text.block.size());
    }
}
