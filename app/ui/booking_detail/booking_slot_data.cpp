#include "ui/booking_detail/booking_slot_data.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "ui/booking_detail/booking_detail_blocks.h"
#include "ui/booking_detail/booking_templates.h"
#include "ui/booking_detail/header_blocks.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/order_dialogs/sub_order_views.h"

#include <QLabel>
#include <QListView>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton* squareButton(const QString& name, char32_t glyph, Argb color, int side = 30)
{
    auto* button = new QPushButton(app_icons::glyph(glyph));
    button->setObjectName(name);
    button->setFont(theme::iconFont(14));
    button->setFixedSize(side, side);
    button->setCursor(Qt::PointingHandCursor);
    ui::setButtonColors(button, color, app_colors::white, {.padding = 0});
    return button;
}

// Under the application's style sheet a widget put into another is restyled with all it holds, so the
// detail is made from the outside in: each container is made in its final parent (or put in place) before
// it is filled, and only leaves and small blocks are put in after being made.

// A column's panel in `column`, with the thin line on its right side: its content goes into the returned
// column of items.
QVBoxLayout* panel(const QString& name, QWidget* column, int spacing, QWidget** made)
{
    auto* box = new QWidget(column);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(box, {.padding = u"0px 12px 0px 0px"_s});
    auto* content = ui::vbox({}, {.spacing = spacing});
    box->setLayout(ui::hbox({ui::Item(content, 1), ui::divider(Qt::Vertical)}, {.spacing = 12}));
    *made = box;
    return content;
}

QWidget* titleRow(const QString& key, const QString& name, QWidget* end, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name + u"Row"_s);
    row->setLayout(ui::hbox({ui::Item(booking_blocks::title(key, name), 1), end}));
    return row;
}

constexpr int kCounterWidth = 90;

// The players per customer category: the name over its total, cells split by thin lines.
QWidget* counters(const QJsonArray& entries, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(u"categoryCounters"_s);
    auto* cells = ui::hbox({}, {.spacing = 8});
    row->setLayout(cells);
    bool first = true;
    for (const QJsonValue& entry : entries) {
        if (!first)
            cells->addWidget(ui::divider(Qt::Vertical));
        first = false;
        // The name on at most two lines; a long name is made smaller (down to 6) rather than cut.
        const QString name = getInString(entry, u"name");
        auto* cell = new booking_blocks::TextCell(u"counterCell"_s,
                                                  {{.name = u"counterName"_s,
                                                    .text = name,
                                                    .font = ui::fittingFont(name, QSizeF(kCounterWidth - 4, 34), 12, 6),
                                                    .color = theme::color(app_colors::whiteOpacity75),
                                                    .wrap = true,
                                                    .maximumHeight = 36},
                                                   {.name = u"counterTotal"_s,
                                                    .text = valueText(getIn(entry, u"total")),
                                                    .font = theme::font(22),
                                                    .color = theme::color(app_colors::white),
                                                    .wrap = true}},
                                                  {.centred = true}, row);
        cell->setFixedWidth(kCounterWidth);
        cells->addWidget(cell);
    }
    cells->addStretch();
    row->setFixedHeight(100);
    return row;
}

} // namespace

DialogBookingSlotDataBase::DialogBookingSlotDataBase(const QJsonObject& slotData, QWidget* parent)
    : QWidget(parent), m_model(new BookingDetailModel(slotData, this)), m_body(ui::vbox({}))
{
    setLayout(m_body);
    connect(m_model, &BookingDetailModel::changed, this, &DialogBookingSlotDataBase::follow);
}

void DialogBookingSlotDataBase::start()
{
    follow();
    m_model->load();
}

QWidget* DialogBookingSlotDataBase::closeBar(QWidget* parent)
{
    auto* close = new QPushButton(i18n(u"general.close"_s));
    close->setObjectName(u"detailCloseButton"_s);
    ui::setButtonColors(close, tw_colors::grey800, app_colors::white, {.pixelSize = 20});
    connect(close, &QPushButton::clicked, this, &DialogBookingSlotDataBase::closeRequested);
    auto* bar = new QWidget(parent);
    bar->setObjectName(u"closeBar"_s);
    bar->setFixedHeight(50);
    bar->setLayout(ui::hbox({ui::stretch(), close}, {.margins = {0, 4, 8, 4}}));
    return bar;
}

