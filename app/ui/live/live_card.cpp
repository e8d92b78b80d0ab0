#include "ui/live/live_card.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/orders/linked_orders.h"
#include "domain/settings.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/order/order_resume_card.h"
#include "ui/order/order_resume_details.h"
#include "ui/order_dialogs/dialog_order_comment.h"

#include <QEasingCurve>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVariantAnimation>

namespace {

using namespace Qt::StringLiterals;

constexpr int kDrawerWidth = 220;

} // namespace

WaitingPreparationAlert::WaitingPreparationAlert(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(u"waitingPreparationAlert"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One second each way for as long as the badge is shown; it goes with the badge.
    m_animation->setStartValue(0.9);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1000);
    m_animation->setEasingCurve(QEasingCurve::InBounce);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_animation->setDirection(m_animation->direction() == QAbstractAnimation::Forward
                                      ? QAbstractAnimation::Backward
                                      : QAbstractAnimation::Forward);
        m_animation->start();
    });
    m_animation->start();
    setFixedSize(sizeHint());
}

void WaitingPreparationAlert::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 20, 20);
    painter.fillPath(badge, theme::color(tw_colors::blue500));
    painter.setPen(Qt::white);
    painter.setFont(theme::iconFont(13, QString::fromLatin1(theme::kLightFamily)));
    painter.drawText(rect(), Qt::AlignCenter, app_icons::glyph(icons::utensils));
}

LiveCard::Footer LiveCard::footerOf(const QJsonObject& order)
{
    if (centsOf(getIn(order, u"leftToPay", QJsonValue())) > 0) {
        const QJsonValue formatted = getIn(order, u"leftToPayFormatted", u"0"_s);
        return {formatted.isNull() ? u"0"_s : jsonToText(formatted), alert_colors::band};
    }
    if (getIn(order, u"lines", QJsonArray()).toArray().isEmpty())
        return {QString(), alert_colors::band};
    return {i18n(u"order.status.completed"_s), tw_colors::green600};
}

QStringList LiveCard::drawerActionsOf(const QJsonObject& order)
{
    QStringList actions{u"live.show_order"_s, u"live.show_payments"_s, u"live.show_comments"_s};
    if (getInBool(order, u"atLeastOneNotPrint"))
        actions.append(u"order.send_in_preparation"_s);
    return actions;
}

bool LiveCard::showsWaitingBadge(const QJsonObject& order)
{
    return getInBool(order, u"atLeastOneWaitingPreparation") && settings::livePreparationEnabled();
}

LiveCard::LiveCard(QJsonObject order, QWidget* parent) : QFrame(parent), m_order(std::move(order))
{
    setObjectName(u"liveCard"_s);
    setAttribute(Qt::WA_StyledBackground);
    ui::setRole(this, "card");

    // The parts are made in the card (not moved into it by its layout, which styles a moved widget
    // again with all it holds).
    auto* summary = new OrderResumeCard({.order = m_order, .editable = false, .showCommentMarker = true}, this);
    connect(summary, &QAbstractButton::clicked, this, &LiveCard::openDrawer);
    if (showsWaitingBadge(m_order)) {
        // Over the summary's upper right corner, kept there as the summary is resized.
        m_alert = new WaitingPreparationAlert(summary);
        m_summary = summary;
        summary->installEventFilter(this);
    }

    // The lines only show and take taps: painted by one widget rather than an item view per card.
    auto* lines = new OrderResumeDetails({.order = m_order,
                                          .onLineAction = [this](const QJsonObject&, const QString&) { openDrawer(); },
                                          .paintedRows = true},
                                         this);
    lines->setObjectName(u"liveCardLines"_s);

    const Footer footer = footerOf(m_order);
    auto* band = ui::label(footer.text, ui::TextRole::OnColor,
                           {.objectName = u"liveCardFooter"_s, .alignment = Qt::AlignCenter, .pixelSize = 26});
    band->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(band, {.background = footer.color, .text = app_colors::white});
    band->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The lines take nine tenths of the space below the summary, the footer the last tenth.
    setLayout(ui::vbox({summary, {lines, 9}, {band, 1}}, {.margins = {0, 0, 0, 0}, .spacing = 0}));
    // The drawer is made when it first opens: a row of cards builds none it does not show.
}

