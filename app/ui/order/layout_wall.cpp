#include "ui/order/layout_wall.h"

#include <QEvent>

LayoutWall::LayoutWall(QWidget* parent) : QWidget(parent) {}

void LayoutWall::hold(QWidget* held)
{
    m_held = held;
    if (held->parentWidget() != this)
        held->setParent(this);
    held->setGeometry(rect());
    adopt(sizesOfHeld());
    updateGeometry();
}

LayoutWall::Sizes LayoutWall::sizesOfHeld() const
{
    if (!m_held)
        return {};
    QSizePolicy policy = m_held->sizePolicy();
    policy.setHeightForWidth(false);
    return {.hint = m_held->sizeHint(),
            .minimumHint = m_held->minimumSizeHint(),
            .minimum = m_held->minimumSize(),
            .maximum = m_held->maximumSize(),
            .policy = policy};
}

void LayoutWall::adopt(const Sizes& sizes)
{
    m_told = sizes;
    // Each of these asks the layout around for a new run only when it changes something.
    setSizePolicy(sizes.policy);
    setMinimumSize(sizes.minimum);
    setMaximumSize(sizes.maximum);
}

QSize LayoutWall::sizeHint() const { return m_held ? m_held->sizeHint() : QWidget::sizeHint(); }

QSize LayoutWall::minimumSizeHint() const { return m_held ? m_held->minimumSizeHint() : QWidget::minimumSizeHint(); }

bool LayoutWall::event(QEvent* event)
{
    // The held widget's layout ran, or its bounds changed: the layouts around run again only when
    // what they read of the held widget changed.
    if (event->type() == QEvent::LayoutRequest && m_held) {
        const Sizes now = sizesOfHeld();
        if (!(now == m_told)) {
            adopt(now);
            updateGeometry();
        }
        return true;
    }
    return QWidget::event(event);
}

void LayoutWall::resizeEvent(QResizeEvent* event)
{
    if (m_held)
        m_held->setGeometry(rect());
    QWidget::resizeEvent(event);
}
