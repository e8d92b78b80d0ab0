#include "ui/live/resource_tiles.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/live/live_places.h"
#include "domain/live/table_tap.h"
#include "domain/orders/order_listing.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/dashboard/order_card.h"
#include "ui/live/card_grid_view.h"
#include "ui/live/live_booking_card.h"
#include "ui/live/resource_actions.h"
#include "ui/live/slide_drawer.h"
#include "ui/payment/dialog_assign_seats.h"

#include <array>
#include <memory>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHeader = 36;

Argb colourOf(const QJsonObject& resource) { return convertToColorFromHex(getInString(resource, u"color")); }

// A panel's frame: 2-pixel border in its colour, corners rounded 10, a header band with the name.
void paintPanel(QPainter& painter, const QRect& rect, Argb colour, const QString& name, std::optional<Argb> face,
                Qt::Alignment nameAlignment, const QString& right = {})
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect).adjusted(1, 1, -1, -1);
    QPainterPath box;
    box.addRoundedRect(outer, 10, 10);
    if (face)
        painter.fillPath(box, theme::color(*face));
    painter.save();
    painter.setClipPath(box);
    painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), kHeader), theme::color(colour));
    painter.restore();
    painter.setPen(QPen(theme::color(colour), 2));
    painter.drawPath(box);
    const QRect header(rect.left() + 10, rect.top(), rect.width() - 20, kHeader);
    QFont font = theme::font(20, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    int rightWidth = 0;
    if (!right.isEmpty()) {
        const QFont small = theme::font(16);
        painter.setFont(small);
        rightWidth = QFontMetrics(small).horizontalAdvance(right) + 26;
        painter.drawText(header.adjusted(0, 0, -22, 0), Qt::AlignRight | Qt::AlignVCenter, right);
        painter.setFont(theme::iconFont(14, QString::fromLatin1(theme::kLightFamily)));
        painter.drawText(QRect(header.right() - 18, header.top(), 18, kHeader), Qt::AlignCenter,
                         app_icons::glyph(icons::utensils));
        painter.setFont(font);
    }
    painter.drawText(header.adjusted(0, 0, -rightWidth, 0), nameAlignment | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(name, Qt::ElideRight, header.width() - rightWidth));
}

QWidget* centredText(const QString& text)
{
    return ui::label(text, ui::TextRole::Body,
                     {.objectName = u"emptyText"_s, .alignment = Qt::AlignCenter, .pixelSize = 20});
}

// A vertical list of `count` tiles 105 pixels high, 10 apart; the bar always shows past three tiles.
// The list is put in `parent` first and `makeTile` makes each tile in the list's column: a widget
// moved into another is styled again with all it holds, so a list made from the tiles up was styled
// over again at each level it was moved into.
QWidget* tileList(QWidget* parent, const QString& name, qsizetype count,
                  const std::function<QWidget*(QWidget* column, qsizetype index)>& makeTile)
{
    auto* column = new QWidget;
    QScrollArea* area = ui::scrollArea(column, {.objectName = name,
                                                .horizontal = Qt::ScrollBarAlwaysOff,
                                                .vertical = count > 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded,
                                                .bare = true});
    area->setParent(parent);
    std::vector<ui::Item> items;
    for (qsizetype index = 0; index < count; ++index) {
        QWidget* tile = makeTile(column, index);
        tile->setFixedHeight(105);
        items.emplace_back(tile);
    }
    items.push_back(ui::stretch());
    column->setLayout(ui::vbox(items, {.margins = {5, 5, 5, 5}, .spacing = 10}));
    return area;
}

// The orders placed at each resource, looked up once per view.
QHash<QString, QJsonArray> ordersByResource(const QJsonArray& orders)
{
    QHash<QString, QJsonArray> placed;
    for (const QJsonValue& order : orders) {
        QSet<QString> seen;
        for (const QJsonValue& entry : getIn(order, u"resources_used", QJsonArray()).toArray()) {
            const QString id = jsonToText(getIn(entry, u"resource", QJsonValue()));
            if (!id.isEmpty() && !seen.contains(id)) {
                seen.insert(id);
                placed[id].append(order);
            }
        }
    }
    return placed;
}

