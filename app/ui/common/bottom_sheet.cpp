#include "ui/common/bottom_sheet.h"

#include "core/colors.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_header.h"
#include "ui/common/dialog_host.h"
#include "ui/common/dialog_layer.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int kTopGap = 24;

// A press in a list that scrolls up and down moves the list, not the sheet.
bool inScrollingList(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            if (area->verticalScrollBar()->maximum() > 0)
                return true;
    }
    return false;
}
} // namespace

BottomSheet::BottomSheet(QWidget* content, QWidget* window) : QWidget(window ? window : hostWindow())
{
    Q_ASSERT(parentWidget());
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    // Grey 900 with rounded top corners, from the style sheet's QWidget#bottomSheetPanel.
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_animation = new QPropertyAnimation(m_panel, "geometry", this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    setObjectName(QStringLiteral("bottomSheet"));
    hide();

    m_panel->setLayout(ui::vbox({content}));

    connect(m_animation, &QPropertyAnimation::finished, this, &BottomSheet::onSlideFinished);
    parentWidget()->installEventFilter(this);
    // Presses the content leaves (titles, blank space) reach the panel: they may drag it.
    m_panel->installEventFilter(this);
}

BottomSheet* BottomSheet::of(QWidget* widget)
{
    for (QObject* o = widget; o; o = o->parent())
        if (auto* sheet = qobject_cast<BottomSheet*>(o))
            return sheet;
    return nullptr;
}

QPushButton* BottomSheet::closeControl(QWidget* content)
{
    QPushButton* close = ui::closeButton(QStringLiteral("sheetClose"), 20, 44);
    QObject::connect(close, &QPushButton::clicked, content, [content] {
        if (BottomSheet* sheet = BottomSheet::of(content))
            sheet->dismiss(0);
    });
    return close;
}

void BottomSheet::setAnimationDuration(int ms) { m_animation->setDuration(ms); }

QRect BottomSheet::panelGeometry(bool shown) const
{
    const QSize area = parentWidget()->size();
    // Even the tallest sheet leaves a strip of the screen above it: it never touches the top edge.
    const int height = qMin(m_panel->sizeHint().height(), area.height() - kTopGap);
    return {0, shown ? area.height() - height : area.height(), area.width(), height};
}

void BottomSheet::open()
{
    // On the window's dim layer, over the dialogs already open; the layer dims the page.
    if (!qobject_cast<DialogLayer*>(parentWidget())) {
        parentWidget()->removeEventFilter(this);
        DialogLayer::of(parentWidget())->push(this);
        parentWidget()->installEventFilter(this);
    }
    setGeometry(parentWidget()->rect());
    m_panel->setGeometry(panelGeometry(false));
    show();
    raise();
    slide(true);
}

void BottomSheet::dismiss(int result)
{
    if (m_closing)
        return;
    m_closing = true;
    m_result = result;
    slide(false);
}

void BottomSheet::slide(bool in)
{
    m_animation->stop();
    if (m_animation->duration() <= 0) {
        m_panel->setGeometry(panelGeometry(in));
        onSlideFinished();
        return;
    }
    m_animation->setStartValue(m_panel->geometry());
    m_animation->setEndValue(panelGeometry(in));
    m_animation->start();
}

void BottomSheet::onSlideFinished()
{
    if (!m_closing || m_finished)
        return;
    m_finished = true;
    hide();
    Q_EMIT finished(m_result);
    deleteLater();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && m_dismissible && !m_closing) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton && m_animation->state() != QAbstractAnimation::Running
                && !inScrollingList(m_panel->childAt(press->position().toPoint()))) {
                m_dragFrom = press->globalPosition();
                m_dragTop = m_panel->y();
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragFrom) {
                // The panel follows the finger down, never above its place.
                const qreal down = static_cast<QMouseEvent*>(event)->globalPosition().y() - m_dragFrom->y();
                m_panel->move(m_panel->x(), m_dragTop + qMax(0, qRound(down)));
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragFrom) {
                m_dragFrom.reset();
                const int dragged = m_panel->y() - m_dragTop;
                if (dragged > qMax(60, m_panel->height() / 4))
                    dismiss(0);
                else if (dragged > 0)
                    slide(true);
            }
            break;
        default:
            break;
        }
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        if (m_animation->state() != QAbstractAnimation::Running)
            m_panel->setGeometry(panelGeometry(!m_closing));
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::paintEvent(QPaintEvent*)
{
    // The dim layer under the sheet darkens the page; a sheet shown outside one darkens it itself.
    if (qobject_cast<DialogLayer*>(parentWidget()))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), theme::color(DialogLayer::kDim));
}

void BottomSheet::mousePressEvent(QMouseEvent* event)
{
    // The dimmed page takes the taps so that nothing under the sheet reacts; only a dismissible
    // sheet closes on a tap above it.
    event->accept();
    if (m_dismissible && event->position().y() < m_panel->geometry().top())
        dismiss(0);
}

void BottomSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape closes as a tap above the sheet does; other keys stop at the sheet.
    event->accept();
    if (event->key() == Qt::Key_Escape && m_dismissible && !m_closing)
        dismiss(0);
}

QCoro::Task<int> showBottomSheet(BottomSheet* sheet)
{
    sheet->open();
    co_return co_await finishedOf(sheet, &BottomSheet::finished);
}
