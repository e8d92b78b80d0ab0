// The forms typed on a terminal's on-screen keyboard (the customer form and the observations of the
// customer dialog, the stock movement of a scanned product, the check's observations): the strip over
// the keyboard names the focused field and repeats its text, along the bottom of the window over the
// dialog, and a tap in the form outside the fields takes the keyboard away. The dialog stands above the
// strip while it shows, and where it stands without it once the tap that took it away is over.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/config/deployment_settings.h"
#include "core/i18n.h"
#include "core/task.h"
#include "ui/cash_register/dialog_cash_float.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/dialog_layer.h"
#include "ui/common/super_dialog.h"
#include "ui/order_dialogs/order_dialog_customer.h"
#include "ui/scan/dialog_product_scan.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The A920's screen as the simulated terminal opens it (host/main.cpp).
constexpr QSize kA920(400, 760);

struct OnScreenKeyboard
{
    OnScreenKeyboard() { KeyboardActionBar::setOnScreenKeyboard(true); }
    ~OnScreenKeyboard() { KeyboardActionBar::setOnScreenKeyboard(false); }
};

QJsonObject customer()
{
    return QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"family_name", "Perrin"}, {"given_name", "Émile"}}},
                                            {"email", "emile@example.invalid"},
                                            {"phone_mobile", "0600"},
                                            {"postal_code", "75011"}}},
                       {"company", QJsonObject{{"name", "ACME"}, {"vat_number", "FR1"}}}};
}

QCoro::Task<void> openCustomerDialog(OrderCustomerDialogInputs inputs)
{
    co_await OrderCustomerDialogController::render(std::move(inputs));
}

QCoro::Task<void> openCustomerDialog(const QString& action)
{
    OrderCustomerDialogInputs inputs;
    inputs.order = QJsonObject{{"_id", "o1"}, {"pos_observations", "Table près de la fenêtre"}};
    inputs.customer = customer();
    inputs.defaultAction = action;
    return openCustomerDialog(std::move(inputs));
}

QCoro::Task<void> openProductScan()
{
    return ProductScanDialogController::render(QJsonObject{{"_id", "prd_soda"}, {"name", "Soda"}});
}

QCoro::Task<void> openCashFloat()
{
    auto* dialog = new DialogPaymentStorageLocationCashFloat(std::vector<cash::VerificationEntry>(), hostWindow());
    co_await showDialog(dialog);
}

QList<KeyboardActionBar*> shownBars(QWidget* window)
{
    QList<KeyboardActionBar*> shown;
    for (KeyboardActionBar* bar : window->findChildren<KeyboardActionBar*>())
        if (bar->isVisible())
            shown.append(bar);
    return shown;
}

// A text of the form that no field or button holds: where a tap lands outside the fields.
QLabel* plainTextOf(QWidget* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        bool inside = false;
        for (QWidget* w = label->parentWidget(); w && w != dialog; w = w->parentWidget())
            inside = inside || qobject_cast<QAbstractButton*>(w) || qobject_cast<KeyboardActionBar*>(w);
        if (!inside)
            return label;
    }
    return nullptr;
}

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
           + std::to_string(r.height());
}

// Whether `dialog` stands at the middle of `room` (as the layer centres it), within it.
bool centredIn(const QWidget* dialog, const QRect& room)
{
    const QRect placed = dialog->geometry();
    return room.contains(placed) && std::abs(placed.center().x() - room.center().x()) <= 1
           && std::abs(placed.center().y() - room.center().y()) <= 1;
}

// A dialog and a sheet opened over what `window` shows are laid out in the whole window: the dialog in
// its middle, the sheet over all of it.
void expectLaidOutOnTheWholeWindow(QWidget* window, DialogLayer* layer)
{
    ASSERT_EQ(layer->rect(), window->rect());
    auto* next = new SuperDialog({.width = 300, .height = 200}, window);
    QCoro::Task<int> nextShown = showDialog(next);
    EXPECT_TRUE(centredIn(next, layer->rect())) << "the next dialog: " << text(next->geometry());
    auto* content = new QLabel(u"sheet"_s);
    content->setMinimumHeight(100);
    auto* sheet = new BottomSheet(content, window);
    sheet->setAnimationDuration(0);
    QCoro::Task<int> sheetShown = showBottomSheet(sheet);
    EXPECT_EQ(layer->top(), sheet);
    EXPECT_EQ(sheet->geometry(), layer->rect()) << "the next sheet";
    sheet->dismiss(0);
    QCoro::waitFor(sheetShown);
    next->reject();
    QCoro::waitFor(nextShown);
}

