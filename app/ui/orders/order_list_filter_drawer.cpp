#include "ui/orders/order_list_filter_drawer.h"

#include "core/i18n.h"
#include "domain/order/order_lines.h"
#include "domain/orders/order_list_state.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/nav/nav_icon_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>

namespace {

using namespace Qt::StringLiterals;

QCheckBox* makeSwitch(const QString& key, const QString& objectName, QWidget* parent)
{
    auto* box = new QCheckBox(i18n(key), parent);
    box->setObjectName(objectName);
    return box;
}

} // namespace

OrderListFilterDrawer::OrderListFilterDrawer(OrderListState* state, QWidget* page) : QFrame(page), m_state(state)
{
    setObjectName(u"orderListFilterDrawer"_s);
    setAutoFillBackground(true);
    ui::setBox(this, {.background = tw_colors::grey800, .borderLeft = tw_colors::grey700});

    auto* closeButton = new NavIconButton(icons::close, u"filterDrawerClose"_s, i18n(u"general.close"_s), this);
    m_todayDate = makeSwitch(u"order.only_today"_s, u"filterTodayDate"_s, this);
    m_todayPlayDate = makeSwitch(u"booking.only_today"_s, u"filterTodayPlayDate"_s, this);
    m_own = makeSwitch(u"settings.only_this_pos"_s, u"filterOwn"_s, this);
    m_status = new QComboBox(this);
    m_status->setObjectName(u"filterStatus"_s);
    for (const QString& status : orderListStatusChoices())
        m_status->addItem(status == u"all" ? i18n(u"general.all"_s) : getOrderStatusTranslated(status), status);

    setLayout(ui::vbox({{closeButton, 0, Qt::AlignRight},
                        ui::space(16),
                        m_todayDate,
                        m_todayPlayDate,
                        m_own,
                        ui::space(8),
                        ui::label(i18n(u"order.fields.status"_s), ui::TextRole::Muted),
                        m_status,
                        ui::stretch()},
                       {.margins = {16, 8, 16, 16}, .spacing = 12}));

    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(180);
    readFilters();
    hide();

    connect(closeButton, &QAbstractButton::clicked, this, &OrderListFilterDrawer::close);
    for (QCheckBox* box : {m_todayDate, m_todayPlayDate, m_own})
        connect(box, &QCheckBox::toggled, this, &OrderListFilterDrawer::writeFilters);
    connect(m_status, &QComboBox::currentIndexChanged, this, &OrderListFilterDrawer::writeFilters);
    connect(m_state, &OrderListState::filtersChanged, this, &OrderListFilterDrawer::readFilters);
    page->installEventFilter(this);
}

void OrderListFilterDrawer::readFilters()
{
    const OrderListFilters& filters = m_state->filters();
    const QSignalBlocker b1(m_todayDate), b2(m_todayPlayDate), b3(m_own), b4(m_status);
    m_todayDate->setChecked(filters.todayDate);
    m_todayPlayDate->setChecked(filters.todayPlayDate);
    m_own->setChecked(filters.own);
    m_status->setCurrentIndex(std::max(0, int(orderListStatusChoices().indexOf(filters.status))));
}

void OrderListFilterDrawer::writeFilters()
{
    OrderListFilters filters;
    filters.todayDate = m_todayDate->isChecked();
    filters.todayPlayDate = m_todayPlayDate->isChecked();
    filters.own = m_own->isChecked();
    filters.status = m_status->currentData().toString();
    m_state->setFilters(filters);
}

void OrderListFilterDrawer::place()
{
    QWidget* page = parentWidget();
    const int width = page->width() * 3 / 10;
    resize(width, page->height());
    if (m_slide->state() != QAbstractAnimation::Running)
        move(page->width() - (m_open ? width : 0), 0);
}

void OrderListFilterDrawer::open()
{
    if (m_open)
        return;
    m_open = true;
    QWidget* page = parentWidget();
    place();
    move(page->width(), 0);
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(QPoint(page->width(), 0));
    m_slide->setEndValue(QPoint(page->width() - width(), 0));
    m_slide->start();
    m_todayDate->setFocus();
}

void OrderListFilterDrawer::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_slide->stop();
    hide();
    if (parentWidget())
        parentWidget()->setFocus();
}

void OrderListFilterDrawer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool OrderListFilterDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}