JsonListModel* recordsModel(const QJsonArray& records)
{
    auto* model = new JsonListModel;
    model->setRecords(records);
    return model;
}

} // namespace

DrawerTile::DrawerTile(QWidget* face, std::function<QWidget*()> drawerContent, int drawerTop, QWidget* parent)
    : QWidget(parent), m_drawerContent(std::move(drawerContent)), m_drawerTop(drawerTop)
{
    setObjectName(u"drawerTile"_s);
    setLayout(ui::vbox({face}, {.margins = {0, 0, 0, 0}}));
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
}

SlideDrawer* DrawerTile::drawer()
{
    if (!m_drawer)
        m_drawer = new SlideDrawer(this, std::move(m_drawerContent), m_drawerTop, 0);
    return m_drawer;
}

void DrawerTile::openDrawer() { drawer()->open(); }

void DrawerTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        openDrawer();
    QWidget::mouseReleaseEvent(event);
}

QWidget* showOrderButton(const QString& orderId, Argb color)
{
    auto* button = new QPushButton(i18n(u"live.show_order"_s));
    button->setObjectName(u"liveShowOrder"_s);
    button->setMinimumHeight(40);
    ui::setButtonColors(button, color, app_colors::white);
    QObject::connect(button, &QPushButton::clicked, button,
                     [orderId] { fireAndForget(openListedOrder(orderId), "live: show the order"); });
    return button;
}

// ---- tables ----

TableResourceCard::TableResourceCard(QJsonObject table, QJsonArray orders, QWidget* parent)
    : TileButton(parent), m_table(std::move(table))
{
    setObjectName(u"tableTile_"_s + getInString(m_table, u"_id"));
    if (!orders.isEmpty())
        m_order = orders.first().toObject();
    connect(this, &QAbstractButton::clicked, this, &TableResourceCard::tap);
}

SlideDrawer* TableResourceCard::drawer()
{
    if (m_drawer || isFree())
        return m_drawer;
    const QJsonObject table = m_table;
    const QJsonObject order = m_order;
    m_drawer = new SlideDrawer(
        this,
        [table, order] {
            auto* content = new QWidget;
            content->setLayout(ui::vbox({showOrderButton(getInString(order, u"_id"), colourOf(table)),
                                         ui::space(2),
                                         {new ResourceActionsContent(table, order, 2), 1}},
                                        {.margins = {0, 0, 0, 0}, .spacing = 0}));
            return content;
        },
        kHeader, 0);
    return m_drawer;
}

void TableResourceCard::tap()
{
    if (!hasPermission(u"pos"_s, u"addOrder"_s))
        return;
    if (!isFree()) {
        drawer()->open();
        return;
    }
    AskSeats ask = [](int maximum) { return DialogAssignSeats::ask(maximum, 0); };
    fireAndForget(seatNewOrderAtTable(m_table, std::move(ask)), "live: seat a new order");
}

void TableResourceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int seats = isFree() ? 0 : int(getInNumber(m_order, u"seats", 0));
    const int maximum = int(getInNumber(m_table, u"maximum_seats", 0));
    paintPanel(painter, rect(), colourOf(m_table), getInString(m_table, u"name"), tw_colors::grey800, Qt::AlignLeft,
               QString::number(seats) + u" / "_s + QString::number(maximum));
    const QRect body = rect().adjusted(2, kHeader, -2, -2);
    if (isFree()) {
        painter.setFont(theme::font(26));
        painter.setPen(theme::color(app_colors::whiteOpacity50));
        painter.drawText(body, Qt::AlignCenter, i18n(u"live.table_free"_s));
        return;
    }
    const bool due = centsOf(getIn(m_order, u"leftToPay", QJsonValue()), 0) > 0;
    const QRect seatsRect = due ? body.adjusted(0, 0, 0, -34) : body;
    const QString count = QString::number(seats);
    const QFont big = theme::font(24, QFont::DemiBold);
    const QFont icon = theme::iconFont(20, QString::fromLatin1(theme::kLightFamily));
    const int width = QFontMetrics(big).horizontalAdvance(count) + 8 + 24;
    const QRect line(seatsRect.center().x() - width / 2, seatsRect.top(), width, seatsRect.height());
    painter.setPen(Qt::white);
    painter.setFont(big);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, count);
    painter.setFont(icon);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, app_icons::glyph(icons::utensils));
    if (due) {
        const QRect band(body.left(), body.bottom() - 33, body.width(), 32);
        QPainterPath bottom;
        bottom.addRoundedRect(QRectF(band), 8, 8);
        painter.fillPath(bottom, theme::color(alert_colors::band));
        painter.setFont(theme::font(18, QFont::DemiBold));
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, jsonToText(getIn(m_order, u"leftToPayFormatted", u"0"_s)));
    }
    if (hasFocus())
        paintFocusMark(painter, 10);
}