void typeInto(QWidget* field, const QString& text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->moveCursor(QTextCursor::End);
    else if (auto* line = qobject_cast<QLineEdit*>(field))
        line->end(false);
    QTest::keyClicks(field, text);
}

TEST(FormKeyboardStrips, TheFocusedFieldsStripShowsItsLabelAndValueOverTheDialogAndATapOutsideHidesIt)
{
    TempStore store;
    RecordingUiServices ui;
    const kit_test::ThemeApplied themed;
    // The staff's language, for the pictures.
    const kit_test::LanguageApplied french(u"fr"_s);
    DeploymentSettings settings;
    settings.counterCustomerEmail = u"comptoir@demo-escape.invalid"_s;
    DeploymentSettings::setForTests(settings);
    testenv::setDesktop(false);
    const OnScreenKeyboard keyboard;

    const struct
    {
        const char* form;
        const char* model;
        QSize window;
        std::function<QCoro::Task<void>()> open;
        const char* field;
        const char* labelKey;
        const char* value;
        const char* picture;     // written to docs/ when asked to
        const char* typed = "7"; // typed at the end of the value
    } cases[] = {
        {"customer form (phone)", "A920", grab::kTallPhone, [] { return openCustomerDialog(u"search"_s); },
         "customerPostalCode", "customer.fields.postal_code", "75011", "keyboard_strip_customer_phone"},
        // A name longer than the strip: its end, where the caret is, shows.
        {"customer form (A920)", "A920", kA920, [] { return openCustomerDialog(u"search"_s); }, "customerFamilyName",
         "customer.fields.family_name", "Perrin", "keyboard_strip_customer_a920", " de La Tour d'Auvergne-Lauragais"},
        {"customer form (large)", "E800", grab::kLarge, [] { return openCustomerDialog(u"search"_s); },
         "customerVatNumber", "customer.fields.vat_number", "FR1", nullptr},
        {"observations", "A920", grab::kTallPhone, [] { return openCustomerDialog(u"pos_observations"_s); },
         "customerObservations", "customer.action.pos_observations_short", "Table près de la fenêtre",
         "keyboard_strip_observations_phone"},
        {"product scan (phone sheet)", "A920", grab::kTallPhone, openProductScan, "productScanComment",
         "general.comment", "", nullptr},
        {"product scan (large)", "E800", grab::kLarge, openProductScan, "productScanComment", "general.comment", "",
         "keyboard_strip_product_scan_large"},
        {"cash float", "E800", grab::kLarge, openCashFloat, "cashFloatComment", "general.comment", "",
         "keyboard_strip_cash_float_large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        testenv::setDeviceModel(QString::fromLatin1(c.model));
        kit_test::MainWindow main;
        main.window.resize(c.window);
        QCoro::Task<void> shown = c.open();
        DialogLayer* layer = DialogLayer::of(&main.window);
        ASSERT_TRUE(testenv::waitFor([&] { return layer->top() && layer->top()->isVisible(); }));
        QWidget* dialog = layer->top();
        auto* field = dialog->findChild<QWidget*>(QString::fromLatin1(c.field));
        ASSERT_TRUE(field && field->isVisible());

        // The dialog's making leaves the offscreen window's activation pending: settled first, as a
        // terminal's one window always is.
        main.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(testenv::waitFor([&] { return field->hasFocus() && shownBars(&main.window).size() == 1; }));
        KeyboardActionBar* bar = shownBars(&main.window).first();
        EXPECT_EQ(bar->findChild<QLabel*>(u"actionTextLabel"_s)->text(),
                  i18n(QString::fromLatin1(c.labelKey)).toUpper() + u" : "_s);
        EXPECT_EQ(bar->strip()->value(), QString::fromUtf8(c.value));
        // Along the bottom of the whole window, over the dialog and its dim layer.
        EXPECT_EQ(bar->parentWidget(), &main.window);
        EXPECT_EQ(bar->geometry(), QRect(0, c.window.height() - 50, c.window.width(), 50));
        QTest::qWait(0); // the dialog layer stacks itself after the bar came
        QWidget* onTop = main.window.childAt(bar->geometry().center());
        EXPECT_TRUE(onTop == bar || bar->isAncestorOf(onTop)) << "the strip is under the dialog";
        // The dialog stands above the strip, its buttons whole.
        const QRect placed(dialog->mapTo(&main.window, QPoint()), dialog->size());
        EXPECT_LT(placed.bottom(), bar->geometry().top());
        if (auto* super = qobject_cast<SuperDialog*>(dialog)) {
            const QPushButton* validate = super->validateButton();
            EXPECT_LT(QRect(validate->mapTo(&main.window, QPoint()), validate->size()).bottom(), bar->geometry().top());
        }
        const QString typed = QString::fromUtf8(c.typed);
        typeInto(field, typed);
        EXPECT_EQ(bar->strip()->value(), QString::fromUtf8(c.value) + typed);
        EXPECT_TRUE(bar->strip()->shownValue().endsWith(typed.right(8))) << "what is typed shows";
        if (c.picture)
            grab::save(grab::composeWindow(&main.window), QString::fromLatin1(c.picture));

        // A tap on a text of the form: the field loses the focus, the strip goes, the dialog stays.
        QLabel* outside = plainTextOf(dialog);
        ASSERT_TRUE(outside);
        QTest::mouseClick(outside, Qt::LeftButton);
        EXPECT_TRUE(testenv::waitFor([&] { return shownBars(&main.window).isEmpty(); }));
        EXPECT_FALSE(field->hasFocus());
        EXPECT_TRUE(dialog->isVisible()) << "the tap stays inside the dialog";

        layer->dismissTop();
        QCoro::waitFor(shown);
    }
}

// The strip goes when a press takes the focus from the field, and the dialog then stands lower: a tap
// on one of its buttons ("Retour" here), pressed and released at one point of the window as a finger
// does, still reaches that button, in whatever part of it the finger came down.
TEST(FormKeyboardStrips, ATapOnADialogsButtonWhileTheStripShowsReachesTheButton)
{
    TempStore store;
    RecordingUiServices ui;
    const kit_test::ThemeApplied themed;
    testenv::setDesktop(false);
    const OnScreenKeyboard keyboard;
    testenv::setDeviceModel(u"A920"_s);
    for (const int fromTop : {4, 20}) {
        SCOPED_TRACE(fromTop);
        kit_test::MainWindow main;
        main.window.resize(kA920);
        QCoro::Task<void> shown = openCustomerDialog(u"search"_s);
        DialogLayer* layer = DialogLayer::of(&main.window);
        ASSERT_TRUE(testenv::waitFor([&] { return layer->top() && layer->top()->isVisible(); }));
        QPointer<QWidget> dialog = layer->top();
        auto* super = qobject_cast<SuperDialog*>(dialog.data());
        ASSERT_TRUE(super);
        main.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
        dialog->findChild<QWidget*>(u"customerFamilyName"_s)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(testenv::waitFor([&] { return shownBars(&main.window).size() == 1; }));
        QTest::qWait(0);

        QPushButton* close = super->closeButton();
        ASSERT_TRUE(close && close->isVisible());
        int clicks = 0;
        QObject::connect(close, &QPushButton::clicked, [&clicks] { ++clicks; });
        const QPoint at = close->mapTo(&main.window, QPoint(close->width() / 2, fromTop));
        QTest::mousePress(main.window.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(shownBars(&main.window).isEmpty()) << "the press took the focus from the field";
        QTest::mouseRelease(main.window.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(clicks, 1) << "the release reached the button it pressed";
        // Once the press is over the dialog (its menu now) stands in the whole window, and what opens
        // next is laid out there.
        ASSERT_TRUE(dialog && dialog->isVisible());
        EXPECT_TRUE(testenv::waitFor([&] { return centredIn(dialog, layer->rect()); })) << text(dialog->geometry());
        expectLaidOutOnTheWholeWindow(&main.window, layer);
        layer->dismissTop();
        QCoro::waitFor(shown);
    }
}

// A tap on the form's "Nom", pressed and released through the window as a finger does: the field takes
// the focus, the strip comes, and once the press is over the dialog stands above the strip. A tap on the
// dialog's "Modifier" (refused without a family name: the dialog stays) then reaches the button, the
// dialog keeping its place under the finger; once that press is over, with no strip, the dialog stands
// where it stood before the strip came, and what opens next is laid out in the whole window.
TEST(FormKeyboardStrips, TheDialogIsPlacedAgainOnceEachTapIsReleased)
{
    TempStore store;
    RecordingUiServices ui;
    const kit_test::ThemeApplied themed;
    const kit_test::LanguageApplied french(u"fr"_s);
    testenv::setDesktop(false);
    const OnScreenKeyboard keyboard;
    testenv::setDeviceModel(u"A920"_s);
    kit_test::MainWindow main;
    main.window.resize(kA920);
    OrderCustomerDialogInputs inputs;
    inputs.order = QJsonObject{{"_id", "o1"}};
    inputs.defaultAction = u"search"_s;
    QCoro::Task<void> shown = openCustomerDialog(std::move(inputs));
    DialogLayer* layer = DialogLayer::of(&main.window);
    ASSERT_TRUE(testenv::waitFor([&] { return layer->top() && layer->top()->isVisible(); }));
    QPointer<SuperDialog> dialog = qobject_cast<SuperDialog*>(layer->top());
    ASSERT_TRUE(dialog);
    main.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
    const QRect alone = dialog->geometry();
    ASSERT_TRUE(centredIn(dialog, layer->rect())) << text(alone);
    QWindow* window = main.window.windowHandle();
    auto* family = dialog->findChild<QLineEdit*>(u"customerFamilyName"_s);
    ASSERT_TRUE(family && family->isVisible() && family->text().isEmpty());

    // The tap on the field.
    const QPoint onField = family->mapTo(&main.window, family->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, onField);
    QTest::mouseRelease(window, Qt::LeftButton, {}, onField);
    EXPECT_TRUE(family->hasFocus()) << "the tap reached the field";
    ASSERT_TRUE(testenv::waitFor([&] { return shownBars(&main.window).size() == 1; }));
    const QRect strip = shownBars(&main.window).first()->geometry();
    EXPECT_TRUE(testenv::waitFor([&] { return centredIn(dialog, QRect(0, 0, kA920.width(), strip.top())); }))
        << "above the strip: " << text(dialog->geometry()) << " " << text(strip);
    for (const QPushButton* button : {dialog->closeButton(), dialog->validateButton()})
        EXPECT_LT(QRect(button->mapTo(&main.window, QPoint()), button->size()).bottom(), strip.top())
            << button->text().toStdString();
    QTest::keyClicks(family, u"Perrin"_s);
    QTest::qWait(0);
    grab::save(grab::composeWindow(&main.window), u"keyboard_strip_customer_a920_tap"_s);
    // Typed away again: "Modifier" is then refused and the dialog stays.
    QTest::keyClick(family, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(family, Qt::Key_Backspace);
    ASSERT_TRUE(family->text().isEmpty());

    // The tap on "Modifier".
    const QRect aboveTheStrip = dialog->geometry();
    QPushButton* edit = dialog->validateButton();
    ASSERT_EQ(edit->text(), u"Modifier"_s);
    const QPoint onButton = edit->mapTo(&main.window, edit->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, onButton);
    EXPECT_TRUE(shownBars(&main.window).isEmpty()) << "the press took the focus from the field";
    QTest::qWait(0);
    EXPECT_EQ(dialog->geometry(), aboveTheStrip) << "the dialog stays under the finger";
    QTest::mouseRelease(window, Qt::LeftButton, {}, onButton);
    ASSERT_EQ(ui.banners.size(), 1) << "the release reached the button";
    EXPECT_EQ(ui.banners.at(0).text, u"Le nom est requis"_s);
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_TRUE(testenv::waitFor([&] { return dialog->geometry() == alone; }))
        << text(dialog->geometry()) << " " << text(alone);
    EXPECT_TRUE(shownBars(&main.window).isEmpty());
    EXPECT_FALSE(layer->findChild<QObject*>(u"pressEnd"_s)) << "the watch on the press is over";
    expectLaidOutOnTheWholeWindow(&main.window, layer);

    layer->dismissTop();
    QCoro::waitFor(shown);
}

} // namespace
