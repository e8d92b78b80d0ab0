// Awaiting a dialog's answer: ui::ask over the twin picker, over a dialog read as it is accepted and
// over a bottom sheet; ui::bind for a click that starts a model's action.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "ui/common/bind.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/by_layout.h"
#include "ui/common/sheet_or_dialog.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace kit_test;

// What a twin does once it is open.
using Behaviour = std::function<void(class AnsweringDialog*)>;

class AnsweringDialog : public QDialog
{
    Q_OBJECT
public:
    AnsweringDialog(QString twin, Behaviour behaviour, QWidget* parent) : QDialog(parent)
    {
        setObjectName(twin);
        QTimer::singleShot(0, this, [this, behaviour] { behaviour(this); });
    }

    void answer(const QString& value)
    {
        Q_EMIT answered(objectName() + QLatin1Char(' ') + value);
        accept();
    }

Q_SIGNALS:
    void answered(const QString& value);
};

struct PhoneTwin : AnsweringDialog
{
    PhoneTwin(Behaviour behaviour, QWidget* parent) : AnsweringDialog(QStringLiteral("phone"), behaviour, parent) {}
};
struct LargeTwin : AnsweringDialog
{
    LargeTwin(Behaviour behaviour, QWidget* parent) : AnsweringDialog(QStringLiteral("large"), behaviour, parent) {}
};

static_assert(std::is_same_v<ui::AnswerOf<PhoneTwin>, QString>, "the answer type comes from the signal");

std::optional<QString> askTwin(Behaviour behaviour, QWidget* parent)
{
    return testenv::run(ui::ask(byLayout<PhoneTwin, LargeTwin, AnsweringDialog>(behaviour, parent)));
}

TEST(DialogAnswers, TheTwinsAnswerOrNothingWhenClosedWithoutOne)
{
    TempStore store;
    MainWindow main;
    struct Case
    {
        const char* name;
        Behaviour behaviour;
        std::optional<QString> large; // on a large terminal; the phone's answer says "phone"
    };
    const Case cases[] = {
        {"answers", [](AnsweringDialog* d) { d->answer(QStringLiteral("10%")); }, QStringLiteral("large 10%")},
        {"rejected", [](AnsweringDialog* d) { d->reject(); }, std::nullopt},
        // Accepted is not an answer: only the dialog's signal is.
        {"accepted without answer", [](AnsweringDialog* d) { d->accept(); }, std::nullopt},
        // A dialog deleted under its opener ends the wait instead of leaving it suspended.
        {"deleted", [](AnsweringDialog* d) { d->deleteLater(); }, std::nullopt},
        // Answered then closed otherwise: the answer stands (a "cancel" answer rejects).
        {"answers and rejects",
         [](AnsweringDialog* d) {
             Q_EMIT d->answered(QStringLiteral("cancel"));
             d->reject();
         },
         QStringLiteral("cancel")},
    };
    for (const Case& c : cases) {
        testenv::setDeviceModel(QStringLiteral("E800"));
        EXPECT_EQ(askTwin(c.behaviour, &main.window), c.large) << c.name;
        testenv::setDeviceModel(QStringLiteral("A920"));
        std::optional<QString> phone = c.large;
        if (phone && phone->startsWith(QStringLiteral("large ")))
            phone = QStringLiteral("phone ") + phone->mid(6);
        EXPECT_EQ(askTwin(c.behaviour, &main.window), phone) << c.name;
    }
    // A model without a layout opens nothing.
    testenv::setDeviceModel(QStringLiteral("OTHER"));
    bool opened = false;
    const Behaviour answers = [&opened](AnsweringDialog* d) {
        opened = true;
        d->answer(QStringLiteral("x"));
    };
    EXPECT_EQ(askTwin(answers, &main.window), std::nullopt);
    EXPECT_FALSE(opened);
}

