#pragma once
// The logged-in user's avatar at the start of every top bar. A tap asks whether to log out.

#include "ui/common/avatar.h"

#include <QCoroTask>

class AvatarButton final : public Avatar
{
    Q_OBJECT
public:
    // Shown when the stored user has no full name.
    static QString placeholderName();

    // Reads the account box's "user" once, now.
    explicit AvatarButton(QWidget* parent = nullptr);
};

// The logout dialog: "general.yes" logs out (logOut), "general.no" closes it.
QCoro::Task<void> openLogoutDialog();
