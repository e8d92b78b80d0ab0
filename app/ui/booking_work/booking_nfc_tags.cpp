#include "ui/booking_work/booking_nfc_tags.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRowHeight = 64;

class NfcRowDelegate final : public PaintedRowDelegate
{
public:
    explicit NfcRowDelegate(QObject* parent) : PaintedRowDelegate(parent, {300, kRowHeight}) {}

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QJsonObject row = record(index);
        const QRect box = option.rect.adjusted(12, 0, -12, 0);
        if (index.row() > 0) {
            painter.setPen(theme::color(tw_colors::grey700));
            painter.drawLine(option.rect.topLeft(), option.rect.topRight());
        }
        const QString kind = row.value(u"kind").toString();
        const QString name = row.value(u"name").toString();
        if (kind == u"heading"_s) {
            painter.setPen(theme::color(app_colors::whiteOpacity75));
            painter.setFont(theme::font(16, QFont::DemiBold));
            painter.drawText(box, Qt::AlignCenter, name);
            return;
        }
        const bool selected = row.value(u"selected").toBool();
        const QString tag = row.value(u"tag").toString();
        const int iconWidth = tag.isEmpty() ? 0 : 32;
        const QRect text = box.adjusted(0, 8, -iconWidth, -8);
        painter.setPen(theme::color(selected ? app_colors::primary : app_colors::white));
        painter.setFont(theme::font(16, QFont::Medium));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                         painter.fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
        painter.setPen(theme::color(app_colors::whiteOpacity75));
        painter.setFont(theme::font(13));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom, tag);
        if (!tag.isEmpty()) {
            painter.setPen(theme::color(tw_colors::green600));
            painter.setFont(theme::iconFont(18));
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, app_icons::glyph(icons::towerBroadcast));
        }
    }
};

QString kindText(NfcEntry::Kind kind)
{
    switch (kind) {
    case NfcEntry::Kind::Player:
        return u"player"_s;
    case NfcEntry::Kind::Team:
        return u"team"_s;
    case NfcEntry::Kind::Heading:
        break;
    }
    return u"heading"_s;
}

QPushButton* bottomButton(const QString& name, const QString& text, Argb color)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    ui::setButtonColors(button, color, app_colors::white, {.pixelSize = 16});
    return button;
}

} // namespace

QJsonArray nfcListRecords(const NfcTagsModel& model)
{
    QJsonArray records;
    const QList<NfcEntry>& entries = model.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const NfcEntry& entry = entries[i];
        records.append(QJsonObject{{u"id"_s, entry.id},
                                   {u"kind"_s, kindText(entry.kind)},
                                   {u"name"_s, entry.displayName()},
                                   {u"tag"_s, entry.nfcTag.toUpper()},
                                   {u"selected"_s, i == model.selected()}});
    }
    return records;
}

QListView* nfcTagList(JsonListModel* records, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(u"nfcTagList"_s);
    list->setModel(records);
    list->setItemDelegate(new NfcRowDelegate(list));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui::setRole(list, "bare");
    return list;
}

