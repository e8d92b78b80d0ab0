#include "ui/shell/nepting_login/nepting_login_page.h"

#include "core/colors.h"
#include "core/log_upload.h"
#include "core/network_scanner/terminal_lookup.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/progress_ring.h"
#include "ui/shell/nepting_login/nepting_login_flow.h"

#include <QLabel>
#include <QTimer>

NeptingLoginPage::NeptingLoginPage(QWidget* parent) : QWidget(parent), m_flow(new NeptingLoginFlow())
{
    setObjectName(QStringLiteral("neptingLoginPage"));

    m_status = ui::label(m_flow->statusMessage(), ui::TextRole::Title,
                         {.objectName = QStringLiteral("neptingStatus"),
                          .alignment = Qt::AlignCenter,
                          .pixelSize = 28,
                          .weight = QFont::DemiBold,
                          .parent = this});
    auto* spinner = new ProgressRing(ProgressRing::Mode::Busy, ProgressRing::small(), this);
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
