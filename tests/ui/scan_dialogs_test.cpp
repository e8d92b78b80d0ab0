// The staff-badge login a scanned badge opens: who, and the answer it gives the domain, in both
// layouts, with its pictures badge_login_phone / badge_login_large.
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "domain/account.h"
#include "domain/domain_dialogs.h"
#include "ui/common/avatar.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/coupons/scan_dialogs.h"
#include "ui/login/badge_login_dialog.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace kit_test;

QJsonObject hugo(const QString& fullName = QStringLiteral("Hugo Bernard"))
{
    return QJsonObject{{"_id", "acc_hugo"},
                       {"username", "hugo"},
                       {"color", "rgb(37, 99, 235)"},
                       {"profiles", QJsonArray{"waiter", "gamemaster"}},
                       {"user", QJsonObject{{"name", QJsonObject{{"full", fullName}}}}}};
}

QStringList labelTexts(const QWidget* parent)
{
    QStringList out;
    for (const QLabel* label : parent->findChildren<QLabel*>())
        out << label->text();
    return out;
}

TEST(BadgeLoginDialog, ShowsWhoseBadgeItIsAndAnswersTheChoiceInBothLayouts)
{
    TempStore store;
    const ThemeApplied themed;
    registerScanDialogs();
    for (const auto& [size, suffix] : {std::pair{grab::kPhone, "phone"}, std::pair{grab::kLarge, "large"}}) {
        for (const bool logIn : {true, false}) {
            MainWindow main;
            main.window.resize(size);
            main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
            QTest::qWait(20);

            const auto open = domainDialogs().badgeLogin;
            QCoro::Task<bool> asked = open(hugo());
            auto* dialog = openDialog<BadgeLoginDialog>(QStringLiteral("badgeLoginDialog"));
            ASSERT_NE(dialog, nullptr) << suffix;

            const QStringList texts = labelTexts(dialog);
            EXPECT_TRUE(texts.contains(i18n("scan.badge_detected"))) << suffix;
            EXPECT_TRUE(texts.contains(i18n("login.login_has"))) << suffix;
            auto* card = dialog->findChild<QWidget*>("badgeLoginAccount");
            ASSERT_NE(card, nullptr);
            auto* avatar = card->findChild<Avatar*>();
            ASSERT_NE(avatar, nullptr);
            EXPECT_EQ(avatar->initialsText(), "HB");
            EXPECT_EQ(avatar->color(), QColor(37, 99, 235));
            EXPECT_EQ(card->findChild<QLabel*>("accountName")->text(), "Hugo Bernard");
            EXPECT_EQ(card->findChild<QLabel*>("accountProfiles")->text(),
                      getAccountProfiles(QJsonArray{"waiter", "gamemaster"}));
            EXPECT_EQ(dialog->closeButton()->text(), i18n("general.no"));
            EXPECT_EQ(dialog->validateButton()->text(), i18n("login.login"));

            // The box takes about 30 % of the window, widened on a narrow screen, never wider than it.
            const QWidget* content = dialog->findChild<QWidget*>("contentBox");
            EXPECT_GE(content->width(), int(size.width() * 0.3)) << suffix;
            EXPECT_LT(dialog->width(), size.width()) << suffix;
            EXPECT_GE(content->height(), int(size.height() * 0.3)) << suffix;

            if (logIn) {
                QTest::qWait(50);
                const QImage image = grab::composeWindow(&main.window, {dialog});
                const QPoint windowAt = main.window.geometry().topLeft();
                const QPoint avatarAt =
                    avatar->mapTo(dialog, QPoint(3, avatar->height() / 2)) + dialog->geometry().topLeft() - windowAt;
                EXPECT_EQ(image.pixelColor(avatarAt), QColor(37, 99, 235)) << "the avatar in the account's colour";
                grab::save(image, QStringLiteral("badge_login_%1").arg(QString::fromLatin1(suffix)));
            }
            QTest::mouseClick(logIn ? dialog->validateButton() : dialog->closeButton(), Qt::LeftButton);
            EXPECT_EQ(testenv::run(std::move(asked)), logIn) << suffix;
        }
    }
}

TEST(BadgeLoginDialog, AnAccountNameIsShownAsPlainText)
{
    TempStore store;
    MainWindow main;
    auto* dialog = new BadgeLoginDialog(hugo(QStringLiteral("<b>Hugo</b> Bernard")), &main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(dialog->findChild<QLabel*>("accountName")->text(), "<b>Hugo</b> Bernard");
    dialog->reject();
    QCoro::waitFor(shown);
}

} // namespace
