#include "ui/shell/nepting_login/nepting_login_page.h"

#include "core/colors.h"
#include "core/log_upload.h"
#include "core/network_scanner/terminal_lookup.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/shell/nepting_login/nepting_login_flow.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>

NeptingLoginPage::NeptingLoginPage(QWidget* parent) : QWidget(parent), m_flow(new NeptingLoginFlow())
{
    setObjectName(QStringLiteral("neptingLoginPage"));

    m_status = new QLabel(m_flow->statusMessage(), this);
    m_status->setObjectName(QStringLiteral("neptingStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setFont(theme::font(28, QFont::DemiBold));
    m_status->setStyleSheet(QStringLiteral("color: white;"));
    auto* spinner = new Spinner(48, this);
    spinner->setObjectName(QStringLiteral("neptingSpinner"));

    setLayout(ui::vbox({ui::stretch(), m_status, ui::space(24), ui::Item(spinner, 0, Qt::AlignHCenter), ui::stretch()},
                       {.margins = {32, 32, 32, 32}}));

    connect(m_flow, &NeptingLoginFlow::statusChanged, m_status, &QLabel::setText);
    // The steps start once the first frame is up.
    QTimer::singleShot(0, this, [flow = m_flow] {
        if (flow)
            flow->start();
    });
}

NeptingLoginPage::~NeptingLoginPage()
{
    // The operation log starts going to the server once the terminal step is behind us.
    initLogTimer();
    if (m_flow)
        m_flow->detach();
}

bool NeptingLoginPage::validateMACAddress(const QString& text) { return ::validateMACAddress(text); }
bool NeptingLoginPage::validateIP4Address(const QString& text) { return ::validateIP4Address(text); }

NeptingLoginFlow* NeptingLoginPage::flow() const { return m_flow; }

QString NeptingLoginPage::statusMessage() const { return m_status->text(); }

QWidget* buildNeptingLoginPage() { return new NeptingLoginPage(); }

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setFixedSize(size, size);
    m_timer = startTimer(16);
}

void Spinner::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer) {
        QWidget::timerEvent(event);
        return;
    }
    m_angle = (m_angle + 6) % 360;
    update();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int pen = qMax(3, m_size / 10);
    painter.setPen(QPen(theme::color(app_colors::primary), pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // Qt counts angles in sixteenths of a degree, anticlockwise.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}
