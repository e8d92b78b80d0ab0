#include "ui/common/toast_host.h"

#include "core/colors.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
constexpr int kSideMargin = 20;
} // namespace

ToastHost::ToastHost(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("toastHost"));
    // Over the dim layer of open dialogs too (it lets taps through).
    setProperty("overDialogs", true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();

    m_column = ui::vbox({}, {.spacing = 8});
    setLayout(m_column);

    window->installEventFilter(this);
}

void ToastHost::showToast(const QString& text, int durationMs)
{
    // Its box (black at 87 %, rounded) comes from the style sheet's QLabel#toast.
    QLabel* toast = ui::label(
        text, ui::TextRole::Body,
        {.objectName = QStringLiteral("toast"), .alignment = Qt::AlignCenter, .pixelSize = 14, .parent = this});
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* opacity = new QGraphicsOpacityEffect(toast);
    opacity->setOpacity(m_animationMs > 0 ? 0.0 : 1.0);
    toast->setGraphicsEffect(opacity);
    m_column->addWidget(toast, 0, Qt::AlignHCenter);
    place();
    show();
    raise();

    auto fade = [this, toast, opacity](qreal to, std::function<void()> then) {
        if (m_animationMs <= 0) {
            opacity->setOpacity(to);
            then();
            return;
        }
        auto* animation = new QPropertyAnimation(opacity, "opacity", toast);
        animation->setDuration(m_animationMs);
        animation->setStartValue(opacity->opacity());
        animation->setEndValue(to);
        connect(animation, &QPropertyAnimation::finished, toast, std::move(then));
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    };
    auto remove = [this, toast] {
        m_column->removeWidget(toast);
        toast->deleteLater();
        if (m_column->isEmpty())
            hide();
        else
            place();
    };
    fade(1, [toast, durationMs, fade, remove] {
        QTimer::singleShot(durationMs, toast, [fade, remove] { fade(0, remove); });
    });
}

QStringList ToastHost::texts() const
{
    QStringList out;
    for (int i = 0; i < m_column->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(m_column->itemAt(i)->widget()))
            out.append(label->text());
    return out;
}

void ToastHost::place()
{
    QWidget* window = parentWidget();
    const int maxWidth = qMax(0, window->width() - 2 * kSideMargin);
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget* w = m_column->itemAt(i)->widget())
            w->setMaximumWidth(maxWidth);
    m_column->activate();
    const QSize hint = sizeHint().boundedTo(window->size());
    setGeometry((window->width() - hint.width()) / 2, (window->height() - hint.height()) / 2, hint.width(),
                hint.height());
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}
