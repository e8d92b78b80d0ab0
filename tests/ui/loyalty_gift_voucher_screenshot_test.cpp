// Pictures of the loyalty-card and gift-voucher dialogs over a themed window, at phone and large
// sizes, written to docs/ with POS_WRITE_SCREENSHOTS=1: the card search's three sub-screens, the
// scanned card and its conversion, a gift line's dialog on both tabs with its e-mail and posting
// dialogs, and the voucher link with found vouchers. Each checks a few things of its look as well.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/gift_vouchers/dialog_voucher_customize_state.h"
#include "domain/loyalty/dialog_loyalty_card_search_state.h"
#include "domain/order/order_requests.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/gift_vouchers/dialog_link_gift_voucher.h"
#include "ui/gift_vouchers/dialog_voucher_customize.h"
#include "ui/loyalty/dialog_loyalty_card_search.h"
#include "ui/loyalty/loyalty_card_dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Make = std::function<QDialog*(QWidget* parent)>;
// Brings the open dialog to the state pictured; may open a second dialog over it, which it returns.
using Prepare = std::function<QDialog*(QDialog* dialog)>;

class LoyaltyGiftVoucherScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({u"productCategories"_s});
        configBox().put("loyaltyCardConversionMode", "total");
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        ASSERT_TRUE(testenv::run(
            addLines(QJsonArray{QJsonObject{{"product", "prd_gift_50"}, {"price", "prc_gift_50"}, {"quantity", 3}}})));
        for (const QJsonValue& line : orderBox().get("order")["lines"].toArray())
            if (getInString(line, u"product._id") == u"prd_gift_50")
                giftLine = line.toObject();
    }

    void grabOver(const QSize& size, const QString& name, const Make& make, const Prepare& prepare)
    {
        kit_test::MainWindow main;
        main.window.resize(size);
        main.page->setStyleSheet(u"background: %1;"_s.arg(theme::css(app_colors::midnight)));
        QTest::qWait(20);
        QDialog* dialog = make(&main.window);
        QCoro::Task<int> shown = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QDialog* over = prepare ? prepare(dialog) : nullptr;
        QTest::qWait(80);
        QList<QWidget*> windows{dialog};
        if (over)
            windows.append(over);
        const QImage image = grab::composeWindow(&main.window, windows);
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        grab::save(image, name);
        if (over)
            over->reject();
        dialog->reject();
        QCoro::waitFor(shown);
    }

    void forSizes(const char* stem, const Make& make, const Prepare& prepare = {})
    {
        testenv::setDeviceModel("A920");
        grabOver(grab::kTallPhone, QString::fromLatin1(stem) + u"_phone"_s, make, prepare);
        testenv::setDeviceModel("E800");
        grabOver(grab::kLarge, QString::fromLatin1(stem) + u"_large"_s, make, prepare);
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
    QJsonObject giftLine;
};

QDialog* none(QDialog*) { return nullptr; }

} // namespace

TEST_F(LoyaltyGiftVoucherScreenshot, LoyaltyCardSearchChoiceSearchAndCreate)
{
    const Make make = [](QWidget* p) -> QDialog* { return new DialogLoyaltyCardSearch(p); };
    forSizes("loyalty_card_search_choice", make, [](QDialog* d) {
        EXPECT_FALSE(static_cast<SuperDialog*>(d)->validateButton()->isVisible());
        return nullptr;
    });
    forSizes("loyalty_card_search_results", make, [this](QDialog* d) -> QDialog* {
        d->findChild<QPushButton*>(u"loyaltyChoiceSearch"_s)->click();
        auto* input = d->findChild<QLineEdit*>(u"loyaltySearchInput"_s);
        QTest::keyClicks(input, u"e"_s);
        store.clock().advance(1s);
        auto* list = d->findChild<QListView*>(u"loyaltySearchResults"_s);
        EXPECT_TRUE(testenv::waitFor([&] { return list->model()->rowCount() > 1; }));
        return nullptr;
    });
    forSizes("loyalty_card_search_create", make, [](QDialog* d) -> QDialog* {
        d->findChild<QPushButton*>(u"loyaltyChoiceCreate"_s)->click();
        d->findChild<QCheckBox*>(u"loyaltyExistingCardSwitch"_s)->setChecked(true);
        QTest::keyClicks(d->findChild<QLineEdit*>(u"loyaltyFieldReference"_s), u"123 456"_s);
        QTest::keyClicks(d->findChild<QLineEdit*>(u"loyaltyFieldFamilyName"_s), u"Noir"_s);
        QTest::keyClicks(d->findChild<QLineEdit*>(u"loyaltyFieldGivenName"_s), u"Lou"_s);
        QTest::keyClicks(d->findChild<QLineEdit*>(u"loyaltyFieldBirthday"_s), u"17051990"_s);
        EXPECT_EQ(static_cast<SuperDialog*>(d)->closeButton()->text(), i18n(u"general.back"_s));
        return nullptr;
    });
}

