#include "ui/shell/login/login_page_controller.h"

#include "ui/common/by_layout.h"
#include "ui/shell/login/large/login_page.h"
#include "ui/shell/login/phone/login_page.h"

QWidget* buildLoginPage() { return orEmptyPage(byLayout<phone::LoginPage, large::LoginPage>()); }
