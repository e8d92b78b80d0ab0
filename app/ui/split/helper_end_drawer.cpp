#include "ui/split/helper_end_drawer.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/split/tool_payment.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/split/split_tools.h"

#include <QEvent>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>

using namespace Qt::StringLiterals;

HelperEndDrawer::HelperEndDrawer(QList<qint64> shares, std::function<void()> onClose, std::function<void()> onAllPaid,
                                 QWidget* frame)
    : QFrame(frame), m_onClose(std::move(onClose)), m_onAllPaid(std::move(onAllPaid))
{
    setObjectName(u"helperEndDrawer"_s);
    setAutoFillBackground(true);
    ui::setRole(this, "panel");

    auto* close = new NavIconButton(icons::close, u"helperDrawerClose"_s, i18n(u"general.close"_s), this);
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    auto* title =
        ui::label(i18nPlural(u"payment.number_shares"_s, shares.size(), {{u"count"_s, QString::number(shares.size())}}),
                  ui::TextRole::Title, {.objectName = u"helperDrawerTitle"_s, .pixelSize = 22});
    auto* header = new QWidget;
    header->setObjectName(u"helperDrawerHeader"_s);
    header->setLayout(ui::hbox({close, ui::space(8), {title, 1}}, {.margins = {8, 8, 16, 8}}));

    m_bandText = ui::label(QString(), ui::TextRole::OnColor, {.objectName = u"unlinkPaymentsText"_s});
    m_band = new QFrame;
    m_band->setObjectName(u"unlinkPaymentsBand"_s);
    m_band->setAutoFillBackground(true);
    ui::setBox(m_band, {.background = banner_colors::red});
    m_band->setLayout(ui::vbox({m_bandText}, {.margins = {16, 10, 16, 10}}));

    QPointer<HelperEndDrawer> self(this);
    auto* content = new large::SharesDrawer(std::move(shares), [self] {
        if (self)
            self->allPaid();
    });
    setLayout(ui::vbox({header, m_band, {content, 1}}));

    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);

    countUnlinked();
    // A share paid from the drawer adds a payment without paid lines: the band follows the box.
    connect(&paymentBox(), &Box::changed, this, &HelperEndDrawer::countUnlinked);
    frame->installEventFilter(this);
    hide();
}

void HelperEndDrawer::countUnlinked()
{
    m_unlinked = paymentsWithoutPaidLines(paymentBox().get(u"list"_s).toArray());
    m_bandText->setText(
        i18nPlural(u"payment.warning_unlink_payment_parts"_s, m_unlinked, {{u"count"_s, QString::number(m_unlinked)}}));
    m_band->setVisible(m_unlinked > 0);
}

void HelperEndDrawer::place()
{
    QWidget* frame = parentWidget();
    resize(frame->size());
    if (m_slide->state() != QAbstractAnimation::Running)
        move(isVisible() ? 0 : frame->width(), 0);
}

void HelperEndDrawer::open()
{
    QWidget* frame = parentWidget();
    resize(frame->size());
    move(frame->width(), 0);
    show();
    raise();
    setFocus();
    m_slide->stop();
    m_slide->setStartValue(QPoint(frame->width(), 0));
    m_slide->setEndValue(QPoint(0, 0));
    m_slide->start();
}

void HelperEndDrawer::allPaid()
{
    if (m_onAllPaid)
        m_onAllPaid();
}

bool HelperEndDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void HelperEndDrawer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_onClose) {
        m_onClose();
        return;
    }
    QFrame::keyPressEvent(event);
}
