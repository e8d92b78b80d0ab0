// The painted form of the order's line list (a live card's lines) against the item view form: the
// same pixels for orders that fit and that overflow, scrolled by the wheel and by the scroller, and
// after a new order; a tap on a row gives its line, a tap below the rows or on a locked order nothing.
// Then what every form of the list does alike: the booking-note mark, the quantity badge that takes
// no tap, sub-rows that scroll sideways, and the colours of their amounts and ticket counts.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/sample_orders.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "domain/order/order_lines.h"
#include "ui/common/theme.h"
#include "ui/order/order_resume_details.h"
#include "ui/order/order_row_text.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

namespace {

// The three ways the screens show the list: the phone's swipe form, the large screen's selection
// form, and a live card's painted rows.
struct Form
{
    const char* what;
    bool editable;
    bool painted;
    const char* picture; // the end of the pictures' names
};
constexpr Form kForms[] = {{"phone (swipe form)", true, false, "phone"},
                           {"large (selection form)", false, false, "large"},
                           {"live card (painted rows)", false, true, "live"}};

std::unique_ptr<OrderResumeDetails> showForm(const Form& form, const QJsonObject& order, QSize size,
                                             std::function<void(QJsonObject, QString)> onAction = {})
{
    auto details = std::make_unique<OrderResumeDetails>(OrderResumeDetailsOptions{.order = order,
                                                                                  .editable = form.editable,
                                                                                  .onLineAction = std::move(onAction),
                                                                                  .paintedRows = form.painted});
    details->resize(size);
    details->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(details.get()));
    return details;
}

QWidget* rowsSurface(OrderResumeDetails& details)
{
    return details.view() ? details.view()->viewport() : details.rows();
}

// A booking line of a room, its detail written as the line parsing writes it.
QJsonObject bookingLine(const char* id, const QString& observations)
{
    return {{"_id", id},
            {"product", QJsonObject{{"_id", "prd_slot"}, {"name", "Créneau"}, {"type", "ticket"}}},
            {"product_type", "ticket"},
            {"room", QJsonObject{{"name", "Pirates"}}},
            {"booking", QJsonObject{{"start", "2027-01-08T13:00:00Z"}, {"observations", observations}}},
            {"booking_description", "Ven. 8 janv. 14:00 - 4 joueurs"},
            {"amount_charged", 2800}};
}

// Pixels of `area` in the primary colour (the text's anti-aliased edges left out).
int primaryPixels(const QImage& image, const QRect& area)
{
    const QColor primary = QColor::fromRgba(app_colors::primary);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - primary.red()) < 30 && std::abs(c.green() - primary.green()) < 30
                && std::abs(c.blue() - primary.blue()) < 30)
                ++count;
        }
    return count;
}

// The brightest grey of `area`: how white its text is drawn.
int brightest(const QImage& image, const QRect& area)
{
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, qGray(image.pixel(x, y)));
    return most;
}

// A press, a move in ten steps and a release of the mouse, as the platform hands them to the window.
bool drag(QWidget* surface, QPoint from, QPoint by)
{
    QWindow* window = surface->window()->windowHandle();
    const auto at = [&](QPoint point) { return surface->mapTo(surface->window(), point); };
    QTest::mousePress(window, Qt::LeftButton, {}, at(from));
    for (int i = 1; i <= 10; ++i) {
        QTest::qWait(20);
        QTest::mouseMove(window, at(from + by * i / 10));
    }
    QTest::qWait(20);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(from + by));
    return testenv::waitFor([&] { return QScroller::scroller(surface)->state() == QScroller::Inactive; });
}

} // namespace

// A booking line whose booking carries a note ends its detail with the comment mark in the primary
// colour; the same line without a note has none. Rows of one detail line are 54 pixels tall.
TEST(OrderLineRows, ABookingNoteEndsItsDetailWithTheCommentMark)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    const QJsonObject order{
        {"_id", "o1"},
        {"source", "manual"},
        {"lines", QJsonArray{bookingLine("with", "Allergie aux arachides"), bookingLine("without", "")}}};
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        auto details = showForm(form, order, {360, 200});
        EXPECT_TRUE(details->rowText(0).commentIcon);
        EXPECT_FALSE(details->rowText(1).commentIcon);
        const QImage image = rowsSurface(*details)->grab().toImage();
        // The detail line of each row: below its title, left of the price column.
        const QRect detail0(50, 8 + 18, 360 - 50 - 8, 18);
        EXPECT_GT(primaryPixels(image, detail0), 10) << "the mark after the first row's detail";
        EXPECT_EQ(primaryPixels(image, detail0.translated(0, 54)), 0) << "no mark without a note";
        grab::save(details->grab().toImage(), QString("order_line_booking_note_") + form.picture);
    }
}

// The quantity badge leading a row is a control that does nothing: a press on it neither taps its row
// nor opens its actions, while a press beside it does.
TEST(OrderLineRows, APressOnTheQuantityBadgeDoesNothing)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        QStringList taps;
        auto details = showForm(form, orderOf(3), {360, 400}, [&](const QJsonObject& tapped, const QString& action) {
            taps.append(tapped["_id"].toString() + action);
        });
        QWidget* surface = rowsSurface(*details);
        const QPoint badge(8 + 17, 8 + 12); // the middle of the first row's badge
        QTest::mouseClick(surface, Qt::LeftButton, {}, badge);
        QTest::mouseClick(surface, Qt::LeftButton, {}, badge + QPoint(0, 52));
        EXPECT_TRUE(taps.isEmpty());
        EXPECT_EQ(details->openRow(), -1);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(120, 52 + 20));
        if (form.editable) {
            EXPECT_EQ(details->openRow(), 1) << "a press beside the badge opens the row's actions";
        } else {
            EXPECT_EQ(taps, QStringList{"l1"});
        }
    }
}

