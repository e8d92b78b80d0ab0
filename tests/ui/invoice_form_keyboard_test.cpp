// The invoice dialog's customer form on a device with an on-screen keyboard: the strip over the keyboard
// names the focused field and repeats its text, over the whole window the dialog is on, and a tap
// outside the fields takes the keyboard away.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"
#include "ui/documents/dialog_order_invoice.h"
#include "ui/documents/document_parts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace kit_test;

struct OnScreenKeyboard
{
    OnScreenKeyboard() { KeyboardActionBar::setOnScreenKeyboard(true); }
    ~OnScreenKeyboard() { KeyboardActionBar::setOnScreenKeyboard(false); }
};

void seedOrder()
{
    const QJsonObject user{{"name", QJsonObject{{"family_name", "Durand"}, {"given_name", "Zoé"}}},
                           {"email", "zoe@example.com"},
                           {"address", QJsonObject{{"postal_code", "69003"}}}};
    orderBox().put("id", "ord_1");
    orderBox().put("order", QJsonObject{{"_id", "ord_1"},
                                        {"reference", "C1042"},
                                        {"amount_charged", 3250},
                                        {"amount_charged_formatted", "32,50 €"},
                                        {"customer", QJsonObject{{"user", user}}}});
    orderBox().put("invoices", QJsonArray{QJsonObject{{"_id", "i1"}, {"amount_charged", 3250}}});
    paymentBox().put("leftToPay", 3250);
}

QList<KeyboardActionBar*> shownBars(QWidget* window)
{
    QList<KeyboardActionBar*> shown;
    for (KeyboardActionBar* bar : window->findChildren<KeyboardActionBar*>())
        if (bar->isVisible())
            shown.append(bar);
    return shown;
}

TEST(InvoiceFormKeyboard, TheStripShowsTheFocusedFieldsLabelAndValueAndATapOutsideHidesIt)
{
    TempStore store;
    testenv::setDesktop(false);
    seedOrder();
    const OnScreenKeyboard keyboard;
    MainWindow main;
    main.window.resize(1280, 800);
    auto* content = new DialogOrderInvoice;
    SuperDialog* dialog = documents_ui::fullScreenDialog(content, QStringLiteral("dialogOrderInvoice"));
    dialog->setParent(&main.window, dialog->windowFlags());
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    main.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));

    const struct
    {
        const char* field;
        const char* labelKey;
        const char* value;
    } cases[] = {
        {"invoiceFamilyName", "customer.fields.family_name", "Durand"},
        {"invoiceEmail", "customer.fields.email", "zoe@example.com"},
        {"invoicePostalCode", "customer.fields.postal_code", "69003"},
        {"invoiceCompanyVat", "customer.fields.vat_number", ""},
    };
    for (const auto& c : cases) {
        auto* field = content->findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_TRUE(field) << c.field;
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownBars(&main.window).size() == 1; })) << c.field;
        KeyboardActionBar* bar = shownBars(&main.window).first();
        EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("actionTextLabel"))->text(),
                  i18n(QString::fromLatin1(c.labelKey)).toUpper() + QStringLiteral(" : "))
            << c.field;
        EXPECT_EQ(bar->strip()->value(), QString::fromUtf8(c.value)) << c.field;
        // Along the bottom of the whole window, over the dialog.
        EXPECT_EQ(bar->parentWidget(), &main.window) << c.field;
        EXPECT_EQ(bar->geometry(), QRect(0, 800 - 50, 1280, 50)) << c.field;
        QTest::qWait(0); // the dialog layer stacks itself after the bar came
        QWidget* onTop = main.window.childAt(bar->geometry().center());
        EXPECT_TRUE(onTop == bar || bar->isAncestorOf(onTop)) << c.field << ": the strip is under the dialog";
        QTest::keyClicks(field, QStringLiteral("7"));
        EXPECT_EQ(bar->strip()->value(), QString::fromUtf8(c.value) + u'7') << c.field;
    }

    // A tap on a field's label, outside the fields: the field loses the focus and the strip goes.
    auto* vat = content->findChild<QLineEdit*>(QStringLiteral("invoiceCompanyVat"));
    ASSERT_TRUE(vat->hasFocus());
    QLabel* title = nullptr;
    for (QLabel* label : content->findChildren<QLabel*>())
        if (label->text() == i18n(QStringLiteral("customer.fields.email")))
            title = label;
    ASSERT_TRUE(title);
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBars(&main.window).isEmpty(); }));
    EXPECT_FALSE(vat->hasFocus());
    EXPECT_TRUE(dialog->isVisible()) << "the tap stays inside the dialog";

    dialog->reject();
    QCoro::waitFor(shown);
}

} // namespace