void LiveCard::buildDrawer()
{
    // The drawer and the shade that closes it sit over the card and are laid out by hand.
    m_shade = new QWidget(this);
    m_shade->setObjectName(u"liveCardShade"_s);
    m_shade->hide();
    m_shade->installEventFilter(this);
    m_drawer = new QFrame(this);
    m_drawer->setObjectName(u"liveCardDrawer"_s);
    m_drawer->setAttribute(Qt::WA_StyledBackground);
    ui::setRole(m_drawer, "panel");
    auto* buttons = new QVBoxLayout(m_drawer);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(8);
    for (const QString& action : drawerActionsOf(m_order)) {
        auto* button = new QPushButton(i18n(action), m_drawer);
        button->setObjectName(u"liveAction_"_s + action);
        button->setMinimumHeight(48);
        connect(button, &QPushButton::clicked, this, [this, action] { runAction(action); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    m_drawer->hide();
    m_slide = new QPropertyAnimation(m_drawer, "geometry", this);
    m_slide->setDuration(200);
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (!m_drawerOpen)
            m_drawer->hide();
    });
}

QJsonObject LiveCard::waitingCopy(const QJsonObject& order)
{
    QJsonObject copy = order;
    QJsonArray waiting;
    for (const QJsonValue& line : order.value(u"lines"_s).toArray())
        if (getInBool(line, u"pos_waiting_preparation"))
            waiting.append(line);
    copy.insert(u"lines"_s, waiting);
    return copy;
}

LiveCard::LiveCard(QJsonObject order, Preparation, QWidget* parent) : QFrame(parent), m_order(std::move(order))
{
    setObjectName(u"preparationLiveCard"_s);
    setAttribute(Qt::WA_StyledBackground);
    ui::setRole(this, "card");
    const QJsonObject copy = waitingCopy(m_order);

    // No tap action of its own: a tap on the summary reaches the card, which opens the drawer.
    auto* summary = new OrderResumeCard({.order = copy, .editable = false, .showCommentMarker = true}, this);
    summary->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (getInBool(copy, u"atLeastOneWaitingPreparation")) {
        m_alert = new WaitingPreparationAlert(summary);
        m_summary = summary;
        summary->installEventFilter(this);
    }
    auto* lines = new OrderResumeDetails({.order = copy, .paintedRows = true}, this);
    lines->setObjectName(u"liveCardLines"_s);

    auto* validate = new QPushButton(i18n(u"live.validate_preparation"_s), this);
    validate->setObjectName(u"liveValidatePreparation"_s);
    validate->setFont(theme::font(18, QFont::DemiBold));
    validate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui::setButtonColors(validate, tw_colors::blue500, app_colors::white);
    const QString id = getInString(m_order, u"_id");
    connect(validate, &QPushButton::clicked, this,
            [id] { fireAndForget(validatePreparationFromCard(id), "preparation card: validate"); });

    setLayout(ui::vbox({summary, {lines, 9}, {validate, 1}}, {.margins = {0, 0, 0, 0}, .spacing = 0}));
}

PreparationLiveCard::PreparationLiveCard(QJsonObject order, QWidget* parent)
    : LiveCard(std::move(order), Preparation{}, parent)
{}

QRect LiveCard::drawerGeometry(bool open) const
{
    const int width = qMin(kDrawerWidth, this->width());
    // One third of the screen high, from the card's top.
    const int screenHeight = window() ? window()->height() : height();
    const int height = qMin(this->height(), qMax(screenHeight / 3, 48 * 4 + 24));
    return {open ? this->width() - width : this->width(), 0, width, height};
}

void LiveCard::openDrawer()
{
    if (m_drawerOpen)
        return;
    if (!m_drawer)
        buildDrawer();
    m_drawerOpen = true;
    m_shade->setGeometry(rect());
    m_shade->show();
    m_shade->raise();
    m_drawer->setGeometry(drawerGeometry(false));
    m_drawer->show();
    m_drawer->raise();
    m_slide->stop();
    m_slide->setStartValue(drawerGeometry(false));
    m_slide->setEndValue(drawerGeometry(true));
    m_slide->start();
    Q_EMIT drawerChanged(true);
}

void LiveCard::closeDrawer()
{
    if (!m_drawerOpen)
        return;
    m_drawerOpen = false;
    m_shade->hide();
    m_slide->stop();
    m_slide->setStartValue(m_drawer->geometry());
    m_slide->setEndValue(drawerGeometry(false));
    m_slide->start();
    Q_EMIT drawerChanged(false);
}

void LiveCard::runAction(const QString& action)
{
    const QString id = getInString(m_order, u"_id");
    if (action == u"live.show_order") {
        fireAndForget(showOrderFromCard(id), "order card: show the order");
    } else if (action == u"live.show_payments") {
        fireAndForget(showPaymentsFromCard(id), "order card: show the payments");
    } else if (action == u"live.show_comments") {
        // The drawer stays open behind the comments; nothing is reloaded when they close.
        fireAndForget(OrderDialogCommentController::render(m_order), "order card: comments");
    } else if (action == u"order.send_in_preparation") {
        closeDrawer();
        fireAndForget(sendOrderToPreparation(id), "order card: send to preparation");
    }
}

bool LiveCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_shade && event->type() == QEvent::MouseButtonRelease) {
        closeDrawer();
        return true;
    }
    if (watched == m_summary && m_alert && event->type() == QEvent::Resize)
        m_alert->move(m_summary->width() - m_alert->width() - 10, 10);
    return QFrame::eventFilter(watched, event);
}

void LiveCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap anywhere on the card opens the drawer; a tap on the shade beside an open drawer closes it.
    if (event->button() == Qt::LeftButton)
        openDrawer();
    QFrame::mouseReleaseEvent(event);
}

void LiveCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_drawerOpen && m_drawer) {
        m_shade->setGeometry(rect());
        m_slide->stop();
        m_drawer->setGeometry(drawerGeometry(true));
    }
}