// A package's sub-rows keep their whole texts: cut by the row's edge, they scroll sideways under a
// drag that starts on them, the list staying where it is and no row tapped; a drag down from them
// still scrolls the list, and sub-rows that fit do not move.
TEST(OrderLineRows, SubRowsWiderThanTheRowScrollSidewaysUnderADrag)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    const QJsonObject slot{{"_id", "s1"},
                           {"product_type", "ticket"},
                           {"room", QJsonObject{{"name", "Le Trésor des Pirates de la Baie des Flibustiers"}}},
                           {"booking", QJsonObject{{"start", "2027-01-08T13:00:00Z"}, {"room_players", 4}}}};
    const QJsonObject package{{"_id", "k"},
                              {"is_package", true},
                              {"packageData", QJsonObject{{"name", "Formule"}}},
                              {"amount_charged", 5000},
                              {"sub_lines", QJsonArray{slot}}};
    QJsonArray lines{package};
    for (int i = 0; i < 12; ++i)
        lines.append(line(i));
    const QJsonObject order{{"_id", "o1"}, {"source", "manual"}, {"lines", lines}};
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        QStringList taps;
        auto details = showForm(form, order, {300, 400}, [&](const QJsonObject& tapped, const QString& action) {
            taps.append(tapped["_id"].toString() + action);
        });
        QWidget* surface = rowsSurface(*details);
        const QPoint onSubRow(120, 8 + 18 + 9); // the package's one sub-row, under its title
        const std::optional<ui::SidewaysRow> row =
            details->sidewaysRowAt(0, QRect(0, 0, surface->width(), 54), onSubRow);
        ASSERT_TRUE(row.has_value()) << "the sub-row runs past the row";
        EXPECT_GT(row->maximum, 0);
        EXPECT_FALSE(details->sidewaysRowAt(1, QRect(0, 54, surface->width(), 52), QPoint(120, 54 + 20)).has_value())
            << "a row without sub-rows";
        const QImage before = surface->grab().toImage();

        ASSERT_TRUE(drag(surface, onSubRow, QPoint(-150, 0)));
        EXPECT_GT(details->subRowsOffset(0), 0);
        EXPECT_TRUE(taps.isEmpty()) << "a drag taps nothing";
        EXPECT_EQ(details->openRow(), -1) << "nor opens a row's actions";
        if (details->view()) {
            EXPECT_EQ(details->view()->verticalScrollBar()->value(), 0);
        }
        EXPECT_NE(surface->grab().toImage(), before) << "the sub-row moved";
        grab::save(details->grab().toImage(), QString("order_line_sub_rows_scrolled_") + form.picture);

        const int offset = details->subRowsOffset(0);
        ASSERT_TRUE(drag(surface, onSubRow + QPoint(0, 200), QPoint(0, -150)));
        EXPECT_EQ(details->subRowsOffset(0), offset) << "a drag up leaves the sub-rows where they were";
        if (details->view()) {
            EXPECT_GT(details->view()->verticalScrollBar()->value(), 0) << "and scrolls the list";
        }
    }
}

// A slot's sub-rows ("3 Adulte (28,00 €) (3 billets)") draw the category 75 % white, the amount
// half-white and the ticket count in the primary colour, in every form of the list.
TEST(OrderLineRows, SubRowAmountsAreHalfWhiteAndTicketCountsInThePrimaryColour)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    sample_orders::seedCatalogue();
    QJsonObject order{{"_id", "o1"}, {"source", "manual"}, {"events", sample_orders::ticketEvents()}};
    order = parseOrderLines(order, sample_orders::slotPackageAndTicketLines());
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        auto details = showForm(form, order, {360, 400});
        const OrderRowText& slot = details->rowText(0);
        ASSERT_EQ(slot.subRows.size(), 2);
        const QString row = slot.subRows[0];
        ASSERT_EQ(slot.subRowAccents[0].size(), 2) << row.toStdString();
        const SubRowAccent amount = slot.subRowAccents[0][0];
        const SubRowAccent tickets = slot.subRowAccents[0][1];
        // The first sub-row stands under the title, the detail and the bottom row, from the text's start.
        const QFontMetrics metrics(theme::font(12));
        const auto span = [&](qsizetype from, qsizetype length) {
            const int left = 8 + 34 + 10 + metrics.horizontalAdvance(row.left(from));
            return QRect(left, 8 + 3 * 18, metrics.horizontalAdvance(row.mid(from, length)), 18);
        };
        const QImage image = rowsSurface(*details)->grab().toImage();
        const QRect category = span(0, amount.from - 1);
        const QRect amountArea = span(amount.from, amount.length);
        const QRect ticketsArea = span(tickets.from, tickets.length);
        EXPECT_EQ(primaryPixels(image, category.united(amountArea)), 0);
        EXPECT_GT(primaryPixels(image, ticketsArea), 10) << "the ticket count in the primary colour";
        EXPECT_LT(brightest(image, amountArea) + 25, brightest(image, category))
            << "the amount half-white beside a category 75 % white";
    }
}
