// Pictures of the order-settings dialogs in both layouts, over a themed window, written to docs/ when
// POS_WRITE_SCREENSHOTS=1: the customer form and tags (and the warning "Modifier" gives on the menu without a name),
// the discount, the comments and the resources.
#include "support/backend_fixture.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/config/deployment_settings.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "ui/common/banner_host.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/order_dialogs/dialog_order_comment.h"
#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/order_dialogs/order_dialog_customer.h"
#include "ui/order_dialogs/resource_dialogs.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Make = std::function<QDialog*(QWidget* parent)>;
using Prepare = std::function<void(QDialog* dialog)>;

void grabOver(const QSize& size, const QString& name, const Make& make, const Prepare& prepare = {})
{
    kit_test::MainWindow main;
    main.window.resize(size);
    main.page->setStyleSheet(u"background: %1;"_s.arg(theme::css(app_colors::midnight)));
    QTest::qWait(20);
    QDialog* dialog = make(&main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    if (prepare)
        prepare(dialog);
    QTest::qWait(50);
    QTest::qWait(50);
    const QImage image = grab::composeWindow(&main.window, {dialog});
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    grab::save(image, name);
    dialog->reject();
    QCoro::waitFor(shown);
}

class OrderDialogsScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::optional<QJsonValue> created = testenv::run(createOrder(u"res_table_1"_s));
        ASSERT_TRUE(created);
        const QString id = currentOrderId();
        testenv::run(editCustomer(QJsonObject{{"_id", "cus_tagged"}}));
        testenv::run(editPosObservation(QJsonObject{{"public_observations", "Anniversaire &amp; surprise"},
                                                    {"observations", "<b>allergie</b> noix"}}));
        testenv::run(baseApi().post("/comments/create-json", QJsonObject{{"order", id}, {"message", "Gâteau à 21h"}}));
        // The lists the start-up downloads, as the demo back-end seeds them.
        tagsBox().put("list", seed("tags.json"));
        configBox().put("resources", seed("resources.json"));
    }

    void forLayouts(const char* stem, const std::function<QDialog*(QWidget*)>& phone,
                    const std::function<QDialog*(QWidget*)>& large, const Prepare& prepare = {})
    {
        testenv::setDeviceModel("A920");
        grabOver(grab::kTallPhone, QString::fromLatin1(stem) + u"_phone"_s, phone, prepare);
        testenv::setDeviceModel("E800");
        grabOver(grab::kLarge, QString::fromLatin1(stem) + u"_large"_s, large, prepare);
    }

    static QJsonArray seed(const char* file)
    {
        QFile in(testenv::sourceDir() + QStringLiteral("/backend/seed/") + QString::fromLatin1(file));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
        return QJsonDocument::fromJson(in.readAll()).array();
    }

    OrderCustomerDialogInputs inputs(const QString& action)
    {
        OrderCustomerDialogInputs in;
        in.order = orderBox().get("order").toObject();
        in.customer = in.order.value("customer");
        in.defaultAction = action;
        return in;
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
};

} // namespace

TEST_F(OrderDialogsScreenshot, CustomerMenuFormAndTags)
{
    for (const QString& action : {u""_s, u"search"_s, u"tags"_s}) {
        const QString stem = u"order_customer_"_s
                             + (action.isEmpty()    ? u"menu"_s
                                : action == u"tags" ? u"tags"_s
                                                    : u"form"_s);
        const OrderCustomerDialogInputs in = inputs(action);
        forLayouts(
            stem.toLatin1().constData(), [in](QWidget* p) -> QDialog* { return new phone::OrderDialogCustomer(in, p); },
            [in](QWidget* p) -> QDialog* { return new large::OrderDialogCustomer(in, p); });
    }
}

// "Modifier" pressed on the menu of an order without a customer: the red banner "Le nom est requis" over
// the menu, which stays, in French.
TEST_F(OrderDialogsScreenshot, CustomerEditFromTheMenuWithoutAName)
{
    const testenv::InFrench french;
    ASSERT_TRUE(french.loaded());
    OrderCustomerDialogInputs in = inputs(QString());
    in.customer = QJsonValue();
    forLayouts(
        "order_customer_menu_family_name_warning",
        [in](QWidget* p) -> QDialog* { return new phone::OrderDialogCustomer(in, p); },
        [in](QWidget* p) -> QDialog* { return new large::OrderDialogCustomer(in, p); },
        [this](QDialog* d) {
            ui.banners.clear();
            static_cast<OrderDialogCustomerBase*>(d)->validateButton()->click();
            ASSERT_EQ(ui.banners.size(), 1);
            EXPECT_EQ(ui.banners.at(0).text, u"Le nom est requis"_s);
            EXPECT_TRUE(static_cast<OrderDialogCustomerBase*>(d)->state()->showsMenu());
            // Drawn by a banner host on the window, as the app's window draws the banners.
            auto* banner = new BannerHost(d->window());
            banner->setAnimationDuration(0);
            banner->showBanner(ui.banners.at(0).text, ui.banners.at(0).color);
        });
}

TEST_F(OrderDialogsScreenshot, Discount)
{
    forLayouts(
        "order_discount",
        [](QWidget* p) -> QDialog* { return new phone::DialogOrderDiscount(u"Remise sur la commande"_s, p); },
        [](QWidget* p) -> QDialog* { return new large::DialogOrderDiscount(u"Remise sur la commande"_s, p); },
        [](QDialog* d) { d->findChild<QPushButton*>(u"discountPreset_15"_s)->click(); });
}

TEST_F(OrderDialogsScreenshot, Comments)
{
    const QJsonObject order = orderBox().get("order").toObject();
    forLayouts(
        "order_comments", [order](QWidget* p) -> QDialog* { return new phone::DialogOrderComment(order, p); },
        [order](QWidget* p) -> QDialog* { return new large::DialogOrderComment(order, p); },
        [](QDialog* d) {
            if (auto* tab = d->findChild<QPushButton*>(u"commentTab_order_comment"_s))
                tab->click();
            testenv::waitFor([d] { return !d->findChildren<QLabel*>(u"commentMessage"_s).isEmpty(); });
        });
}

TEST_F(OrderDialogsScreenshot, Resources)
{
    forLayouts(
        "order_change_resources", [](QWidget* p) -> QDialog* { return new phone::DialogChangeResources(p); },
        [](QWidget* p) -> QDialog* { return new large::DialogChangeResources(p); });
}
