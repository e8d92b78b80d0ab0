#include "ui/live/slide_drawer.h"

#include "ui/common/label.h"
#include "ui/common/look.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SlideDrawer::SlideDrawer(QWidget* tile, std::function<QWidget*()> content, int top, int width)
    : QFrame(tile), m_tile(tile), m_makeContent(std::move(content)), m_shade(new QWidget(tile)),
      m_slide(new QPropertyAnimation(this, "geometry", this)), m_top(top), m_width(width)
{
    setObjectName(u"slideDrawer"_s);
    setAttribute(Qt::WA_StyledBackground);
    ui::setRole(this, "panel");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_shade->setObjectName(u"slideDrawerShade"_s);
    m_shade->hide();
    m_shade->installEventFilter(this);
    tile->installEventFilter(this);
    m_slide->setDuration(180);
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (!m_open)
            hide();
    });
    hide();
}

QRect SlideDrawer::placed(bool open) const
{
    const int width = m_width > 0 ? qMin(m_width, m_tile->width()) : m_tile->width();
    const int height = qMax(0, m_tile->height() - m_top);
    return {open ? m_tile->width() - width : m_tile->width(), m_top, width, height};
}

void SlideDrawer::open()
{
    if (m_open)
        return;
    m_open = true;
    if (m_makeContent) {
        layout()->addWidget(m_makeContent());
        m_makeContent = nullptr;
    }
    m_shade->setGeometry(m_tile->rect());
    m_shade->show();
    m_shade->raise();
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(placed(false));
    m_slide->setEndValue(placed(true));
    m_slide->start();
    Q_EMIT openChanged(true);
}

void SlideDrawer::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_shade->hide();
    m_slide->stop();
    m_slide->setStartValue(geometry());
    m_slide->setEndValue(placed(false));
    m_slide->start();
    Q_EMIT openChanged(false);
}

bool SlideDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_shade && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    if (watched == m_tile && event->type() == QEvent::Resize && m_open) {
        m_slide->stop();
        m_shade->setGeometry(m_tile->rect());
        setGeometry(placed(true));
    }
    return QFrame::eventFilter(watched, event);
}