DialogBookingNfcTag::DialogBookingNfcTag(QJsonObject booking, QJsonArray subBookings, bool teamMode,
                                         std::function<void()> onBack, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_model(new NfcTagsModel(booking, subBookings, teamMode, this)),
      m_records(new JsonListModel(this))
{
    setObjectName(u"nfcTagsSubView"_s);
    setProperty("teamMode", teamMode);
    m_records->setKeyPath(u"id"_s);
    m_records->setRecords(nfcListRecords(*m_model));
    m_list = nfcTagList(m_records);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { m_model->select(index.row()); });
    connect(m_model, &NfcTagsModel::changed, this, &DialogBookingNfcTag::refresh);

    // The right side.
    auto* right = ui::vbox({ui::stretch()}, {.spacing = 16});
    if (teamMode) {
        m_nameField = ui::lineEdit({.objectName = u"teamNameField"_s,
                                    .placeholder = i18n(u"booking.team_name"_s),
                                    .minimumHeight = 48,
                                    .pixelSize = 18,
                                    .clearButton = true});
        auto* validate = bottomButton(u"teamNameValidate"_s, i18n(u"general.validate"_s), app_colors::primary);
        connect(validate, &QPushButton::clicked, this, &DialogBookingNfcTag::rename);
        auto* row = new QWidget;
        row->setLayout(ui::hbox({ui::Item(m_nameField, 1), validate}, {.spacing = 8}));
        row->setFixedWidth(520);
        right->addWidget(ui::label(i18n(u"booking.team_name"_s), ui::TextRole::Muted, {.alignment = Qt::AlignCenter}));
        right->addWidget(row, 0, Qt::AlignHCenter);
    } else {
        m_playerName = ui::label(QString(), ui::TextRole::Title,
                                 {.objectName = u"nfcPlayerName"_s, .alignment = Qt::AlignCenter, .pixelSize = 34});
        right->addWidget(m_playerName);
    }
    m_teamName = ui::label(QString(), ui::TextRole::Muted,
                           {.objectName = u"nfcTeamName"_s, .alignment = Qt::AlignCenter, .pixelSize = 20});
    right->addWidget(m_teamName);
    right->addSpacing(24);
    auto* broadcast = new QLabel(app_icons::glyph(icons::towerBroadcast));
    broadcast->setFont(theme::iconFont(48));
    broadcast->setAlignment(Qt::AlignCenter);
    ui::setTextColor(broadcast, app_colors::primary);
    right->addWidget(broadcast);
    right->addWidget(ui::label(i18n(u"scan.in_progress"_s), ui::TextRole::Body,
                               {.objectName = u"scanInProgress"_s, .alignment = Qt::AlignCenter, .pixelSize = 20}));
    right->addWidget(ui::label(i18n(u"scan.scan_helper"_s), ui::TextRole::Muted,
                               {.objectName = u"scanHelper"_s, .alignment = Qt::AlignCenter}));
    right->addStretch(1);
    auto* back = bottomButton(u"subViewBackButton"_s, i18n(u"planning.back_booking"_s), tw_colors::grey700);
    auto* close = bottomButton(u"subViewCloseButton"_s, i18n(u"general.close"_s), tw_colors::grey800);
    connect(back, &QPushButton::clicked, this, [onBack] {
        if (onBack)
            onBack();
    });
    connect(close, &QPushButton::clicked, this, [onClose] {
        if (onClose)
            onClose();
    });
    right->addLayout(ui::hbox({ui::stretch(), back, close}, {.spacing = 8}));

    auto* left = new QWidget;
    left->setObjectName(u"nfcListPanel"_s);
    left->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(left, {.background = tw_colors::grey800, .radius = 8});
    left->setLayout(ui::vbox({m_list}, {.margins = {0, 8, 0, 8}}));
    setLayout(ui::hbox({ui::Item(left, 1), ui::Item(right, 2)}, {.margins = {16, 16, 16, 12}, .spacing = 24}));
    showSelected();

    // Scans are heard only while the view lives.
    eventBus().subscribe<ScanNfc>(this, [this](const ScanNfc& scan) { scanned(scan.uid); });
}

void DialogBookingNfcTag::refresh()
{
    m_records->setRecords(nfcListRecords(*m_model));
    showSelected();
}

void DialogBookingNfcTag::showSelected()
{
    const NfcEntry* entry = m_model->selectedEntry();
    if (m_playerName)
        m_playerName->setText(entry ? entry->givenName + u' ' + entry->familyName : QString());
    if (m_nameField)
        m_nameField->setText(entry ? entry->name : QString());
    const QString team = entry ? entry->teamName : QString();
    m_teamName->setText(team);
    m_teamName->setVisible(!team.isEmpty());
}

void DialogBookingNfcTag::scanned(const QString& tag)
{
    runFor(
        this, m_model->scan(tag),
        [](NfcTagsModel::Outcome outcome) {
            if (outcome == NfcTagsModel::Outcome::Refused)
                alertBanner(i18n(u"general.error_occurred"_s), banner_colors::redAccent);
        },
        "nfc tag scan");
}

void DialogBookingNfcTag::rename()
{
    if (!m_nameField)
        return;
    runFor(
        this, m_model->rename(m_nameField->text()),
        [](NfcTagsModel::Outcome outcome) {
            if (outcome == NfcTagsModel::Outcome::Refused)
                alertBanner(i18n(u"general.error_occurred"_s), banner_colors::redAccent);
        },
        "team rename");
}
