// The on-screen keypad: its rows, what its keys report and its options.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/numeric_keyboard.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

struct KeypadCase
{
    bool doubleZero;
    bool validation;
    QStringList fourthRow;
    QList<int> shares;
};

void PrintTo(const KeypadCase& c, std::ostream* os)
{
    *os << "doubleZero " << c.doubleZero << ", validation " << c.validation;
}

class KeypadRowsTest : public testing::TestWithParam<KeypadCase>
{};

TEST_P(KeypadRowsTest, FourthRowAndValidationRow)
{
    const KeypadCase& c = GetParam();
    NumericKeyboard keypad({.validation = c.validation, .doubleZero = c.doubleZero});
    keypad.resize(420, 420);
    keypad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&keypad));

    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(keypad.findChild<QBoxLayout*>(QStringLiteral("keypadRow%1").arg(row))->count(), 3);
    const auto* fourth = keypad.findChild<QBoxLayout*>(QStringLiteral("keypadRow4"));
    EXPECT_EQ(layoutNames(fourth), c.fourthRow);
    QList<int> shares;
    for (int i = 0; i < fourth->count(); ++i)
        shares.append(fourth->stretch(i));
    EXPECT_EQ(shares, c.shares);

    const auto* fifth = keypad.findChild<QBoxLayout*>(QStringLiteral("keypadRow5"));
    EXPECT_EQ(fifth != nullptr, c.validation);
    EXPECT_EQ(keypad.findChild<QPushButton*>(QStringLiteral("validateKey")) != nullptr, c.validation);

    // The shares as laid out: "0" alone with "C" lines up with the two columns above it.
    const auto geometry = [&](const char* name) {
        return keypad.findChild<QPushButton*>(QString::fromLatin1(name))->geometry();
    };
    const QRect zero = geometry("key_0");
    const QRect clear = geometry("key_C");
    EXPECT_EQ(zero.left(), geometry("key_1").left());
    EXPECT_EQ(clear.right(), geometry("key_3").right());
    if (c.shares.first() == 2) {
        EXPECT_NEAR(zero.right(), geometry("key_2").right(), 1);
    } else if (c.doubleZero) {
        EXPECT_NEAR(zero.width(), geometry("key_1").width(), 1);
        EXPECT_NEAR(geometry("key_00").left(), geometry("key_2").left(), 1);
    } else {
        EXPECT_NEAR(zero.width(), clear.width(), 1);
    }
    if (c.validation) {
        const QRect validate = geometry("validateKey");
        EXPECT_EQ(validate.left(), zero.left());
        EXPECT_EQ(validate.right(), clear.right());
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, KeypadRowsTest,
                         testing::Values(KeypadCase{false, false, {"key_0", "key_C"}, {2, 1}},
                                         KeypadCase{true, false, {"key_0", "key_00", "key_C"}, {1, 1, 1}},
                                         KeypadCase{false, true, {"key_0", "key_C"}, {1, 1}},
                                         KeypadCase{true, true, {"key_0", "key_00", "key_C"}, {1, 1, 1}}));

TEST(NumericKeyboard, KeysReportTheirText)
{
    NumericKeyboard keypad({.validation = true, .doubleZero = true});
    keypad.show();
    QSignalSpy keys(&keypad, &NumericKeyboard::keyPressed);
    QSignalSpy cleared(&keypad, &NumericKeyboard::cleared);
    QSignalSpy validated(&keypad, &NumericKeyboard::validated);

    for (const char* name : {"key_7", "key_0", "key_00", "key_3"})
        QTest::mouseClick(keypad.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    QTest::mouseClick(keypad.findChild<QPushButton*>(QStringLiteral("key_C")), Qt::LeftButton);
    QTest::mouseClick(keypad.findChild<QPushButton*>(QStringLiteral("validateKey")), Qt::LeftButton);

    QStringList typed;
    for (const QList<QVariant>& args : keys)
        typed.append(args.at(0).toString());
    EXPECT_EQ(typed, QStringList({"7", "0", "00", "3"}));
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(validated.count(), 1);
}

TEST(NumericKeyboard, ValidationLabel)
{
    NumericKeyboard byDefault({.validation = true});
    EXPECT_EQ(byDefault.findChild<QPushButton*>(QStringLiteral("validateKey"))->text(),
              i18n(QStringLiteral("order.receive")));
    NumericKeyboard labelled({.validation = true, .validationLabel = QStringLiteral("Pay 12 €")});
    EXPECT_EQ(labelled.findChild<QPushButton*>(QStringLiteral("validateKey"))->text(), QStringLiteral("Pay 12 €"));
}

// The keypad plays nothing on key presses (the cash step plays the bip): what it keeps is the
// decision, the caller's flag and the store's setting together.
TEST(NumericKeyboard, SoundEnabledNeedsTheFlagAndTheSetting)
{
    TempStore store;
    struct Case
    {
        bool flag;
        QJsonValue setting;
        bool expected;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, QJsonValue(), false}, Case{false, true, false},
                          Case{true, false, false}}) {
        if (c.setting.isUndefined())
            configBox().remove(QStringLiteral("posButtonSoundEnabled"));
        else
            configBox().put(QStringLiteral("posButtonSoundEnabled"), c.setting);
        NumericKeyboard keypad({.sound = c.flag});
        EXPECT_EQ(keypad.soundEnabled(), c.expected) << c.flag << " " << c.setting.toBool();
    }
}

} // namespace
