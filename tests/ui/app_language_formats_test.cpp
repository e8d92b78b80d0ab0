// A French till on a system whose locale is not French (the demo's "C.UTF-8", an English Windows):
// every screen writes dates and money in the app's language. Month calendars (ours and Qt's), the
// phone cart's rows, the payment page's money and the payment list's dates, at both layouts.
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/slots/day_slots_loader.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/open_dialogs.h"
#include "support/payment_rows.h"
#include "support/test_env.h"
#include "ui/cart/cart_line.h"
#include "ui/cart/cart_line_actions.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/common/date_picker.h"
#include "ui/common/json_list_model.h"
#include "ui/common/theme.h"
#include "ui/flows/day_header.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_resume.h"
#include "ui/slots/add_slot_wizard.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/slot_views.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

const QStringList kFrenchWeekDays{"Lun.", "Mar.", "Mer.", "Jeu.", "Ven.", "Sam.", "Dim."};

// "256,00 €", "1 289,90 €": the one money format of a French screen (the server writes the same).
bool isFrenchMoney(const QString& text)
{
    static const QRegularExpression money(u"^-?\\d{1,3}(\u202F\\d{3})*,\\d{2}\u00A0€$"_s);
    return money.match(text).hasMatch();
}

// Every amount a screen shows, in its labels and in what its painted rows and buttons tell
// accessibility ("€32.00", "289,90 €" and "289.90€" alike).
QStringList amountsIn(const QWidget* root)
{
    static const QRegularExpression amount(u"€\\s?-?\\d[\\d.,\u202F]*|-?\\d[\\d.,\u202F]*[ \u00A0]?€"_s);
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>())
        texts.append(label->text());
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        texts.append(button->text() + u'\n' + button->accessibleName());
    // The payment list's painted rows, by what they say aloud.
    for (const PaymentResume* list : root->findChildren<PaymentResume*>())
        for (int row = 0; row < list->payments()->count(); ++row)
            texts.append(list->payments()->index(row, 0).data(Qt::AccessibleTextRole).toString());
    QStringList amounts;
    for (const QString& text : texts)
        for (const QRegularExpressionMatch& match : amount.globalMatch(text))
            amounts.append(match.captured());
    return amounts;
}

QJsonObject pirates()
{
    auto allowed = [](const char* id, int maximum) {
        return QJsonObject{{"customer_category", id}, {"maximum_players", maximum}, {"minimum_players", 0}};
    };
    return QJsonObject{{"_id", "room_pirates"},
                       {"name", "Le Trésor des Pirates"},
                       {"customer_categories_allowed", QJsonArray{allowed("cc_adult", 6), allowed("cc_child", 4)}}};
}

// The first top-level widget of that name, once it is shown.
template <typename T>
T* shownTopLevel(const QString& name)
{
    T* found = nullptr;
    [[maybe_unused]] const bool shown = QTest::qWaitFor(
        [&] {
            if (T* dialog = testenv::openDialog<T>(name))
                found = dialog;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !found)
                    if (auto* child = w->objectName() == name ? qobject_cast<T*>(w) : w->findChild<T*>(name))
                        found = child;
            return found != nullptr;
        },
        3000);
    return found;
}

// What Qt's month picker shows in its header: the month's name on the month button.
QString qtCalendarMonth(QCalendarWidget* calendar)
{
    auto* button = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    return button ? button->text() : QString();
}

// The app in French on a system without a locale, as the demo runs.
class AppLanguageFormatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(french.loaded());
        customerCategoriesBox().put("list",
                                    QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}, {"weight", 1}},
                                               QJsonObject{{"_id", "cc_child"}, {"name", "Enfant"}, {"weight", 2}}});
        roomsBox().put("list", QJsonArray{pirates()});
        productsBox().put(
            "list",
            QJsonArray{QJsonObject{{"_id", "pkg_birthday"}, {"name", "Formule anniversaire"}, {"type", "package"}},
                       QJsonObject{{"_id", "p_soda"}, {"name", "Soda"}}});
    }
    TempStore store;
    testenv::InFrench french;
};