TEST_F(LoyaltyGiftVoucherScreenshot, ScannedCardAndConversion)
{
    const QJsonObject card{
        {"uuid", "123456789"},
        {"full_name", "Hugo Petit"},
        {"email", "hugo.petit@example.invalid"},
        {"phone", "+33 6 00 00 00 14"},
        {"birthday", "1985-11-02T00:00:00.000Z"},
        {"address", QJsonObject{{"street", "3 place Bellecour"}, {"postal_code", "69007"}, {"locality", "Lyon"}}},
        {"points", 75}};
    forSizes(
        "loyalty_card_scan", [card](QWidget* p) -> QDialog* { return new DialogLoyaltyCardScan(card, false, true, p); },
        [](QDialog* d) -> QDialog* {
            EXPECT_NE(d->findChild<QPushButton*>(u"loyaltyConvertButton"_s), nullptr);
            return nullptr;
        });
    forSizes(
        "loyalty_card_convert", [card](QWidget* p) -> QDialog* { return new DialogLoyaltyCardConvert(card, p); }, none);
}

TEST_F(LoyaltyGiftVoucherScreenshot, GiftVoucherDialogTabsEmailAndPosting)
{
    const QJsonObject order = orderBox().get("order").toObject();
    const QJsonObject line = giftLine;
    const auto make = [order, line](const QString& tab) {
        return [order, line, tab](QWidget* p) -> QDialog* { return new DialogVoucherCustomize(order, line, tab, p); };
    };
    const auto loaded = [this](QDialog* d) {
        auto* dialog = static_cast<DialogVoucherCustomize*>(d);
        EXPECT_TRUE(testenv::waitFor([&] { return dialog->state()->loaded(); }));
        const QString pdf = api("/gift-vouchers/" + dialog->state()->selectedVoucher() + "/pdf");
        EXPECT_TRUE(testenv::waitFor([&] { return !requests(pdf).isEmpty(); }));
        QTest::qWait(150);
    };
    forSizes("gift_voucher_dialog_list", make(u"list"_s), [loaded](QDialog* d) -> QDialog* {
        loaded(d);
        return nullptr;
    });
    forSizes("gift_voucher_dialog_customize", make(u"customize"_s), [loaded](QDialog* d) -> QDialog* {
        loaded(d);
        QTest::keyClicks(d->findChild<QLineEdit*>(u"voucherFieldBy"_s), u"Lea"_s);
        QTest::keyClicks(d->findChild<QLineEdit*>(u"voucherFieldTo"_s), u"Tom"_s);
        return nullptr;
    });
    {
        // In the staff's language; the dialog takes 30 % of each side of the window it opens over (a
        // phone's narrow side held at 320).
        const testenv::InFrench french;
        forSizes("gift_voucher_email", make(u"list"_s), [loaded](QDialog* d) -> QDialog* {
            loaded(d);
            d->findChild<QPushButton*>(u"voucherEmail"_s)->click();
            auto* mail = openDialog<SuperDialog>(u"voucherEmailDialog"_s);
            const QSize window = d->window()->size();
            EXPECT_EQ(mail->findChild<QWidget*>(u"contentBox"_s)->size(),
                      QSize(std::max(window.width() * 3 / 10, 320), window.height() * 3 / 10));
            return mail;
        });
    }
    forSizes("gift_voucher_post", make(u"list"_s), [loaded](QDialog* d) -> QDialog* {
        loaded(d);
        d->findChild<QPushButton*>(u"voucherPost"_s)->click();
        return openDialog<SuperDialog>(u"voucherPostDialog"_s);
    });
}

TEST_F(LoyaltyGiftVoucherScreenshot, GiftVoucherLink)
{
    forSizes(
        "gift_voucher_link", [](QWidget* p) -> QDialog* { return new DialogLinkGiftVoucher(p); },
        [](QDialog* d) -> QDialog* {
            QTest::keyClicks(d->findChild<QLineEdit*>(u"linkVoucherSearch"_s), u"GV-DEMO"_s);
            d->findChild<QPushButton*>(u"linkVoucherSearchButton"_s)->click();
            auto* table = d->findChild<QTableView*>(u"linkVoucherTable"_s);
            EXPECT_TRUE(testenv::waitFor([&] { return table->model()->rowCount() == 5; }));
            table->model()->setData(table->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
            return nullptr;
        });
}
