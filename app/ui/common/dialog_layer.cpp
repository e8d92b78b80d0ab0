#include "ui/common/dialog_layer.h"

#include <algorithm>
#include <functional>

#include "ui/common/bottom_sheet.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr auto kLayerName = "dialogLayer";
// Notices (banners, toasts) stay readable over the dialogs; they let taps through.
constexpr auto kOverDialogs = "overDialogs";

bool takesTabFocus(const QWidget* widget, const QWidget* top)
{
    return widget != top && top->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
           && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool isTextField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Runs `done` once the press under way is over, after the release has reached what it pressed, then
// goes. It watches from the application, as the release may come to any window: an application's
// filter is given every event of every object, with that object, so it looks at nothing but a release as
// a window receives it, and it leaves the application as soon as that has come.
class PressEnd final : public QObject
{
public:
    PressEnd(QObject* owner, std::function<void()> done) : QObject(owner), m_done(std::move(done))
    {
        setObjectName(QStringLiteral("pressEnd"));
        qApp->installEventFilter(this);
    }
    ~PressEnd() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType()) {
            qApp->removeEventFilter(this);
            // Queued: the window hands the release on to its widget (a button's click) first.
            QMetaObject::invokeMethod(
                parent(),
                [this] {
                    const std::function<void()> done = std::move(m_done);
                    delete this;
                    done();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_done;
};

} // namespace

DialogLayer::DialogLayer(QWidget* window) : QWidget(window)
{
    setObjectName(QLatin1String(kLayerName));
    hide();
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

DialogLayer::~DialogLayer()
{
    // The dialogs still open are deleted with the layer's QWidget part, after this object's members:
    // they must not call back into it then.
    disconnect(qApp, nullptr, this, nullptr);
    for (const QPointer<QWidget>& dialog : std::as_const(m_stack))
        if (dialog) {
            disconnect(dialog, nullptr, this, nullptr);
            dialog->removeEventFilter(this);
        }
}

DialogLayer* DialogLayer::of(QWidget* window)
{
    if (!window)
        return nullptr;
    if (DialogLayer* layer = find(window))
        return layer;
    return new DialogLayer(window->window());
}

DialogLayer* DialogLayer::find(QWidget* window)
{
    return window ? window->window()->findChild<DialogLayer*>(QLatin1String(kLayerName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void DialogLayer::setBottomInset(int inset)
{
    inset = std::max(0, inset);
    if (inset == m_bottomInset)
        return;
    m_bottomInset = inset;
    // The strip comes and goes with the focus, which a press moves: a tap on a dialog's button takes it
    // from the typed field. The dialogs move once that press is over, so that its release still lands on
    // the button it pressed (else the tap would only hide the strip).
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!m_placeAfterPress) {
            m_placeAfterPress = true;
            new PressEnd(this, [this] {
                m_placeAfterPress = false;
                placeAll();
            });
        }
        return;
    }
    placeAll();
}

void DialogLayer::placeAll()
{
    m_placedInset = m_bottomInset;
    for (QWidget* dialog : dialogs())
        place(dialog);
}

QRect DialogLayer::room() const { return rect().adjusted(0, 0, 0, -std::min(m_placedInset, height())); }

QList<QWidget*> DialogLayer::openDialogs()
{
    QList<QWidget*> found;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (auto* layer = window->findChild<DialogLayer*>(QLatin1String(kLayerName), Qt::FindDirectChildrenOnly))
            found.append(layer->dialogs());
    return found;
}

QList<QWidget*> DialogLayer::dialogs() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& dialog : m_stack)
        if (dialog && dialog->isVisible())
            out.append(dialog);
    return out;
}

bool DialogLayer::holds(const QWidget* dialog) const
{
    return std::any_of(m_stack.begin(), m_stack.end(), [dialog](const QPointer<QWidget>& d) { return d == dialog; });
}

QWidget* DialogLayer::top() const
{
    const QList<QWidget*> open = dialogs();
    return open.isEmpty() ? nullptr : open.last();
}

void DialogLayer::push(QWidget* dialog)
{
    if (m_stack.isEmpty() || !top()) {
        QWidget* focus = QApplication::focusWidget();
        m_focusBefore = focus && !isAncestorOf(focus) ? focus : nullptr;
    }
    // A window-modal window no more: a child of the layer, painted over the dimmed page. A dialog made
    // on the layer is there already, and moving it again would style all it holds once more.
    if (dialog->parentWidget() != this || dialog->isWindow())
        dialog->setParent(this, Qt::Widget);
    m_stack.append(dialog);
    dialog->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, [this, dialog] { remove(dialog); });

    setGeometry(parentWidget()->rect());
    raiseOverSiblings();
    show();
    place(dialog);
    dialog->show();
    dialog->raise();
    focusTop();
}

void DialogLayer::remove(QWidget* dialog)
{
    m_stack.removeIf([dialog](const QPointer<QWidget>& d) { return !d || d == dialog; });
    settle();
}

void DialogLayer::settle()
{
    if (top()) {
        focusTop();
        return;
    }
    // Only when nothing is left: a dialog closed and another opened in the same turn keep the layer.
    hide();
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    m_focusBefore = nullptr;
}

void DialogLayer::place(QWidget* dialog)
{
    const QRect area = room();
    if (qobject_cast<BottomSheet*>(dialog)) {
        dialog->setGeometry(area);
        return;
    }
    // Its preferred size, as a window of its own would have taken, inside the window.
    QSize size = dialog->sizeHint().expandedTo(dialog->minimumSizeHint());
    if (dialog->layout() && dialog->layout()->hasHeightForWidth())
        size.setHeight(qMax(size.height(), dialog->layout()->totalHeightForWidth(size.width())));
    size = size.expandedTo(dialog->minimumSize()).boundedTo(dialog->maximumSize()).boundedTo(area.size());
    dialog->setGeometry(
        QRect(QPoint(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2),
              size));
}

void DialogLayer::raiseOverSiblings()
{
    raise();
    const auto siblings = parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* sibling : siblings)
        if (sibling->property(kOverDialogs).toBool())
            sibling->raise();
}

