// The confirmation of a card payment still waiting for its terminal, over a page, on a phone and on a
// large screen: its longer words read whole. Pictures written to docs/ with POS_WRITE_SCREENSHOTS=1.
#include "core/i18n.h"
#include "core/money.h"
#include "domain/payment/payment_page_model.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/order_payment_page.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PaymentRemovalScreenshot, PendingCardConfirmationReadsWhole)
{
    TempStore store;
    const kit_test::ThemeApplied themed;
    const kit_test::LanguageApplied french(u"fr"_s);
    const QJsonObject row{{"_id", "p1"},         {"mode", "credit-card"}, {"amount", 1200},
                          {"status", "pending"}, {"provider", "nepting"}, {"balance", "credit"}};
    for (const auto& [model, size, name] : {std::tuple{"A920", QSize(720, 1280), "confirm_remove_pending_card_phone"},
                                            std::tuple{"E800", grab::kLarge, "confirm_remove_pending_card_large"}}) {
        SCOPED_TRACE(name);
        testenv::setDeviceModel(QString::fromLatin1(model));
        kit_test::MainWindow main;
        main.window.resize(size);
        main.page->setLayout(ui::vbox({ui::label(u"Commande C1042"_s, ui::TextRole::Title, {.pixelSize = 28}),
                                       ui::label(u"En attente 12,00 €"_s), ui::stretch()},
                                      {.margins = {32, 48, 32, 32}, .spacing = 16}));
        auto task = paymentPageDialogs().confirmRemovePayment(row);
        SuperDialog* dialog = nullptr;
        ASSERT_TRUE(testenv::waitFor([&] { return (dialog = testenv::openDialog<SuperDialog>(u"confirmDialog"_s)); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* message = dialog->findChild<QLabel*>(u"confirmMessage"_s);
        ASSERT_TRUE(message);
        // The layout pass after the dialog is shown: the message then has the height its width asks for
        // (a message cut short never gets there).
        ASSERT_TRUE(testenv::waitFor([&] {
            return message->height() >= message->heightForWidth(message->width())
                   && message->visibleRegion().boundingRect() == message->rect();
        }));
        EXPECT_EQ(message->text(), i18n(u"payment.warning_remove_pending_card"_s, {{u"amount"_s, formatCents(1200)}}));
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        EXPECT_EQ(message->visibleRegion().boundingRect(), message->rect());
        EXPECT_LE(message->mapTo(dialog, QPoint(0, message->height())).y(),
                  dialog->validateButton()->mapTo(dialog, QPoint(0, 0)).y());
        grab::save(grab::composeWindow(&main.window, {dialog}), QString::fromLatin1(name));
        dialog->reject();
        EXPECT_FALSE(testenv::run(std::move(task)));
    }
}
