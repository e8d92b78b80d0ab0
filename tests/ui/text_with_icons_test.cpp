// Buttons and labels that put an icon glyph beside words or figures: the glyph is drawn by the icon
// font and the words by the text font, as written (the icon font has capitals and digits of its own).
// With a picture of the pay-by-lines tool's payment step on the large layout, its back row in French.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "ui/common/theme.h"
#include "ui/order/order_resume_card.h"
#include "ui/split/split_tools.h"
#include "ui/split/tool_parts.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGlyphRun>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRawFont>
#include <QStackedWidget>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The families that draw the characters [from, from + length) of `text` laid out in `font`.
std::string familiesDrawing(const QFont& font, const QString& text, int from, int length)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns(from, length))
        families << run.rawFont().familyName();
    families.removeDuplicates();
    return families.join(u", "_s).toStdString();
}

QString textOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

// The widget's glyph (its first character) drawn by the icon font, the rest by the text font.
void expectGlyphThenWords(const QWidget* widget)
{
    SCOPED_TRACE(widget->objectName().toStdString());
    const QString text = textOf(widget);
    ASSERT_GT(text.size(), 2);
    ASSERT_TRUE(text.at(0).category() == QChar::Other_PrivateUse) << "an icon glyph first";
    const QString textFamily = QFontInfo(theme::font(16)).family();
    const QString iconFamily = QFontInfo(theme::iconFont(16)).family();
    ASSERT_NE(textFamily, iconFamily);
    EXPECT_EQ(familiesDrawing(widget->font(), text, 0, 1), iconFamily.toStdString());
    const QString words = text.mid(1).trimmed();
    EXPECT_EQ(familiesDrawing(widget->font(), text, int(text.indexOf(words)), int(words.size())),
              textFamily.toStdString())
        << words.toStdString();
}

void seedOrder()
{
    paymentModesBox().put("list", QJsonArray{QJsonObject{{"_id", "pm_cash"},
                                                         {"reference", "cash"},
                                                         {"name", "Espèces"},
                                                         {"color", "#10B981"},
                                                         {"pos_allowed", true}},
                                             QJsonObject{{"_id", "pm_card"},
                                                         {"reference", "credit-card"},
                                                         {"name", "Carte"},
                                                         {"color", "#3B82F6"},
                                                         {"pos_allowed", true}}});
    auto line = [](const char* id, const char* name, int quantity, int price) {
        return QJsonObject{{"_id", id},
                           {"quantity", quantity},
                           {"product_type", "product"},
                           {"product", QJsonObject{{"_id", QString("prd_") + id}, {"name", name}}},
                           {"price", QJsonObject{{"_id", QString("prc_") + id}, {"amount_charged", price}}},
                           {"amount_charged", quantity * price}};
    };
    orderBox().put("order", QJsonObject{{"_id", "ord_1"},
                                        {"room_players", 6},
                                        {"amount_charged", 5400},
                                        {"lines", QJsonArray{line("L1", "Entrée escape game", 3, 1000),
                                                             line("L2", "Pizza margherita", 2, 1200)}}});
    paymentBox().put("leftToPay", 5400);
    paymentBox().put("leftLinkToPay", 1250);
    paymentBox().put("leftLinkToPayFormatted", "12,50 €");
}

} // namespace

TEST(TextWithIcons, TheWordsBesideAGlyphAreDrawnByTheTextFont)
{
    const kit_test::ThemeApplied themed;
    const testenv::InFrench french;
    TempStore store;
    store.open();
    seedOrder();

    QWidget owner;
    std::unique_ptr<QWidget> backRow(split_ui::backInputRow([] {}, &owner));
    ASSERT_EQ(textOf(backRow.get()).mid(1).trimmed(), u"Retour à la saisie"_s);
    expectGlyphThenWords(backRow.get());

    OrderResumeCard card({.order = orderBox().get("order").toObject(), .onLinkedOrdersTap = [] {}});
    for (const char* name : {"cardPlayers", "cardLinkedOrders"}) {
        const auto* widget = card.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(widget) << name;
        expectGlyphThenWords(widget);
    }
}

// The E800's pay-by-lines tool, a line ticked and "Valider le montant" pressed: the payment step with
// its back row.
TEST(TextWithIcons, PictureOfTheLinesPaymentStepOnTheLargeLayout)
{
    const kit_test::ThemeApplied themed;
    const testenv::InFrench french;
    TempStore store;
    store.open();
    seedOrder();
    const QSize size(760, 720);
    Lines tool;
    tool.resize(size);
    tool.show();
    auto* list = tool.findChild<QListView*>("lineUnits");
    ASSERT_TRUE(list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(3, 0)).center());
    tool.findChild<ButtonValidateAmount*>()->click();
    auto* steps = tool.findChild<QStackedWidget*>();
    ASSERT_EQ(steps->currentWidget()->objectName(), u"linesPayment"_s);
    auto* back = steps->currentWidget()->findChild<QPushButton*>("backInput");
    ASSERT_TRUE(back);
    expectGlyphThenWords(back);
    grab::save(grab::page(&tool, size), u"split_lines_payment_step_large"_s);
}