QWidget* makeTableResourceContent(const QJsonArray& tables, const QJsonArray& orders, int columns)
{
    const QHash<QString, QJsonArray> placed = ordersByResource(orders);
    auto* view =
        new CardGridView(recordsModel(tables),
                         [placed](const QJsonObject& table, QWidget* parent) {
                             return new TableResourceCard(table, placed.value(getInString(table, u"_id")), parent);
                         },
                         {.columns = columns, .cellHeight = 150});
    view->setObjectName(u"tableResourceContent"_s);
    return view;
}

// ---- history ----

TableResourceHistoryCard::TableResourceHistoryCard(QJsonObject table, QJsonArray orders, QWidget* parent)
    : QFrame(parent), m_table(std::move(table))
{
    setObjectName(u"tableHistory_"_s + getInString(m_table, u"_id"));
    QWidget* body = nullptr;
    if (orders.isEmpty()) {
        body = centredText(i18n(u"general.no_order"_s));
    } else {
        const Argb colour = colourOf(m_table);
        body = tileList(this, u"historyList"_s, orders.size(), [&orders, colour](QWidget* column, qsizetype index) {
            const QJsonObject order = orders.at(index).toObject();
            auto* card = new OrderCard(
                order, {.showPaymentState = true, .showPlayDate = true, .background = tw_colors::grey800, .insets = 5});
            const QString id = getInString(order, u"_id");
            auto* tile = new DrawerTile(
                card, [id, colour] { return showOrderButton(id, colour); }, 0, column);
            tile->setObjectName(u"historyTile_"_s + id);
            return tile;
        });
    }
    setLayout(ui::vbox({ui::space(kHeader), {body, 1}}, {.margins = {2, 0, 2, 2}, .spacing = 0}));
}

void TableResourceHistoryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPanel(painter, rect(), colourOf(m_table), getInString(m_table, u"name"), std::nullopt, Qt::AlignHCenter);
}

QWidget* makeTableResourceHistoryContent(const QJsonArray& tables, const QJsonArray& orders, int columns)
{
    const QHash<QString, QJsonArray> placed = ordersByResource(orders);
    auto* view = new CardGridView(recordsModel(tables),
                                  [placed](const QJsonObject& table, QWidget* parent) {
                                      return new TableResourceHistoryCard(
                                          table, placed.value(getInString(table, u"_id")), parent);
                                  },
                                  {.columns = columns, .cellHeight = 340});
    view->setObjectName(u"tableHistoryContent"_s);
    return view;
}

// ---- spaces ----

