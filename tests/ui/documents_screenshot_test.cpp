// The order document dialogs offscreen: the invoice dialog on each tab and with its keyboard strip,
// the line tickets dialog on each initial tab, the proof's three steps in both layouts (back keeps the
// ticks and the text).
// Pictures go to docs/ with POS_WRITE_SCREENSHOTS=1.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "domain/documents/order_proof.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/documents/dialog_order_invoice.h"
#include "ui/documents/dialog_order_ticket.h"
#include "ui/documents/dialog_print_proof.h"
#include "ui/documents/document_parts.h"
#include "ui/documents/server_pdf_pane.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace kit_test;

// A one-page PDF made here, standing for the server's document.
QByteArray samplePdf(const QString& title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(28);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 6), Qt::AlignCenter, title);
        font.setPointSize(12);
        painter.setFont(font);
        for (int i = 0; i < 8; ++i)
            painter.drawText(QRect(400, writer.height() / 5 + i * 400, writer.width(), 400), Qt::AlignLeft,
                             QStringLiteral("Ligne %1 — 12,50 €").arg(i + 1));
    }
    return buffer.data();
}

QJsonObject invoice(const char* id, const QJsonValue& reference, qint64 cents, const QJsonValue& sentOn = {})
{
    QJsonObject record{{"_id", id}, {"reference", reference}, {"amount_charged", cents}};
    if (!sentOn.isNull())
        record.insert("sent_on", sentOn);
    return record;
}

QJsonObject ticket(const char* id, const char* reference, int times, int max)
{
    return QJsonObject{{"_id", id},
                       {"reference", reference},
                       {"times_redeemed", times},
                       {"max_redemptions", max},
                       {"amount_charged", 2500},
                       {"room_players", 6},
                       {"start", "2026-12-15T17:00:00.000Z"},
                       {"end", "2026-12-15T18:00:00.000Z"},
                       {"last_redeemed", times > 0 ? QJsonValue("2026-12-15T16:55:00.000Z") : QJsonValue()}};
}

QJsonObject sampleOrder()
{
    const QJsonObject burger{{"_id", "l_burger"},
                             {"product", QJsonObject{{"_id", "prd_burger"}, {"name", "Burger"}}},
                             {"product_type", "product"},
                             {"name", "Burger"},
                             {"quantity", 2},
                             {"unit_amount_charged", 1250},
                             {"amount_charged", 2500},
                             {"price", QJsonObject{{"amount_charged", 1250}}}};
    const QJsonObject soda{{"_id", "l_soda"},
                           {"product", QJsonObject{{"_id", "prd_soda"}, {"name", "Soda"}}},
                           {"product_type", "product"},
                           {"name", "Soda"},
                           {"quantity", 3},
                           {"amount_charged", 750},
                           {"price", QJsonObject{{"amount_charged", 250}}}};
    const auto event = [](const char* line, const char* id) {
        return QJsonObject{{"line", line}, {"event", "ticket_add"}, {"event_result_id", id}};
    };
    return QJsonObject{
        {"_id", "ord_1"},
        {"reference", "C1042"},
        {"amount_charged", 3250},
        {"amount_charged_formatted", "32,50 €"},
        {"lines", QJsonArray{burger, soda}},
        {"events", QJsonArray{event("adult", "t1"), event("adult", "t2"), event("child", "t3")}},
        {"customer",
         QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"family_name", "Durand"}, {"given_name", "Zoé"}}},
                                          {"email", "zoe@example.com"}}},
                     {"company", QJsonObject{{"name", "ACME"}}}}},
    };
}

void seed(const QJsonArray& invoices)
{
    productsBox().put("list", QJsonArray{QJsonObject{{"_id", "prd_burger"}, {"name", "Burger"}},
                                         QJsonObject{{"_id", "prd_soda"}, {"name", "Soda"}}});
    orderBox().put("id", "ord_1");
    orderBox().put("order", sampleOrder());
    orderBox().put("invoices", invoices);
    orderBox().put("tickets", QJsonArray{ticket("t1", "T8F2A01", 1, 1), ticket("t2", "T8F2A02", 0, 1),
                                         ticket("t3", "T8F2A03", 1, 2)});
    paymentBox().put("alreadyPaid", 1000);
    paymentBox().put("leftToPay", 2250);
}

// Shows `content` in the documents' frame over a themed window, lets `act` change it, grabs it.
void grabDocument(const QString& name, QWidget* content, ServerPdfPane* pane, const std::function<void()>& act = {})
{
    MainWindow main;
    main.window.resize(grab::kLarge);
    main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
    QTest::qWait(20);
    SuperDialog* dialog = documents_ui::fullScreenDialog(content, QStringLiteral("documentDialog"));
    dialog->setParent(&main.window, dialog->windowFlags());
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(50); // the offline load fails first
    pane->showBytes(samplePdf(QStringLiteral("Document")));
    EXPECT_TRUE(QTest::qWaitFor([pane] { return pane->state() == ServerPdfPane::State::Shown; }));
    if (act)
        act();
    QTest::qWait(150);
    grab::save(grab::composeWindow(&main.window, {dialog}), name);
    dialog->reject();
    QCoro::waitFor(shown);
}

int tabOf(QWidget* content) { return content->findChild<QTabBar*>("documentTabs")->currentIndex(); }

} // namespace

