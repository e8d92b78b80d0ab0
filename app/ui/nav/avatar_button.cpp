#include "ui/nav/avatar_button.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/account.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/plain_text.h"
#include "ui/common/super_dialog.h"

#include <QLabel>

namespace {

QString storedFullName()
{
    const QString name = jsonToText(getIn(accountBox().get(QStringLiteral("user")), u"user.name.full"));
    return name.trimmed().isEmpty() ? AvatarButton::placeholderName() : name;
}

Argb storedColor()
{
    return convertToColorFromRGB(jsonToText(getIn(accountBox().get(QStringLiteral("user")), u"color")));
}

} // namespace

QString AvatarButton::placeholderName() { return QStringLiteral("Point Vente"); }

AvatarButton::AvatarButton(QWidget* parent)
    : Avatar(
        storedFullName(), {storedColor()}, AvatarShape::rectangle(40, 40, 5),
        [] { fireAndForget(openLogoutDialog(), "logout dialog"); }, parent)
{
    setObjectName(QStringLiteral("avatarButton"));
    ui::plainToolTip(this, i18n(QStringLiteral("login.logout")));
}

QCoro::Task<void> openLogoutDialog()
{
    // A tenth of the screen each way, widened enough for the question to stay on one line or two.
    constexpr int kReadableWidth = 260;
    const QSize screen = SuperDialog::screenSize();
    auto* content = ui::label(i18n(QStringLiteral("login.logout_helper")), ui::TextRole::Body,
                              {.objectName = QStringLiteral("logoutHelper"), .alignment = Qt::AlignCenter});
    content->setMinimumSize(qMax(screen.width() / 10, kReadableWidth), screen.height() / 10);

    auto* dialog = new SuperDialog({.title = SuperDialog::titleLabel(i18n(QStringLiteral("login.logout"))),
                                    .content = content,
                                    .closeLabel = i18n(QStringLiteral("general.no")),
                                    .validateLabel = i18n(QStringLiteral("general.yes"))},
                                   hostWindow());
    dialog->setObjectName(QStringLiteral("logoutDialog"));
    const int result = co_await showDialog(dialog);
    if (result == QDialog::Accepted)
        logOut();
}