void DialogBookingSlotDataBase::follow()
{
    switch (m_model->status()) {
    case BookingDetailModel::Status::Loading:
        if (m_showing != Shown::Loader) {
            m_showing = Shown::Loader;
            auto* loader = new Loader(38);
            loader->setObjectName(u"detailLoader"_s);
            ui::clearLayout(m_body);
            ui::addItems(m_body, {ui::stretch(), loader, ui::stretch()});
        }
        return;
    case BookingDetailModel::Status::Failed: {
        if (m_showing == Shown::Failure)
            return;
        m_showing = Shown::Failure;
        QWidget* failure = booking_blocks::loadFailure([model = m_model] { model->load(); });
        ui::clearLayout(m_body);
        ui::addItems(m_body, {ui::Item(failure, 1), closeBar()});
        return;
    }
    case BookingDetailModel::Status::Loaded:
        if (m_showing == Shown::Data && m_shownVersion == m_model->dataVersion())
            return;
        m_showing = Shown::Data;
        m_shownVersion = m_model->dataVersion();
        showData(*m_model->data());
        return;
    }
}

namespace large {

DialogBookingSlotData::DialogBookingSlotData(const QJsonObject& slotData, BookingDetailOperations operations,
                                             QWidget* parent)
    : DialogBookingSlotDataBase(slotData, parent), m_operations(std::move(operations))
{
    setObjectName(u"largeBookingSlotData"_s);
    start();
}

void DialogBookingSlotData::showData(const BookingDetailData& data)
{
    ui::clearLayout(body());
    auto* columns = new QWidget(this);
    columns->setObjectName(u"detailColumns"_s);
    ui::addItems(body(), {ui::Item(columns, 1)});
    auto* row = ui::hbox({}, {.margins = {12, 12, 12, 0}, .spacing = 16});
    columns->setLayout(row);
    row->addWidget(column1(data, columns), 1);
    row->addWidget(column2(data, columns), 1);
    row->addWidget(column3(data, columns), 1);
}

QWidget* DialogBookingSlotData::column1(const BookingDetailData& data, QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setObjectName(u"detailColumn1"_s);
    auto* header = new BookedDialogFirstHeaderBlock(data.room, data.slotData, 24, 12, column);
    QWidget* box = nullptr;
    QVBoxLayout* content = panel(u"participantsPanel"_s, column, 8, &box);
    column->setLayout(ui::vbox({header, ui::space(25), ui::Item(box, 1), ui::space(50)}));

    content->addWidget(booking_blocks::reservist(data, booking_blocks::ReservistShape::OneLine, box));
    content->addWidget(counters(data.counters, box));
    QWidget* nfc = nullptr;
    if (model()->sources().nfcTagEnabled) {
        const bool ready = getIn(data.booking, u"is_nfc_ready", QJsonValue()).isBool()
                           && getIn(data.booking, u"is_nfc_ready", QJsonValue()).toBool();
        auto* button =
            squareButton(u"nfcTagButton"_s, icons::towerBroadcast, ready ? tw_colors::green600 : tw_colors::grey600);
        button->setProperty("ready", ready);
        const QJsonObject booking = data.booking;
        const QJsonArray subBookings = data.subBookings;
        connect(button, &QPushButton::clicked, this, [this, booking, subBookings] {
            if (m_operations.onOpenNfcTags)
                m_operations.onOpenNfcTags(booking, subBookings, u"team"_s, -1);
        });
        nfc = button;
    }
    content->addWidget(titleRow(u"booking.participants"_s, u"participantsTitle"_s, nfc, box));
    QListView* list = booking_blocks::participants(data.players, {.contactOnTwoLines = false,
                                                                  .checkColor = theme::color(tw_colors::green600),
                                                                  .checkSize = 14,
                                                                  .rowHeight = 56});
    content->addWidget(list, 1);
    return column;
}

QWidget* DialogBookingSlotData::column2(const BookingDetailData& data, QWidget* parent)
{
    std::function<void()> editTeams;
    if (!data.subBookings.isEmpty()) {
        const QJsonObject booking = data.booking;
        const QJsonArray subBookings = data.subBookings;
        editTeams = [this, booking, subBookings] {
            if (m_operations.onOpenTeams)
                m_operations.onOpenTeams(booking, subBookings);
        };
    }
    auto* edit = new QPushButton(app_icons::glyph(icons::pencil) + u"  "_s + i18n(u"general.edit"_s));
    edit->setObjectName(u"editSessionButton"_s);
    edit->setFixedWidth(100);
    ui::setButtonColors(edit, tw_colors::grey700, app_colors::white, {.padding = 6});
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_operations.onOpenSessionForm)
            m_operations.onOpenSessionForm();
    });

    std::function<void()> onPicture;
    if (data.hasAttachments)
        onPicture = [this] {
            if (m_operations.onOpenAttachments)
                m_operations.onOpenAttachments();
        };

    auto* avatars = ui::hbox({}, {.spacing = 6});
    for (QWidget* avatar : booking_blocks::gameMasterAvatars(data.booking))
        avatars->addWidget(avatar);
    const bool hasMasters = !getIn(data.booking, u"game_master", QJsonArray()).toArray().isEmpty();
    QPushButton* masters =
        squareButton(u"gameMastersButton"_s, hasMasters ? icons::pencil : icons::plus, tw_colors::grey700);
    connect(masters, &QPushButton::clicked, this, [this] {
        if (m_operations.onOpenGameMasters)
            m_operations.onOpenGameMasters();
    });
    avatars->addWidget(masters);
    avatars->addStretch();

    auto* column = new QWidget(parent);
    column->setObjectName(u"detailColumn2"_s);
    auto* header = new BookedDialogSecondHeaderBlock(data.booking, editTeams, column);
    QWidget* box = nullptr;
    QVBoxLayout* content = panel(u"sessionPanel"_s, column, 6, &box);
    column->setLayout(ui::vbox({header, ui::space(25), ui::Item(box, 1), ui::space(50)}));

    ui::addItems(content, {titleRow(u"booking.session"_s, u"sessionTitle"_s, edit, box),
                           booking_blocks::sessionFigures(data, onPicture, box), ui::space(12),
                           booking_blocks::title(u"booking.game_masters"_s, u"gameMastersTitle"_s)});
    content->addLayout(avatars);
    content->addSpacing(12);
    content->addWidget(booking_blocks::title(u"attribute.plural"_s, u"attributesTitle"_s));
    if (!data.attributes.isEmpty()) {
        QListView* list = booking_blocks::attributes(data.attributes, 50);
        list->setFixedHeight(200);
        content->addWidget(list);
    }
    content->addStretch();
    return column;
}

