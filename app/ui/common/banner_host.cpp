#include "ui/common/banner_host.h"

#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
constexpr int kTopOffset = 20;
constexpr int kSideMargin = 20;
constexpr int kPadding = 10;
constexpr qreal kRadius = 15;
} // namespace

BannerHost::BannerHost(QWidget* window) : QWidget(window), m_window(window)
{
    m_label = ui::label(
        QString(), ui::TextRole::OnColor,
        {.objectName = QStringLiteral("alertBanner"), .alignment = Qt::AlignCenter, .pixelSize = 16, .parent = this});
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0);
    m_animation = new QPropertyAnimation(m_opacity, "opacity", this);
    m_animation->setDuration(kDefaultAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InQuad);
    m_stay = new QTimer(this);
    m_stay->setObjectName(QStringLiteral("bannerTimer"));
    m_stay->setSingleShot(true);

    setObjectName(QStringLiteral("bannerHost"));
    // Over the dim layer of open dialogs too (it lets taps through).
    setProperty("overDialogs", true);
    // Taps pass through to the screen below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGraphicsEffect(m_opacity);
    hide();

    setLayout(ui::vbox({m_label}, {.margins = {kPadding, kPadding, kPadding, kPadding}}));

    connect(m_stay, &QTimer::timeout, this, [this] { fade(0); });
    connect(m_animation, &QPropertyAnimation::finished, this, &BannerHost::onFadeFinished);
    window->installEventFilter(this);
}

void BannerHost::setAnimationDuration(int ms) { m_animation->setDuration(ms); }

QString BannerHost::text() const { return m_label->text(); }

void BannerHost::showBanner(const QString& text, Argb color)
{
    // The banner shown is dismissed at once, without its fade.
    m_stay->stop();
    m_animation->stop();
    m_opacity->setOpacity(0);

    m_color = color;
    m_showing = true;
    m_label->setText(text);
    update();
    if (m_window)
        moveTo(hostFor(bannerSize(m_window->width() - 2 * kSideMargin)));
    place();
    show();
    raise();
    fade(1);
}

void BannerHost::fade(qreal to)
{
    m_animation->stop();
    if (m_animation->duration() <= 0) {
        m_opacity->setOpacity(to);
        onFadeFinished();
        return;
    }
    m_animation->setStartValue(m_opacity->opacity());
    m_animation->setEndValue(to);
    m_animation->start();
}

void BannerHost::onFadeFinished()
{
    if (m_opacity->opacity() > 0.5) {
        // Faded in: the stay starts now.
        m_stay->start(m_durationMs);
        return;
    }
    hide();
    m_showing = false;
    Q_EMIT dismissed();
}

QSize BannerHost::bannerSize(int availableWidth) const
{
    // One line when it fits, wrapped to the available width otherwise.
    const int natural = m_label->fontMetrics().horizontalAdvance(m_label->text()) + 2 * kPadding + 2;
    const int width = qMax(0, qMin(natural, availableWidth));
    return {width, layout()->totalHeightForWidth(width)};
}

QWidget* BannerHost::hostFor(const QSize& size) const
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_window || !modal->isVisible())
        return m_window;
    const QRect banner(m_window->mapToGlobal(QPoint((m_window->width() - size.width()) / 2, kTopOffset)), size);
    return modal->frameGeometry().intersects(banner) ? modal : m_window.data();
}

void BannerHost::moveTo(QWidget* host)
{
    if (!host || host == parentWidget())
        return;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    setParent(host); // hidden by the move; shown again by the caller
    host->installEventFilter(this);
}

void BannerHost::place()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    const QSize size = bannerSize(host->width() - 2 * kSideMargin);
    setGeometry((host->width() - size.width()) / 2, kTopOffset, size.width(), size.height());
}

void BannerHost::paintEvent(QPaintEvent*)
{
    // The caller's colour changes with every banner: painted here rather than through a style sheet.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(box, theme::color(m_color));
}

bool BannerHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parentWidget())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && isVisible()) {
        place();
    } else if (watched != m_window && m_window
               && (event->type() == QEvent::Hide || event->type() == QEvent::DeferredDelete)) {
        // The dialog it showed over goes (and its children with it): back to the window.
        const bool visible = m_showing;
        moveTo(m_window);
        if (visible) {
            place();
            show();
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}
