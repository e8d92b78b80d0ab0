#include "ui/booking_detail/booking_detail_blocks.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/booking_detail/booking_detail_model.h"
#include "domain/lookups.h"
#include "domain/orders/html_entities.h"
#include "ui/alerts/events_icons.h"
#include "ui/common/app_icons.h"
#include "ui/common/avatar.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"
#include "ui/common/row_tags.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/order_dialogs/dialog_order_comment_state.h"
#include "ui/planning/planning_views.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace booking_blocks {

QString participantCheckMark(const QJsonObject& entry)
{
    const QJsonValue ready = entry.value(u"is_checkin_ready"_s);
    return ready.isBool() && ready.toBool() ? app_icons::glyph(icons::signature) : QString();
}

namespace {

QString yesNo(bool yes) { return i18n(yes ? u"general.yes"_s : u"general.no"_s); }

// One participant: "<given> <family>", its contact line(s), a check mark when checked in.
class ParticipantDelegate final : public PaintedRowDelegate
{
public:
    ParticipantDelegate(const ParticipantsLook& look, QObject* parent)
        : PaintedRowDelegate(parent, {200, look.rowHeight}), m_look(look)
    {}

    // What a row writes; the view's tests read the same texts.
    static QString name(const QJsonObject& entry)
    {
        return getInString(entry, u"given_name") + u' ' + getInString(entry, u"family_name");
    }

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QJsonObject entry = record(index);
        const QRect box = option.rect.adjusted(12, 6, -12, -6);
        const QString mark = participantCheckMark(entry);
        const bool checked = !mark.isEmpty();
        const int iconRoom = checked ? m_look.checkSize + 12 : 0;
        const QRect text = box.adjusted(0, 0, -iconRoom, 0);
        painter.setPen(Qt::white);
        painter.setFont(theme::font(15, QFont::Medium));
        const int nameHeight = painter.fontMetrics().height();
        painter.drawText(QRect(text.left(), text.top(), text.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(name(entry), Qt::ElideRight, text.width()));
        QRect rest(text.left(), text.top() + nameHeight + 2, text.width(), text.height() - nameHeight - 2);
        const QString contact = participantContact(entry, m_look.contactOnTwoLines);
        if (!contact.isEmpty()) {
            painter.setFont(theme::font(12, QFont::Light));
            painter.setPen(theme::color(app_colors::whiteOpacity75));
            painter.drawText(rest, Qt::AlignLeft | Qt::AlignTop, contact);
        } else {
            QFont italic = theme::font(12, QFont::Light);
            italic.setItalic(true);
            painter.setFont(italic);
            painter.setPen(theme::color(app_colors::whiteOpacity75));
            painter.drawText(rest, Qt::AlignLeft | Qt::AlignTop, i18n(u"general.not_specified"_s));
        }
        if (checked) {
            painter.setFont(theme::iconFont(m_look.checkSize, QString::fromLatin1(theme::kLightFamily)));
            painter.setPen(m_look.checkColor);
            painter.drawText(QRect(box.right() - m_look.checkSize - 4, box.top(), m_look.checkSize + 4, box.height()),
                             Qt::AlignCenter, mark);
        }
        painter.setPen(theme::color(tw_colors::grey700));
        painter.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }

private:
    ParticipantsLook m_look;
};

QListView* listOf(const QString& name, JsonListModel* model)
{
    auto* view = new QListView;
    view->setObjectName(name);
    model->setParent(view);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    view->setFocusPolicy(Qt::NoFocus);
    ui::setRole(view, "bare");
    return view;
}

// A label over a value, the session figures' cell.
QWidget* figure(const QString& name, const QString& caption, const QString& value, bool lit)
{
    QLabel* captionLabel = ui::label(caption, ui::TextRole::Muted,
                                     {.objectName = name + u"Label"_s, .alignment = Qt::AlignCenter, .pixelSize = 12});
    QLabel* valueLabel = ui::label(
        value, ui::TextRole::Body,
        {.objectName = name + u"Value"_s, .alignment = Qt::AlignCenter, .pixelSize = 18, .weight = QFont::Medium});
    if (lit)
        ui::setTextColor(valueLabel, app_colors::primary);
    auto* cell = new QWidget;
    cell->setObjectName(name);
    cell->setLayout(ui::vbox({captionLabel, valueLabel}, {.spacing = 4}));
    return cell;
}

// A tap on the picture cell; the cell stays a plain widget for the phone.
class TapCell final : public QAbstractButton
{
public:
    TapCell(QWidget* content, std::function<void()> onTap)
    {
        setObjectName(content->objectName() + u"Button"_s);
        setCursor(Qt::PointingHandCursor);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        setLayout(ui::vbox({content}));
        connect(this, &QAbstractButton::clicked, this, [onTap] { onTap(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

QLabel* decoded(const QString& text, const QString& name)
{
    QLabel* label = ui::label(decodeHtmlEntities(text), ui::TextRole::Body, {.objectName = name});
    ui::setTextColor(label, app_colors::primary);
    return label;
}

} // namespace

QWidget* title(const QString& key, const QString& objectName)
{
    return ui::label(i18n(key), ui::TextRole::Title,
                     {.objectName = objectName, .pixelSize = 16, .weight = QFont::DemiBold});
}

QWidget* reservist(const BookingDetailData& data, ReservistShape shape)
{
    auto* box = new QWidget;
    box->setObjectName(u"reservistBlock"_s);
    auto* column = ui::vbox({title(u"customer.reservist"_s, u"reservistTitle"_s)}, {.spacing = 4});
    column->addWidget(ui::label(getInString(data.customer, u"user.name.full"), ui::TextRole::Body,
                                {.objectName = u"reservistName"_s, .pixelSize = 16, .weight = QFont::Medium}));
    column->addWidget(
        ui::label(getInString(data.customer, u"user.email"), ui::TextRole::Muted, {.objectName = u"reservistEmail"_s}));
    const QString phone = getInString(data.customer, u"user.phone_mobile");
    if (!phone.isEmpty())
        column->addWidget(ui::label(phone, ui::TextRole::Muted, {.objectName = u"reservistPhone"_s}));

    auto* tags = new QWidget;
    tags->setObjectName(u"reservistTags"_s);
    auto* tagRow = ui::hbox({}, {.spacing = 6});
    for (QWidget* chip : generateRowTags(getIn(data.customer, u"tags", QJsonArray()).toArray()))
        tagRow->addWidget(chip);
    tagRow->addStretch();
    tags->setLayout(tagRow);
    tags->setMinimumHeight(20);
    column->addWidget(ui::scrollArea(
        tags, {.objectName = u"reservistTagsScroll"_s, .vertical = Qt::ScrollBarAlwaysOff, .bare = true}));

    const CreationLine created = creationLine(data.order);
    const QString createdText = i18n(u"booking.create_on_date"_s, {{u"date"_s, created.date}});
    if (shape == ReservistShape::OneLine) {
        column->addWidget(ui::label(createdText + u", "_s + i18n(created.sourceKey), ui::TextRole::Muted,
                                    {.objectName = u"reservistCreated"_s, .pixelSize = 12}));
    } else {
        auto* left = ui::vbox(
            {ui::label(createdText, ui::TextRole::Muted, {.objectName = u"reservistCreated"_s, .pixelSize = 12}),
             ui::label(i18n(created.sourceKey), ui::TextRole::Muted,
                       {.objectName = u"reservistSource"_s, .pixelSize = 12})});
        auto* right = ui::vbox(
            {ui::label(playersText(data.booking), ui::TextRole::Body,
                       {.objectName = u"reservistPlaces"_s, .alignment = Qt::AlignRight, .pixelSize = 18}),
             ui::label(i18n(u"booking.players"_s), ui::TextRole::Muted,
                       {.objectName = u"reservistPlacesLabel"_s, .alignment = Qt::AlignRight, .pixelSize = 12})});
        column->addLayout(ui::hbox({ui::Item(left, 1), ui::Item(right, 0)}));
    }
    box->setLayout(column);
    return box;
}

QListView* participants(const QJsonArray& entries, const ParticipantsLook& look)
{
    auto* model = new JsonListModel;
    model->setKeyPath(QString()); // placeholders have no id: rows follow their places
    model->setRecords(entries);
    QListView* view = listOf(u"participantsList"_s, model);
    view->setItemDelegate(new ParticipantDelegate(look, view));
    view->setUniformItemSizes(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::touchScroll(view);
    return view;
}

QWidget* sessionFigures(const BookingDetailData& data, std::function<void()> onPicture)
{
    QWidget* picture = figure(u"sessionPicture"_s, i18n(u"booking.session_picture"_s), yesNo(data.hasAttachments),
                              data.hasAttachments);
    if (onPicture)
        picture = new TapCell(picture, std::move(onPicture));
    const bool success = getIn(data.booking, u"session.success", QJsonValue()).isBool()
                         && getIn(data.booking, u"session.success", QJsonValue()).toBool();
    const bool rated = getIn(data.booking, u"session.rating_game_master", QJsonValue()).isBool()
                       && getIn(data.booking, u"session.rating_game_master", QJsonValue()).toBool();
    auto* row = new QWidget;
    row->setObjectName(u"sessionFigures"_s);
    row->setLayout(ui::hbox(
        {ui::Item(picture, 1), ui::divider(Qt::Vertical),
         ui::Item(figure(u"sessionSuccess"_s, i18n(u"booking.session_success"_s), yesNo(success), success), 1),
         ui::divider(Qt::Vertical),
         ui::Item(figure(u"sessionTime"_s, i18n(u"booking.session_time"_s), data.session.text(), false), 1),
         ui::divider(Qt::Vertical),
         ui::Item(figure(u"sessionRating"_s, i18n(u"booking.session_rating"_s), rated ? u"100%"_s : u"0%"_s, false),
                  1)},
        {.margins = {0, 12, 0, 12}}));
    return row;
}

QList<QWidget*> gameMasterAvatars(const QJsonObject& booking)
{
    QList<QWidget*> avatars;
    for (const QJsonValue& id : getIn(booking, u"game_master", QJsonArray()).toArray()) {
        QWidget* avatar = buildGmAvatar(id, 30, 30, 2);
        if (qobject_cast<Avatar*>(avatar)) {
            avatars.append(avatar);
            continue;
        }
        // Not a member: nothing, and the next avatar follows directly.
        delete avatar;
    }
    return avatars;
}

QListView* attributes(const QJsonArray& bookingAttributes, int rowHeight)
{
    auto* model = new JsonListModel;
    model->setKeyPath(u"attribute"_s);
    model->setRoles({{.role = Qt::DisplayRole,
                      .convert = [](const QJsonValue& entry) -> QVariant {
                          const QJsonValue attribute = getIn(entry, u"attribute", QJsonValue());
                          return getAttributeName(attribute) + u'\n'
                                 + getAttributeValue(attribute, getIn(entry, u"value", QJsonValue())).toUpper();
                      }},
                     {.role = Qt::SizeHintRole,
                      .convert = [rowHeight](const QJsonValue&) -> QVariant { return QSize(100, rowHeight); }}});
    model->setRecords(bookingAttributes);
    return listOf(u"attributesList"_s, model);
}

QWidget* alerts(const BookingDetailData& data)
{
    auto* box = new QWidget;
    box->setObjectName(u"alertRows"_s);
    auto* column = ui::vbox({}, {.spacing = 12});
    for (const AlertRow& alert :
         buildProductAlerts(data.attributes, getIn(data.order, u"lines", QJsonArray()).toArray())) {
        auto* square = new QLabel;
        square->setObjectName(u"alertSquare"_s);
        square->setFixedSize(40, 40);
        square->setAlignment(Qt::AlignCenter);
        square->setFont(theme::iconFont(20));
        if (const std::optional<char32_t> glyph = alertGlyph(alert.key))
            square->setText(app_icons::glyph(*glyph));
        ui::setBox(square, {.background = alertColor(alert.key), .radius = 2, .text = app_colors::white});
        QLabel* label = ui::label(alert.label, ui::TextRole::Body, {.objectName = u"alertLabel"_s});
        QFont italic = label->font();
        italic.setItalic(true);
        label->setFont(italic);
        auto* texts = ui::vbox({label}, {.spacing = 2});
        if (alert.priceName) {
            QLabel* price = ui::label(*alert.priceName, ui::TextRole::Muted, {.objectName = u"alertPriceName"_s});
            price->setFont(italic);
            texts->addWidget(price);
        }
        texts->addWidget(ui::label(alert.quantity, ui::TextRole::Body, {.objectName = u"alertQuantity"_s}));
        auto* row = new QWidget;
        row->setObjectName(u"alertRow"_s);
        row->setLayout(ui::hbox({ui::Item(square, 0, Qt::AlignTop), ui::space(15), ui::Item(texts, 1)}));
        column->addWidget(row);
    }
    box->setLayout(column);
    return box;
}

QWidget* comments(const BookingDetailData& data)
{
    auto* box = new QWidget;
    box->setObjectName(u"commentsBlock"_s);
    auto* column = ui::vbox({}, {.spacing = 8});
    const QString bookingNote = getInString(data.booking, u"observations");
    if (!bookingNote.isEmpty()) {
        column->addWidget(title(u"general.comments"_s, u"bookingObservationsTitle"_s));
        column->addWidget(decoded(bookingNote, u"bookingObservations"_s));
    }
    const QString publicNote = getInString(data.order, u"public_observations");
    if (!publicNote.isEmpty()) {
        column->addWidget(title(u"order.fields.public_observations"_s, u"publicObservationsTitle"_s));
        column->addWidget(decoded(publicNote, u"publicObservations"_s));
    }
    const QString orderNote = getInString(data.order, u"observations");
    if (!orderNote.isEmpty()) {
        column->addWidget(title(u"order.fields.observations"_s, u"orderObservationsTitle"_s));
        column->addWidget(decoded(orderNote, u"orderObservations"_s));
    }
    for (const QJsonValue& value : data.comments) {
        const QJsonObject comment = value.toObject();
        auto* avatar = new Avatar(getInString(comment, u"sender.user.name.full"),
                                  {convertToColorFromRGB(getInString(comment, u"sender.color"))},
                                  AvatarShape::rectangle(35, 35, 2));
        QLabel* header = ui::label(DialogOrderCommentState::commentHeader(comment), ui::TextRole::Muted,
                                   {.objectName = u"commentHeader"_s, .pixelSize = 12});
        QLabel* message =
            ui::label(getInString(comment, u"message"), ui::TextRole::Body, {.objectName = u"commentMessage"_s});
        auto* row = new QWidget;
        row->setObjectName(u"commentRow"_s);
        row->setLayout(
            ui::hbox({ui::Item(avatar, 0, Qt::AlignTop), ui::Item(ui::vbox({header, message}, {.spacing = 2}), 1)},
                     {.spacing = 10}));
        column->addWidget(row);
    }
    box->setLayout(column);
    return box;
}

QWidget* loadFailure(std::function<void()> retry)
{
    auto* failure = new QWidget;
    failure->setObjectName(u"detailFailure"_s);
    auto* button = new QPushButton(i18n(u"general.retry"_s));
    button->setObjectName(u"detailRetryButton"_s);
    ui::setRole(button, "accent");
    QObject::connect(button, &QPushButton::clicked, failure, [retry = std::move(retry)] { retry(); });
    failure->setLayout(
        ui::vbox({ui::stretch(),
                  ui::label(i18n(u"booking.load_failed"_s), ui::TextRole::Body,
                            {.objectName = u"detailFailureText"_s, .alignment = Qt::AlignCenter, .pixelSize = 18}),
                  ui::Item(button, 0, Qt::AlignHCenter), ui::stretch()},
                 {.spacing = 16}));
    return failure;
}

} // namespace booking_blocks