TEST(DocumentsScreenshots, InvoiceDialogOnEachTab)
{
    const ThemeApplied themed;
    TempStore store;
    const testenv::InFrench french;
    testenv::setDesktop(false);
    testenv::setDeviceModel("E800");
    // One invoice: the customer form.
    seed(QJsonArray{invoice("i1", QJsonValue(), 3250)});
    auto* one = new DialogOrderInvoice;
    EXPECT_EQ(tabOf(one), 0);
    grabDocument("invoice_dialog_customer", one, one->pane(), [one] {
        EXPECT_TRUE(one->findChild<QPushButton*>("invoiceValidate")->isVisible());
        EXPECT_FALSE(one->findChild<QPushButton*>("invoicePrint")->isVisible());
    });
    // A terminal types through its on-screen keyboard: the focused field's strip along the bottom.
    {
        struct OnScreenKeyboard
        {
            OnScreenKeyboard() { KeyboardActionBar::setOnScreenKeyboard(true); }
            ~OnScreenKeyboard() { KeyboardActionBar::setOnScreenKeyboard(false); }
        } keyboard;
        auto* typing = new DialogOrderInvoice;
        grabDocument("invoice_dialog_keyboard", typing, typing->pane(), [typing] {
            auto* email = typing->findChild<QLineEdit*>("invoiceEmail");
            email->setFocus();
            EXPECT_TRUE(QTest::qWaitFor([email] {
                for (const KeyboardActionBar* bar : email->window()->findChildren<KeyboardActionBar*>())
                    if (bar->isVisible())
                        return true;
                return false;
            }));
        });
    }
    // Two: the list, whatever tab was shown.
    seed(QJsonArray{invoice("i1", "F00012", 3250, "2026-12-15T10:05:00.000Z"), invoice("i2", QJsonValue(), 1200)});
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addInvoice"}}});
    auto* two = new DialogOrderInvoice;
    EXPECT_EQ(tabOf(two), 1);
    // A cashier who may add invoices and nothing more: the validated invoice is printed and e-mailed
    // all the same.
    grabDocument("invoice_dialog_list", two, two->pane(), [two] {
        EXPECT_TRUE(two->findChild<QPushButton*>("invoicePrint")->isVisible());
        EXPECT_TRUE(two->findChild<QPushButton*>("invoiceEmail")->isVisible());
        EXPECT_FALSE(two->findChild<QPushButton*>("invoiceRemove")->isVisible());
    });
}

TEST(DocumentsScreenshots, TicketDialogOpensOnItsInitialTab)
{
    const ThemeApplied themed;
    TempStore store;
    testenv::setDesktop(false);
    testenv::setDeviceModel("E800");
    configBox().put("posMultipleTicketsValidationEnabled", true);
    seed(QJsonArray());
    const QJsonObject line{{"_id", "adult"},
                           {"sub_lines", QJsonArray{QJsonObject{{"_id", "adult"}}, QJsonObject{{"_id", "child"}}}}};
    const struct
    {
        const char* tab;
        int index;
        const char* picture;
    } cases[] = {{"list", 1, "ticket_dialog_list"}, {"customize", 0, "ticket_dialog_dates"}, {"other", 1, nullptr}};
    for (const auto& c : cases) {
        auto* content = new DialogOrderTicket(sampleOrder(), line, c.tab);
        EXPECT_EQ(content->tabs()->current(), c.index) << c.tab;
        if (!c.picture) {
            delete content;
            continue;
        }
        const bool list = c.index == 1;
        grabDocument(c.picture, content, content->pane(), [content, list] {
            // The first ticket is used up: its validation can be taken back.
            EXPECT_TRUE(content->findChild<QPushButton*>("ticketRedeemOne")->isVisibleTo(content));
            EXPECT_EQ(content->findChild<QPushButton*>("ticketValidateMany")->isVisibleTo(content), list);
        });
    }
}

TEST(DocumentsScreenshots, ProofStepsBothLayouts)
{
    const ThemeApplied themed;
    TempStore store;
    seed(QJsonArray());
    for (const auto& [size, suffix] : {std::pair{grab::kTallPhone, "phone"}, std::pair{grab::kLarge, "large"}}) {
        const bool large = QString(suffix) == "large";
        MainWindow main;
        main.window.resize(size);
        main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
        QTest::qWait(20);
        DialogPrintProofBase* dialog =
            large ? static_cast<DialogPrintProofBase*>(new large::DialogPrintProof(&main.window))
                  : new phone::DialogPrintProof(&main.window);
        QCoro::Task<int> shown = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const auto shot = [&](const char* step) {
            QTest::qWait(60);
            grab::save(grab::composeWindow(&main.window, {dialog}), QStringLiteral("proof_%1_%2").arg(step, suffix));
        };
        EXPECT_FALSE(dialog->validateButton()->isVisible()) << "no print at the choice";
        shot("choice");
        dialog->findChild<QAbstractButton*>("proofDetailedTile")->click();
        EXPECT_TRUE(dialog->validateButton()->isVisible());
        EXPECT_EQ(dialog->state()->rowCount(), 5) << "two burgers and three sodas";
        dialog->state()->toggle(0);
        dialog->state()->toggle(3);
        shot("lines");
        dialog->closeButton()->click(); // back
        EXPECT_EQ(dialog->state()->step(), OrderProofState::Step::Choice);
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QAbstractButton*>("proofCustomTile")->click();
        dialog->findChild<QPlainTextEdit*>("proofText")->setPlainText("Merci pour votre visite !");
        shot("custom");
        dialog->closeButton()->click();
        dialog->findChild<QAbstractButton*>("proofDetailedTile")->click();
        EXPECT_EQ(dialog->state()->tickedCount(), 2) << "the ticks stay";
        EXPECT_EQ(dialog->state()->request().text, "Merci pour votre visite !") << "the text stays";
        dialog->closeButton()->click();
        dialog->closeButton()->click(); // closes at the choice
        QCoro::waitFor(shown);
    }
}