TEST(DialogAnswers, AReadAnswerIsTakenAsTheDialogIsAccepted)
{
    MainWindow main;
    struct Case
    {
        const char* name;
        std::function<void(QDialog*, int&)> behaviour;
        std::optional<int> answer;
    };
    const Case cases[] = {
        {"accepted",
         [](QDialog* d, int& shown) {
             shown = 3;
             d->accept();
         },
         3},
        // What the dialog shows after it closed is not its answer.
        {"changed after",
         [](QDialog* d, int& shown) {
             shown = 4;
             d->accept();
             shown = 5;
         },
         4},
        {"rejected",
         [](QDialog* d, int& shown) {
             shown = 6;
             d->reject();
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        auto* dialog = new QDialog(&main.window);
        int shown = 0;
        QTimer::singleShot(0, dialog, [dialog, &shown, &c] { c.behaviour(dialog, shown); });
        EXPECT_EQ(testenv::run(ui::ask(dialog, [&shown] { return shown; })), c.answer) << c.name;
    }
}

// The phone's sheet content and the large dialog of one opener; the content notes how its sheet was made.
class SheetTwin : public QWidget
{
    Q_OBJECT
public:
    explicit SheetTwin(QString value)
    {
        QTimer::singleShot(0, this, [this, value] {
            BottomSheet* sheet = BottomSheet::of(this);
            sheetDismissible = sheet && sheet->dismissible();
            heldHeight = minimumHeight();
            Q_EMIT answered(QStringLiteral("sheet ") + value);
            if (sheet)
                sheet->dismiss(1);
        });
    }
    static inline bool sheetDismissible = false;
    static inline int heldHeight = 0;

Q_SIGNALS:
    void answered(const QString& value);
};

struct DialogTwin : AnsweringDialog
{
    DialogTwin(const QString& value, QWidget* parent)
        : AnsweringDialog(
            QStringLiteral("dialog"), [value](AnsweringDialog* d) { d->answer(value); }, parent)
    {}
};

TEST(DialogAnswers, APhoneSheetOrALargeDialogAnswersItsOpener)
{
    TempStore store;
    MainWindow main; // 800 x 600
    struct Case
    {
        const char* model;
        std::optional<QString> answer;
    };
    const Case cases[] = {{"E800", QStringLiteral("dialog x")},
                          {"A920", QStringLiteral("sheet x")},
                          {"OTHER", std::nullopt}};
    for (const Case& c : cases) {
        configBox().put(QStringLiteral("MODEL"), QString::fromLatin1(c.model));
        SheetTwin::sheetDismissible = false;
        SheetTwin::heldHeight = 0;
        const auto answer =
            testenv::run(ui::askSheetOrDialog<SheetTwin, DialogTwin>(ui::SheetHeight::Window, QStringLiteral("x")));
        EXPECT_EQ(answer, c.answer) << c.model;
        if (c.answer && c.answer->startsWith(QStringLiteral("sheet"))) {
            EXPECT_TRUE(SheetTwin::sheetDismissible) << "a tap above the sheet closes it";
            EXPECT_EQ(SheetTwin::heldHeight, 600 - 40) << "the whole window less the sheet's strip";
        }
    }
}

class AnsweringContent : public QWidget
{
    Q_OBJECT
Q_SIGNALS:
    void answered(const int& value);
};

TEST(DialogAnswers, ASheetAnswersThroughItsContent)
{
    MainWindow main;
    for (const bool answers : {true, false}) {
        auto* content = new AnsweringContent;
        auto* sheet = new BottomSheet(content, &main.window);
        sheet->setAnimationDuration(1);
        QTimer::singleShot(0, content, [content, sheet, answers] {
            if (answers)
                Q_EMIT content->answered(42);
            sheet->dismiss(0);
        });
        EXPECT_EQ(testenv::run(ui::ask(sheet, content)), answers ? std::optional<int>(42) : std::nullopt);
    }
}

class CountingModel : public QObject
{
    Q_OBJECT
public:
    void act() { ++acted; }
    int acted = 0;
};

TEST(DialogAnswers, ABoundClickStartsTheActionWhileTheModelLives)
{
    QPushButton button;
    auto* model = new CountingModel;
    int lambdaRuns = 0;
    ui::bind(&button, model, &CountingModel::act);
    ui::bind(&button, model, [&lambdaRuns](CountingModel* m) { lambdaRuns += m->acted; });
    button.click();
    button.click();
    EXPECT_EQ(model->acted, 2);
    EXPECT_EQ(lambdaRuns, 1 + 2);
    delete model;
    button.click(); // the model is gone: nothing runs, nothing crashes
    EXPECT_EQ(lambdaRuns, 3);
}

} // namespace

#include "dialog_answers_test.moc"