PhysicalSpaceResourceCard::PhysicalSpaceResourceCard(QJsonObject space, const QJsonArray& bookings,
                                                     const QDateTime& now, QWidget* parent)
    : QFrame(parent), m_space(std::move(space))
{
    setObjectName(u"spacePanel_"_s + getInString(m_space, u"_id"));
    const SpaceBookings tabs = bookingsOfSpace(bookings, getInString(m_space, u"_id"), now);
    QWidget* body = nullptr;
    if (tabs.isEmpty()) {
        body = centredText(i18n(u"general.no_booking"_s));
    } else {
        // Made from the panel down, each widget in its place from the start (see tileList).
        auto* tabbed = new QWidget(this);
        auto* band = new QWidget(tabbed);
        band->setAttribute(Qt::WA_StyledBackground);
        ui::setBox(band, {.background = colourOf(m_space)});
        auto* bar = new QTabBar(band);
        bar->setObjectName(u"spaceTabs"_s);
        bar->setExpanding(true);
        bar->setDrawBase(false);
        auto* pages = new QStackedWidget(tabbed);
        const std::pair<QString, QJsonArray> parts[] = {{u"dashboard.current_booking"_s, tabs.current},
                                                        {u"dashboard.future_booking"_s, tabs.future},
                                                        {u"dashboard.past_booking"_s, tabs.past}};
        // Only the tab shown has its tiles: another tab's are made when it is first chosen, so a load
        // of the venue builds and lays out one list per panel instead of three.
        const QJsonObject space = m_space;
        auto pageOf = [space](QStackedWidget* pages, const QJsonArray& list) -> QWidget* {
            if (list.isEmpty()) {
                QWidget* text = centredText(i18n(u"general.no_booking"_s));
                text->setParent(pages);
                return text;
            }
            return tileList(pages, u"bookingList"_s, list.size(), [&list, &space](QWidget* column, qsizetype index) {
                const QJsonObject booking = list.at(index).toObject();
                const QJsonValue order = getIn(booking, u"order", QJsonValue());
                auto drawer = [space, order] {
                    auto* content = new QWidget;
                    std::vector<ui::Item> items;
                    if (order.isObject()) {
                        items.emplace_back(showOrderButton(getInString(order, u"_id"), colourOf(space)));
                        items.push_back(ui::space(2));
                    }
                    const std::optional<QJsonObject> placed =
                        order.isObject() ? std::optional(order.toObject()) : std::nullopt;
                    items.push_back({new ResourceActionsContent(space, placed, 5), 1});
                    content->setLayout(ui::vbox(items, {.margins = {0, 0, 0, 0}, .spacing = 0}));
                    return content;
                };
                auto* tile = new DrawerTile(makeLiveBookingCard(booking, true), std::move(drawer), 0, column);
                tile->setObjectName(u"bookingTile_"_s + getInString(booking, u"_id"));
                return tile;
            });
        };
        for (const auto& [key, list] : parts) {
            bar->addTab(i18n(key));
            pages->addWidget(pages->count() == 0 ? pageOf(pages, list) : new QWidget(pages));
        }
        auto built = std::make_shared<std::array<bool, 3>>(std::array<bool, 3>{true, false, false});
        auto lists = std::make_shared<std::array<QJsonArray, 3>>(
            std::array<QJsonArray, 3>{parts[0].second, parts[1].second, parts[2].second});
        connect(bar, &QTabBar::currentChanged, pages, [pages, built, lists, pageOf](int index) {
            if (index < 0 || index >= int(built->size()))
                return;
            if (!(*built)[size_t(index)]) {
                (*built)[size_t(index)] = true;
                QWidget* placeholder = pages->widget(index);
                pages->insertWidget(index, pageOf(pages, (*lists)[size_t(index)]));
                pages->removeWidget(placeholder);
                placeholder->deleteLater();
            }
            pages->setCurrentIndex(index);
        });
        band->setLayout(ui::vbox({bar}, {.margins = {0, 0, 0, 0}}));
        tabbed->setLayout(ui::vbox({band, {pages, 1}}, {.margins = {0, 0, 0, 0}, .spacing = 0}));
        body = tabbed;
    }
    setLayout(ui::vbox({ui::space(kHeader), {body, 1}}, {.margins = {2, 0, 2, 2}, .spacing = 0}));
}

void PhysicalSpaceResourceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPanel(painter, rect(), colourOf(m_space), getInString(m_space, u"name"), std::nullopt, Qt::AlignHCenter);
}

QWidget* makePhysicalSpaceResourceContent(const QJsonArray& spaces, const QJsonArray& bookings)
{
    const QDateTime now = appclock::now();
    auto* view = new CardGridView(recordsModel(spaces),
                                  [bookings, now](const QJsonObject& space, QWidget* parent) {
                                      return new PhysicalSpaceResourceCard(space, bookings, now, parent);
                                  },
                                  {.columns = 0, .cellWidth = 300, .spacing = 10});
    view->setObjectName(u"physicalSpaceContent"_s);
    return view;
}
