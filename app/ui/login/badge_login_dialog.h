#pragma once
// The staff badge read by a scanner: shows whose badge it is (avatar, full name, profiles) and asks
// whether to log in as that account. The login itself is the domain's (loginWithBadge): the dialog
// only answers.

#include "ui/common/super_dialog.h"

#include <QJsonObject>

#include <QCoroTask>

class BadgeLoginDialog : public SuperDialog
{
    Q_OBJECT
public:
    // `account` as the badge search gives it ("username", "color", "user.name.full", "profiles").
    explicit BadgeLoginDialog(const QJsonObject& account, QWidget* parent = nullptr);

    // Opens over the app's window; true when "log in" was chosen, false when closed.
    static QCoro::Task<bool> ask(QJsonObject account);
};