QWidget* DialogBookingSlotData::column3(const BookingDetailData& data, QWidget* parent)
{
    const bool owing = data.leftLinkToPay > 0;
    auto* linked = new QPushButton(owing ? app_icons::glyph(icons::link) + u"  "_s + data.leftLinkToPayFormatted
                                         : app_icons::glyph(icons::link));
    linked->setObjectName(u"linkedOrdersButton"_s);
    linked->setProperty("owing", owing);
    linked->setFixedSize(owing ? 100 : 50, 30);
    ui::setButtonColors(linked, owing ? tw_colors::red400 : tw_colors::grey700, app_colors::white, {.padding = 0});
    const QJsonObject order = data.order;
    connect(linked, &QPushButton::clicked, this,
            [order] { fireAndForget(showDialog(new DialogSubOrder(order, hostWindow())), "linked orders"); });

    auto* column = new QWidget(parent);
    column->setObjectName(u"detailColumn3"_s);
    auto* header = new BookedDialogThirdHeaderBlock(data.order, data.leftToPay, 24, 12, data.leftToPayFormatted,
                                                    data.alreadyPaidFormatted, column);
    // The scroll area goes in with its content still empty; the content is filled in place.
    auto* content = new QWidget;
    content->setObjectName(u"orderColumnContent"_s);
    auto* stack = ui::vbox({}, {.spacing = 6});
    content->setLayout(stack);
    QScrollArea* scroll = ui::scrollArea(
        content, {.objectName = u"orderColumnScroll"_s, .horizontal = Qt::ScrollBarAlwaysOff, .bare = true});
    column->setLayout(ui::vbox({header, ui::space(25), ui::Item(scroll, 1), closeBar(column)}));

    ui::addItems(stack, {titleRow(u"order.link_orders"_s, u"linkOrdersTitle"_s, linked, content), ui::space(12)});
    if (!model()->sources().templates.isEmpty()) {
        stack->addWidget(new BookedDialogBookingTemplates(data.booking, model()->sources().templates, content));
        stack->addSpacing(12);
    }
    stack->addWidget(booking_blocks::title(u"planning.alerts"_s, u"alertsTitle"_s));
    stack->addWidget(booking_blocks::alerts(data, content));
    stack->addSpacing(12);
    stack->addWidget(booking_blocks::comments(data, content));
    stack->addStretch();
    return column;
}

} // namespace large