TEST_F(AppLanguageFormatsTest, MonthCalendarsNameMonthsAndDaysInFrenchAtBothLayouts)
{
    CalendarFull alone([](QDate) {}, 1.2, QDate(2026, 12, 15), nullptr, QDate(2026, 12, 1));
    EXPECT_EQ(alone.monthTitle(), "Décembre 2026");
    EXPECT_EQ(alone.weekDays(), kFrenchWeekDays);

    // The month picker of the large wizard and of the phone sheet, stepped to a December.
    const kit_test::ThemeApplied themed;
    DialogOrderAddSlot large(pirates());
    BuildBottomSheetContentAddRoom phone(pirates());
    for (const auto& [wizard, size, picture] :
         {std::tuple<QWidget*, QSize, const char*>{&large, grab::kLarge, "slot_calendar_french_large"},
          std::tuple<QWidget*, QSize, const char*>{&phone, grab::kPhone, "slot_calendar_french_phone"}}) {
        auto* calendar = wizard->findChild<CalendarFull*>();
        ASSERT_TRUE(calendar) << picture;
        while (calendar->defaultDate().month() != 12)
            calendar->changeMonth(true);
        const QString year = QString::number(calendar->defaultDate().year());
        EXPECT_EQ(calendar->findChild<QLabel*>("calendarTitle")->text(), "Décembre " + year) << picture;
        EXPECT_EQ(calendar->weekDays(), kFrenchWeekDays) << picture;
        grab::save(grab::page(wizard, size), picture);
    }
}

// The dialog holding `widget`, on a window's layer or a window of its own.
QDialog* dialogOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* dialog = qobject_cast<QDialog*>(w))
            return dialog;
    return nullptr;
}

TEST_F(AppLanguageFormatsTest, QtDatePickersSpeakTheAppsLanguage)
{
    // The slot day's picker (both wizards and the slot editors share it).
    setAvailabilitySource([](QJsonValue, QDate) -> QCoro::Task<std::optional<QJsonArray>> { co_return QJsonArray{}; });
    OrderRoomSlots days(pirates(), QJsonObject{{"start", "2026-12-15T09:00:00.000Z"}}, [](QJsonObject) {});
    days.findChild<QPushButton*>("slotsDate")->click();
    auto* picker = shownTopLevel<QCalendarWidget>("slotsDatePicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->locale().language(), QLocale::French);
    EXPECT_EQ(qtCalendarMonth(picker), "décembre");
    EXPECT_EQ(picker->firstDayOfWeek(), Qt::Monday);
    if (auto* dialog = dialogOf(picker))
        dialog->reject();

    // The flows' and offers' day picker.
    QCoro::Task<std::optional<QDate>> picking = ui::pickDay(QDate(2026, 12, 15));
    auto* day = shownTopLevel<QCalendarWidget>("dayPicker");
    ASSERT_TRUE(day);
    EXPECT_EQ(qtCalendarMonth(day), "décembre");
    if (auto* dialog = dialogOf(day))
        dialog->reject();
    EXPECT_EQ(testenv::run(std::move(picking)), std::nullopt);
}

TEST_F(AppLanguageFormatsTest, CartRowsNameSlotsAndPackagesAtBothLayouts)
{
    const QJsonObject slot{{"__uuid", "u1"},
                           {"line_type", "slot"},
                           {"room", "room_pirates"},
                           {"quantity", 1},
                           {"amount_charged", 8000},
                           {"players", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 3}},
                                                  QJsonObject{{"_id", "cc_child"}, {"value", 1}}}},
                           {"slot_data", QJsonObject{{"start", "2026-12-15T14:00:00.000Z"}}}};
    const QJsonObject package{
        {"__uuid", "u2"}, {"line_type", "package"},  {"package", "pkg_birthday"},
        {"quantity", 1},  {"amount_charged", 25600}, {"orderLines", QJsonArray{QJsonObject{{"product", "p_soda"}}}}};
    const QJsonObject product{{"__uuid", "u3"},
                              {"line_type", "product"},
                              {"product", "p_soda"},
                              {"quantity", 2},
                              {"amount_charged", 400}};
    cartBox().put("lines", QJsonArray{slot, package, product});

    const kit_test::ThemeApplied themed;
    BuildContentAddLine sheet([](std::optional<QString>, QJsonObject) {});
    grab::page(&sheet, grab::kPhone);
    const QList<CartExpandedLine*> phone = sheet.findChildren<CartExpandedLine*>();
    ASSERT_EQ(phone.size(), 3);

    struct Case
    {
        QJsonObject line;
        QString name;
        QString amount;
    };
    const Case cases[] = {Case{slot, "Le Trésor des Pirates", "80,00 €"},
                          Case{package, "Formule anniversaire", "256,00 €"}, Case{product, "Soda", "4,00 €"}};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(phone[i]->findChild<QLabel*>("cartLineName")->text(), c.name);
        EXPECT_EQ(phone[i]->findChild<QLabel*>("cartLineAmount")->text().simplified(), c.amount);
        CartLine large(c.line, false);
        EXPECT_EQ(large.findChild<QLabel*>("cartLineName")->text(), c.name);
        EXPECT_EQ(large.findChild<QLabel*>("cartLineAmount")->text().simplified(), c.amount);
    }
}

