// The twin picker: the phone or large variant of a page or dialog by the device's model.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "ui/common/by_layout.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Twins that say which they are and what they were given.
struct PhoneView : QWidget
{
    explicit PhoneView(const QString& name) { setObjectName(QStringLiteral("phone ") + name); }
};
struct LargeView : QWidget
{
    explicit LargeView(const QString& name) { setObjectName(QStringLiteral("large ") + name); }
};
struct PhoneDialog : QDialog
{
    explicit PhoneDialog(int answer)
    {
        setObjectName(QStringLiteral("phoneDialog"));
        QTimer::singleShot(0, this, [this, answer] { done(answer); });
    }
};
struct LargeDialog : QDialog
{
    explicit LargeDialog(int answer)
    {
        setObjectName(QStringLiteral("largeDialog"));
        QTimer::singleShot(0, this, [this, answer] { done(answer + 100); });
    }
};

struct ModelCase
{
    const char* model;
    const char* page; // nullptr: no layout
    int dialogResult; // what the dialog twin answers; Rejected when none opens
};

TEST(ByLayout, PicksTheTwinOfTheModel)
{
    TempStore store;
    const ModelCase cases[] = {
        {"E800", "large order", 107}, {"E700", "large order", 107}, {"WINDOWS", "large order", 107},
        {"A920", "phone order", 7},   {"MOBILE", "phone order", 7}, {"OTHER", nullptr, QDialog::Rejected},
    };
    for (const ModelCase& c : cases) {
        testenv::setDeviceModel(QString::fromLatin1(c.model));
        std::unique_ptr<QWidget> page(byLayout<PhoneView, LargeView>(QStringLiteral("order")));
        if (c.page)
            EXPECT_EQ(page ? page->objectName() : QString(), QString::fromLatin1(c.page)) << c.model;
        else
            EXPECT_EQ(page, nullptr) << c.model;

        EXPECT_EQ(testenv::run(showDialogByLayout<PhoneDialog, LargeDialog>(7)), c.dialogResult) << c.model;
    }
}

TEST(ByLayout, AModelWithoutLayoutGetsAnEmptyPage)
{
    TempStore store;
    testenv::setDeviceModel(QStringLiteral("OTHER"));
    std::unique_ptr<QWidget> page(orEmptyPage(byLayout<PhoneView, LargeView>(QStringLiteral("order"))));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("emptyPage"));
    EXPECT_TRUE(page->children().isEmpty());

    auto* given = new PhoneView(QStringLiteral("x"));
    std::unique_ptr<QWidget> kept(orEmptyPage(given));
    EXPECT_EQ(kept.get(), given);
}

} // namespace
