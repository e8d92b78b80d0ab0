#pragma once
// The PIN login screen on large-layout devices: the account tiles in two columns on the left half,
// the masked code and the keypad on the right half.

#include "ui/shell/login/login_page_base.h"

namespace large {

class LoginPage : public LoginPageBase
{
    Q_OBJECT
public:
    explicit LoginPage(QWidget* parent = nullptr);
};

} // namespace large
