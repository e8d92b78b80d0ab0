#include "ui/order/layout_wall.h"

#include <QChildEvent>
#include <QEvent>

LayoutWall::LayoutWall(QWidget* parent) : QWidget(parent) {}

void LayoutWall::hold(QWidget* held)
{
    m_held = held;
    if (held->parentWidget() != this)
        held->setParent(this);
    held->setGeometry(rect());
    // The size hints are read when the layout around asks for them (asked now, they would polish the
    // held widget and lay it out before it is shown).
    adoptBounds();
    updateGeometry();
}

void LayoutWall::adoptBounds()
{
    QSizePolicy policy = m_held->sizePolicy();
    policy.setHeightForWidth(false);
    // Each of these asks the layout around for a new run only when it changes something.
    setSizePolicy(policy);
    setMinimumSize(m_held->minimumSize());
    setMaximumSize(m_held->maximumSize());
}

QSize LayoutWall::sizeHint() const
{
    if (!m_held)
        return QWidget::sizeHint();
    m_toldHint = m_held->sizeHint();
    return m_toldHint;
}

QSize LayoutWall::minimumSizeHint() const
{
    if (!m_held)
        return QWidget::minimumSizeHint();
    m_toldMinimumHint = m_held->minimumSizeHint();
    return m_toldMinimumHint;
}

bool LayoutWall::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The held widget's layout ran, or its bounds changed: the layouts around run again only when
        // what they read of the held widget changed.
        if (m_held) {
            const QSize oldMinimum = minimumSize(), oldMaximum = maximumSize();
            const QSizePolicy oldPolicy = sizePolicy();
            adoptBounds();
            const bool boundsChanged =
                minimumSize() != oldMinimum || maximumSize() != oldMaximum || sizePolicy() != oldPolicy;
            if (boundsChanged || m_held->sizeHint() != m_toldHint || m_held->minimumSizeHint() != m_toldMinimumHint)
                updateGeometry();
        }
        return true;
    case QEvent::Show:
        // Hidden, the wall heard of no change of the held widget.
        if (m_held)
            adoptBounds();
        break;
    case QEvent::ChildPolished:
        // The style sheet may give the held widget bounds of its own when it is polished.
        if (m_held && static_cast<QChildEvent*>(event)->child() == m_held)
            adoptBounds();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void LayoutWall::resizeEvent(QResizeEvent* event)
{
    if (m_held)
        m_held->setGeometry(rect());
    QWidget::resizeEvent(event);
}
