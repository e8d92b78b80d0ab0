// The painted form of the order's line list (a live card's lines) against the item view form: the
// same pixels for orders that fit and that overflow, scrolled by the wheel and by the scroller, and
// after a new order; a tap on a row gives its line, a tap below the rows or on a locked order nothing.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/order/order_resume_details.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

QJsonObject line(int i)
{
    return {{"_id", QStringLiteral("l%1").arg(i)},
            {"product", QJsonObject{{"_id", QStringLiteral("prd_%1").arg(i)},
                                    {"name", QStringLiteral("Produit au nom long %1").arg(i)},
                                    {"pos_is_printable", true}}},
            {"product_type", "product"},
            {"quantity", 1 + i % 3},
            {"amount_charged", 350 + 10 * i},
            {"pos_is_printed", i % 2 == 0}};
}

QJsonObject orderOf(int lines, bool locked = false)
{
    QJsonArray rows;
    for (int i = 0; i < lines; ++i)
        rows.append(line(i));
    return {{"_id", "o1"},
            {"source", "manual"},
            {"locked", locked},
            {"lines", rows},
            {"amount_charged_formatted", "42,00 €"},
            {"taxes", QJsonArray{QJsonObject{{"tax_percent", 10}, {"amount_tax", 382}}}}};
}

// The two forms of one order side by side, each in its own window of the same size.
struct BothForms
{
    BothForms(const QJsonObject& order, QSize size, const QJsonObject& selected = {})
        : list({.order = order, .lineSelected = selected}),
          painted({.order = order, .lineSelected = selected, .paintedRows = true})
    {
        for (OrderResumeDetails* details : {&list, &painted}) {
            details->resize(size);
            details->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(details));
        }
    }
    QWidget* listRows() const { return list.view()->viewport(); }
    OrderResumeDetails list;
    OrderResumeDetails painted;
};

void expectSamePixels(BothForms& forms, const char* what)
{
    const QImage a = forms.list.grab().toImage();
    const QImage b = forms.painted.grab().toImage();
    ASSERT_EQ(a.size(), b.size()) << what;
    EXPECT_TRUE(a == b) << what << ": the painted rows differ from the item view's";
}

} // namespace

TEST(PaintedOrderLines, SamePixelsAsTheItemView)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    struct Case
    {
        const char* what;
        int lines;
        QSize size;
        QJsonObject selected;
    };
    const Case cases[] = {
        {"no line", 0, {250, 500}, {}},
        {"three lines that fit", 3, {250, 500}, {}},
        {"twelve lines that overflow, the bar shown", 12, {250, 500}, {}},
        {"a phone's width", 12, {360, 640}, {}},
        {"a selected line", 5, {300, 500}, line(2)},
    };
    for (const Case& c : cases) {
        BothForms forms(orderOf(c.lines), c.size, c.selected);
        EXPECT_EQ(forms.painted.view(), nullptr) << c.what;
        EXPECT_EQ(forms.painted.rows()->geometry(), forms.list.view()->geometry()) << c.what;
        expectSamePixels(forms, c.what);
    }
}

TEST(PaintedOrderLines, ScrolledAndRefilledAsTheItemView)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    BothForms forms(orderOf(12), {250, 500});

    // A wheel notch down over each: the same step, the bar moved alike.
    for (QWidget* target : {forms.listRows(), static_cast<QWidget*>(forms.painted.rows())}) {
        const QPointF at(60, 60);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
    expectSamePixels(forms, "a wheel notch down");

    // The scroller (what a drag drives) to the end of the rows.
    for (QWidget* target : {forms.listRows(), static_cast<QWidget*>(forms.painted.rows())})
        QScroller::scroller(target)->scrollTo(QPointF(0, 10000), 0);
    QTest::qWait(50);
    EXPECT_GT(forms.list.view()->verticalScrollBar()->value(), 0);
    expectSamePixels(forms, "scrolled to the end by the scroller");

    // A new order with fewer lines: the rows, the bar and the offset follow.
    for (OrderResumeDetails* details : {&forms.list, &forms.painted})
        details->setOrder(orderOf(4));
    expectSamePixels(forms, "a shorter order after a long one scrolled down");
    for (OrderResumeDetails* details : {&forms.list, &forms.painted})
        details->setOrder(orderOf(9));
    expectSamePixels(forms, "a longer order again");
}

TEST(PaintedOrderLines, ATapOnARowGivesItsLine)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    for (const bool locked : {false, true}) {
        QStringList taps;
        OrderResumeDetails details(
            {.order = orderOf(3, locked),
             .onLineAction = [&](const QJsonObject& tapped,
                                 const QString& action) { taps.append(tapped["_id"].toString() + action); },
             .paintedRows = true});
        details.resize(250, 500);
        details.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&details));
        QWidget* rows = details.rows();
        // Rows of one line of text are 52 pixels tall from the top.
        QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(100, 52 + 20));
        QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(100, 10));
        QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(100, 3 * 52 + 40)); // below the rows
        EXPECT_EQ(taps, locked ? QStringList() : QStringList({"l1", "l0"})) << (locked ? "locked" : "open");
    }
}
