#include "ui/login/badge_login_dialog.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/shell/login/account_grid.h"

#include <QLabel>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// A share of the screen the dialog opens over; on a phone's narrow screen the share is widened so
// that a full name and its profiles still fit on the card.
constexpr double kScreenShare = 0.3;
constexpr int kMinimumWidth = 300;
constexpr int kCardHeight = 64;

SuperDialogOptions badgeOptions(const QJsonObject& account, QWidget* parent)
{
    const QSize screen = parent ? parent->window()->size() : SuperDialog::screenSize();

    auto* content = new QWidget;
    content->setObjectName(u"badgeLoginContent"_s);
    QLabel* text = ui::label(i18n(u"login.login_has"_s), ui::TextRole::Body,
                             {.objectName = u"badgeLoginText"_s, .alignment = Qt::AlignCenter, .pixelSize = 18});
    // The login screen's own account card: avatar in the account's colour, full name, profiles.
    auto* card = new AccountTile(account, content);
    card->setObjectName(u"badgeLoginAccount"_s);
    card->setFixedHeight(kCardHeight);
    card->setFocusPolicy(Qt::NoFocus);
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->setLayout(ui::vbox({ui::stretch(), text, ui::space(16), card, ui::stretch()}));

    SuperDialogOptions options;
    options.width = std::min(std::max(int(screen.width() * kScreenShare), kMinimumWidth), screen.width() - 48);
    options.height = std::max(int(screen.height() * kScreenShare), content->sizeHint().height());
    options.title = SuperDialog::titleLabel(i18n(u"scan.badge_detected"_s));
    options.content = content;
    options.closeLabel = i18n(u"general.no"_s);
    options.validateLabel = i18n(u"login.login"_s);
    return options;
}

} // namespace

BadgeLoginDialog::BadgeLoginDialog(const QJsonObject& account, QWidget* parent)
    : SuperDialog(badgeOptions(account, parent), parent)
{
    setObjectName(u"badgeLoginDialog"_s);
}

QCoro::Task<bool> BadgeLoginDialog::ask(QJsonObject account)
{
    auto* dialog = new BadgeLoginDialog(account, hostWindow());
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}