namespace phone {

namespace {
const char* const kPanelTitles[] = {"booking.participants", "booking.session", "booking.game_masters",
                                    "attribute.plural",     "planning.alerts", "general.comments"};
constexpr int kExpansionMs = 200;
} // namespace

DialogBookingSlotData::DialogBookingSlotData(const QJsonObject& slotData, QWidget* parent)
    : DialogBookingSlotDataBase(slotData, parent)
{
    setObjectName(u"phoneBookingSlotData"_s);
    start();
}

void DialogBookingSlotData::showData(const BookingDetailData& data)
{
    auto* headers = new QWidget;
    headers->setObjectName(u"phoneDetailHeaders"_s);
    headers->setLayout(
        ui::vbox({new BookedDialogFirstHeaderBlock(data.room, data.slotData, 18, 10, headers),
                  new BookedDialogThirdHeaderBlock(data.order, data.leftToPay, 18, 10, data.leftToPayFormatted,
                                                   data.alreadyPaidFormatted, headers),
                  booking_blocks::reservist(data, booking_blocks::ReservistShape::WithPlaces, headers)},
                 {.margins = {12, 8, 12, 0}, .spacing = 8}));
    if (m_headersSlot) {
        // A reload: the headers and the reservist follow it, the panels keep what they were made with.
        ui::replaceIn(m_headersSlot, headers);
        return;
    }
    m_headersSlot = ui::vbox({headers});
    buildPanels(data);
}

void DialogBookingSlotData::buildPanels(const BookingDetailData& data)
{
    // The page is put together before the panels are made in it (see the large layout's showData).
    ui::clearLayout(body());
    body()->addLayout(m_headersSlot);
    auto* line = new QWidget(this);
    line->setLayout(ui::vbox({ui::divider(Qt::Horizontal)}, {.margins = {20, 8, 20, 0}}));
    auto* list = new QWidget;
    list->setObjectName(u"panelList"_s);
    auto* column = ui::vbox({}, {.margins = {12, 0, 12, 0}, .spacing = 4});
    list->setLayout(column);
    ui::addItems(
        body(),
        {line, ui::space(20),
         ui::Item(
             ui::scrollArea(list, {.objectName = u"panelScroll"_s, .horizontal = Qt::ScrollBarAlwaysOff, .bare = true}),
             1),
         closeBar(this)});

    for (int i = 0; i < 6; ++i) {
        auto* header = new QPushButton(list);
        auto* body = new QWidget(list);
        column->addWidget(header);
        column->addWidget(body);
        QWidget* content = nullptr;
        switch (i) {
        case 0: {
            QListView* rows =
                booking_blocks::participants(data.players, {.contactOnTwoLines = true,
                                                            .checkColor = theme::color(app_colors::whiteOpacity75),
                                                            .checkSize = 10,
                                                            .rowHeight = 70});
            rows->setFixedHeight(80 * int(data.players.size()));
            rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            content = rows;
            break;
        }
        case 1:
            content = booking_blocks::sessionFigures(data, {}, body);
            break;
        case 2: {
            content = new QWidget(body);
            auto* row = ui::hbox({}, {.spacing = 6});
            for (QWidget* avatar : booking_blocks::gameMasterAvatars(data.booking))
                row->addWidget(avatar);
            row->addStretch();
            content->setLayout(row);
            break;
        }
        case 3:
            if (data.attributes.isEmpty()) {
                content = new QWidget(body);
            } else {
                QListView* cells = booking_blocks::attributes(data.attributes, 80);
                cells->setFixedHeight(90 * int(data.attributes.size()));
                content = cells;
            }
            break;
        case 4:
            content = booking_blocks::alerts(data, body);
            break;
        default:
            content = booking_blocks::comments(data, body);
            break;
        }
        header->setObjectName(u"panelHeader"_s);
        header->setProperty("panel", i);
        header->setMinimumHeight(46);
        ui::setButtonColors(header, tw_colors::grey800, app_colors::white, {.padding = 0});
        QLabel* title = ui::label(i18n(QString::fromLatin1(kPanelTitles[i])), ui::TextRole::Body,
                                  {.objectName = u"panelTitle"_s, .pixelSize = 15, .weight = QFont::Medium});
        auto* chevron = new QLabel;
        chevron->setObjectName(u"panelChevron"_s);
        chevron->setFont(theme::iconFont(12));
        for (QLabel* part : {title, chevron})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        header->setLayout(ui::hbox({ui::Item(title, 1), chevron}, {.margins = {14, 0, 14, 0}}));
        m_panelChevrons.append(chevron);
        connect(header, &QPushButton::clicked, this, [this, i] { toggle(i); });
        body->setObjectName(u"panelBody"_s);
        body->setLayout(ui::vbox({content}, {.margins = {8, 8, 8, 8}}));
        m_panelHeaders.append(header);
        m_panelBodies.append(body);
        m_expanded.append(false);
        // The body opens and closes by its maximum height; once there it is free again.
        auto* expansion = new QPropertyAnimation(body, "maximumHeight", body);
        expansion->setObjectName(u"panelExpansion"_s);
        expansion->setDuration(kExpansionMs);
        expansion->setEasingCurve(QEasingCurve::OutCubic);
        connect(expansion, &QPropertyAnimation::finished, this, [this, i] { settlePanel(i); });
        m_panelAnimations.append(expansion);
    }
    column->addStretch();
    showPanels();
}

void DialogBookingSlotData::showPanels()
{
    for (int i = 0; i < m_panelBodies.size(); ++i) {
        m_panelBodies[i]->setVisible(m_expanded[i]);
        showHeader(i);
    }
}

void DialogBookingSlotData::showHeader(int panel)
{
    m_panelHeaders[panel]->setProperty("expanded", m_expanded[panel]);
    m_panelChevrons[panel]->setText(app_icons::glyph(m_expanded[panel] ? icons::chevronUp : icons::chevronDown));
}

int DialogBookingSlotData::fullHeight(int panel) const
{
    // The body is as wide as its header, above it in the same column.
    QWidget* body = m_panelBodies[panel];
    const int width = m_panelHeaders[panel]->width();
    return body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
}

void DialogBookingSlotData::animatePanel(int panel)
{
    QWidget* body = m_panelBodies[panel];
    QPropertyAnimation* expansion = m_panelAnimations[panel];
    // A toggle during the movement turns back from where the body stands.
    const bool moving = expansion->state() == QAbstractAnimation::Running;
    expansion->stop();
    const int from = moving ? body->maximumHeight() : (body->isHidden() ? 0 : body->height());
    body->setMaximumHeight(from);
    body->setVisible(true);
    expansion->setStartValue(from);
    expansion->setEndValue(m_expanded[panel] ? fullHeight(panel) : 0);
    expansion->start();
}

void DialogBookingSlotData::settlePanel(int panel)
{
    QWidget* body = m_panelBodies[panel];
    body->setVisible(m_expanded[panel]);
    body->setMaximumHeight(QWIDGETSIZE_MAX);
}

void DialogBookingSlotData::toggle(int panel)
{
    if (panel < 0 || panel >= m_expanded.size())
        return;
    m_expanded[panel] = !m_expanded[panel];
    showHeader(panel);
    animatePanel(panel);
    // Each toggle rebuilds the view as a state update does, which loads the booking again.
    model()->load();
}

} // namespace phone