TEST_F(AppLanguageFormatsTest, PaymentPageWritesEveryAmountOneWayAndItsDatesInFrenchAtBothLayouts)
{
    paymentModesBox().put(
        "list",
        QJsonArray{QJsonObject{{"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}},
                   QJsonObject{{"reference", "credit-card"}, {"name", "Carte bancaire"}, {"pos_allowed", true}}});
    orderBox().put("id", "ord_1");
    orderBox().put("order", QJsonObject{{"_id", "ord_1"}, {"reference", "C-0042"}, {"amount_charged", 54590}});
    // The server writes its amounts in French whatever the till's system says.
    auto pay = [](const char* id, const char* mode, qint64 cents, const char* amount, const char* date) {
        return QJsonObject{{"_id", id},           {"mode", mode},    {"status", "captured"},
                           {"balance", "credit"}, {"amount", cents}, {"amount_formatted", amount},
                           {"date", date}};
    };
    paymentBox().put("list", QJsonArray{pay("p1", "cash", 28990, "289,90\u00A0€", "2026-12-15T09:30:00.000Z"),
                                        pay("p2", "credit-card", 0, "0,00\u00A0€", "2026-12-15T22:30:00.000Z")});
    paymentBox().put("alreadyPaid", 28990);
    paymentBox().put("leftToPay", 25600);
    paymentBox().put("leftToPayFormatted", QString(u"256,00\u00A0€"_s));

    const kit_test::ThemeApplied themed;
    for (const char* model : {"A920", "E800"}) {
        testenv::setDeviceModel(model);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        const bool large = QString(model) == "E800";
        grab::save(grab::page(page.get(), large ? grab::kLarge : grab::kPhone),
                   large ? "payment_page_french_large" : "payment_page_french_phone");
        const QStringList amounts = amountsIn(page.get());
        EXPECT_GE(amounts.size(), 4) << model << ": two rows, already paid, left to pay";
        for (const QString& text : amounts)
            EXPECT_TRUE(isFrenchMoney(text)) << model << ": " << qPrintable(text);

        // The list's rows: "d MMM" over "HH:mm" in Paris time, the month as French abbreviates it.
        PaymentResume* list = testenv::paymentList(page.get());
        ASSERT_TRUE(list) << model;
        const int first = list->rowOf("p1");
        const int late = list->rowOf("p2");
        ASSERT_TRUE(first >= 0 && late >= 0) << model;
        const auto spoken = [&](int row) {
            return list->payments()->index(row, 0).data(Qt::AccessibleTextRole).toString();
        };
        EXPECT_TRUE(spoken(first).startsWith(u"15 déc. 10:30 "_s)) << qPrintable(spoken(first));
        EXPECT_TRUE(spoken(late).startsWith(u"15 déc. 23:30 "_s)) << qPrintable(spoken(late));
        // And the day is drawn whole on every row, whatever the row's amount leaves it: "15 déc." on
        // one row never reads "15 déc" on the next.
        for (const int row : {first, late})
            EXPECT_GE(
                list->dateWidth(row),
                QFontMetrics(theme::font(14)).horizontalAdvance(paymentRowTexts(list->payments()->record(row)).at(0)))
                << model << " " << row << " " << list->viewport()->width();
    }
}

} // namespace