void DialogLayer::focusTop()
{
    QWidget* dialog = top();
    if (!dialog)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == dialog || dialog->isAncestorOf(focus)))
        return;
    // The dialog's own choice (a field it focused) first, then its first text field in tab order;
    // otherwise the dialog itself, so that no button shows a focus mark nobody asked for on a touch
    // screen.
    if (QWidget* inner = dialog->focusWidget(); inner && inner->isVisible() && inner->isEnabled()) {
        inner->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* w = dialog;
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == dialog)
            break;
        if (takesTabFocus(w, dialog) && isTextField(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (dialog->focusPolicy() == Qt::NoFocus)
        dialog->setFocusPolicy(Qt::StrongFocus); // so that its keys (Escape, Enter) reach it
    dialog->setFocus(Qt::OtherFocusReason);
}

void DialogLayer::onFocusChanged(QWidget* now)
{
    // Nothing under the layer takes the focus while a dialog is open: a page that focuses its own
    // field late (a timer, a loaded list) gives it back to the dialog.
    QWidget* dialog = top();
    if (!dialog || !now || now->window() != window())
        return;
    if (now == dialog || dialog->isAncestorOf(now))
        return;
    QMetaObject::invokeMethod(this, &DialogLayer::focusTop, Qt::QueuedConnection);
}

bool DialogLayer::dismissTop()
{
    QWidget* dialog = top();
    if (auto* super = qobject_cast<SuperDialog*>(dialog); super && super->dismissible()) {
        super->reject();
        return true;
    }
    if (auto* sheet = qobject_cast<BottomSheet*>(dialog); sheet && sheet->dismissible()) {
        sheet->dismiss(0);
        return true;
    }
    return false;
}

bool DialogLayer::event(QEvent* event)
{
    // A dialog whose preferred size changed (a list loaded, another step) is placed again.
    if (event->type() == QEvent::LayoutRequest)
        for (QWidget* dialog : dialogs())
            place(dialog);
    return QWidget::event(event);
}

bool DialogLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            for (QWidget* dialog : dialogs())
                place(dialog);
            break;
        case QEvent::ChildAdded:
            // A widget added to the window later (a page, a drawer) would be stacked over the layer.
            if (isVisible())
                if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
                    child && child != this && !child->property(kOverDialogs).toBool())
                    QMetaObject::invokeMethod(this, &DialogLayer::raiseOverSiblings, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Hide && watched->isWidgetType() && holds(static_cast<QWidget*>(watched))) {
        // A closed dialog is hidden at once and deleted later: the layer goes with the last one shown.
        QMetaObject::invokeMethod(this, &DialogLayer::settle, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void DialogLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::color(kDim));
}

void DialogLayer::mousePressEvent(QMouseEvent* event)
{
    // The dim layer takes every tap, so that nothing under it reacts.
    event->accept();
    if (QWidget* dialog = top(); dialog && !dialog->geometry().contains(event->position().toPoint()))
        dismissTop();
}

void DialogLayer::keyPressEvent(QKeyEvent* event)
{
    // Keys the dialog left (Escape on a dialog that keeps its place included) go no further.
    event->accept();
}

bool DialogLayer::focusNextPrevChild(bool next)
{
    QWidget* dialog = top();
    if (!dialog)
        return QWidget::focusNextPrevChild(next);
    // Tab cycles through the top dialog's fields and buttons, never out of it.
    QWidget* from = QApplication::focusWidget();
    if (!from || !(from == dialog || dialog->isAncestorOf(from)))
        from = dialog;
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            break;
        if (takesTabFocus(w, dialog)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}
