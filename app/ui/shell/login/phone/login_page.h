#pragma once
// The PIN login screen on phone-layout devices: the account tiles in one column above the masked code
// and the keypad.

#include "ui/shell/login/login_page_base.h"

namespace phone {

class LoginPage : public LoginPageBase
{
    Q_OBJECT
public:
    explicit LoginPage(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace phone
