#include "ui/nav/app_nav_bar.h"

#include "core/colors.h"
#include "ui/common/theme.h"

#include <QPainter>

AppNavBar::AppNavBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AppNavBar::sizeHint() const { return {QWidget::sizeHint().width(), kHeight}; }

void AppNavBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::color(tw_colors::grey900));
}
