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
#include <QLayoutItem>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace booking_blocks {

namespace {

// A text's place in its cell's column, measured and laid out exactly as a label with that text, font,
// alignment and word wrap is (a label's item in a box layout: preferred both ways, its width hint a
// wrapped text's "good" width, its minimum the longest word, its height for a width), so the box layout
// shares the room between the texts as it did between the labels.
class TextPlace final : public QLayoutItem
{
public:
    TextPlace(const CellText& text) : m_text(text), m_metrics(text.font) {}

    // The rectangle the label took: the place given, no taller than its maximum.
    QRect shown() const
    {
        return {m_geometry.topLeft(), m_geometry.size().boundedTo(QSize(QWIDGETSIZE_MAX, m_text.maximumHeight))};
    }

    QSize sizeHint() const override
    {
        if (!m_hint.isValid())
            m_hint = textSize(-1).expandedTo(minimumHint()).boundedTo(maximumSize());
        return m_hint;
    }
    QSize minimumSize() const override { return minimumHint().boundedTo(maximumSize()); }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, m_text.maximumHeight}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    bool hasHeightForWidth() const override { return m_text.wrap; }
    int heightForWidth(int width) const override
    {
        // The text never changes: its heights at the last few widths asked are kept, as a label's
        // layout item keeps them.
        for (const auto& [at, height] : m_heights)
            if (at == width)
                return height;
        const int height = std::clamp(textSize(width).height(), 0, m_text.maximumHeight);
        m_heights[m_nextHeight] = {width, height};
        m_nextHeight = (m_nextHeight + 1) % m_heights.size();
        return height;
    }
    void setGeometry(const QRect& rect) override { m_geometry = rect; }
    QRect geometry() const override { return m_geometry; }

private:
    // What a label measures for `width` (-1: its own choice), centring left out.
    QSize textSize(int width) const
    {
        const int flags =
            int(m_text.alignment & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | (m_text.wrap ? int(Qt::TextWordWrap) : 0);
        const bool tryWidth = width < 0 && m_text.wrap;
        if (tryWidth)
            width = m_metrics.averageCharWidth() * 80;
        else if (width < 0)
            width = 2000;
        QRect box = m_metrics.boundingRect(0, 0, width, 2000, flags, m_text.text);
        if (tryWidth && box.height() < 4 * m_metrics.lineSpacing() && box.width() > width / 2)
            box = m_metrics.boundingRect(0, 0, width / 2, 2000, flags, m_text.text);
        if (tryWidth && box.height() < 2 * m_metrics.lineSpacing() && box.width() > width / 4)
            box = m_metrics.boundingRect(0, 0, width / 4, 2000, flags, m_text.text);
        return box.size();
    }
    QSize minimumHint() const
    {
        if (!m_minimum.isValid()) {
            const int oneLine = textSize(QWIDGETSIZE_MAX).height();
            m_minimum = {textSize(0).width(), std::min(oneLine, textSize(-1).height())};
        }
        return m_minimum;
    }

    const CellText& m_text;
    QFontMetrics m_metrics;
    QRect m_geometry;
    static constexpr int kNoWidth = std::numeric_limits<int>::min();
    mutable QSize m_minimum;
    mutable QSize m_hint;
    mutable std::array<std::pair<int, int>, 4> m_heights{{{kNoWidth, 0}, {kNoWidth, 0}, {kNoWidth, 0}, {kNoWidth, 0}}};
    mutable size_t m_nextHeight = 0;
};

} // namespace

TextCell::TextCell(const QString& name, std::vector<CellText> texts, CellLook look, QWidget* parent)
    : QWidget(parent), m_parts(texts.size())
{
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.spacing);
    if (look.centred)
        column->addStretch();
    QStringList accessible;
    for (size_t i = 0; i < texts.size(); ++i) {
        m_parts[i].text = std::move(texts[i]);
        auto* place = new TextPlace(m_parts[i].text);
        m_parts[i].place = place;
        column->addItem(place);
        accessible << m_parts[i].text.text;
    }
    if (look.centred)
        column->addStretch();
    setAccessibleName(accessible.join(u' '));
}

QString TextCell::text(const QString& name) const
{
    for (const Part& part : m_parts)
        if (part.text.name == name)
            return part.text.text;
    return {};
}

const TextCell* TextCell::holding(const QWidget* root, const QString& name)
{
    if (const auto* cell = qobject_cast<const TextCell*>(root); cell && !cell->text(name).isNull())
        return cell;
    for (const TextCell* cell : root->findChildren<const TextCell*>())
        if (!cell->text(name).isNull())
            return cell;
    return nullptr;
}

void TextCell::paintEvent(QPaintEvent*)
{
    // Drawn as a label draws its text: in its own rectangle (and no further), with its alignment, left
    // to right.
    QPainter painter(this);
    for (const Part& part : m_parts) {
        const QRect shown = static_cast<const TextPlace*>(part.place)->shown();
        const int flags =
            int(part.text.alignment) | Qt::TextForceLeftToRight | (part.text.wrap ? int(Qt::TextWordWrap) : 0);
        painter.save();
        painter.setClipRect(shown);
        painter.setFont(part.text.font);
        painter.setPen(part.text.color);
        painter.drawText(shown, flags, part.text.text);
        painter.restore();
    }
}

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

// A list of the detail: `view` shows `model` (which it now owns), rows neither selected nor edited, no
// frame, no focus, on the page's own background.
QListView* listOf(QListView* view, const QString& name, JsonListModel* model)
{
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

QListView* listOf(const QString& name, JsonListModel* model) { return listOf(new QListView, name, model); }

// A label over a value, the session figures' cell.
QWidget* figure(const QString& name, const QString& caption, const QString& value, bool lit, QWidget* parent)
{
    return new TextCell(name,
                        {{.name = name + u"Label"_s,
                          .text = caption,
                          .font = theme::font(12),
                          .color = theme::color(app_colors::whiteOpacity75),
                          .wrap = true},
                         {.name = name + u"Value"_s,
                          .text = value,
                          .font = theme::font(18, QFont::Medium),
                          .color = theme::color(lit ? app_colors::primary : app_colors::white),
                          .wrap = true}},
                        {.centred = false, .spacing = 4}, parent);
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

// The comments, painted: a writer's square with the initials on the writer's colour, and beside it
// the header (writer and Paris time) over the message, both wrapped to the row's width, the rows 8
// apart. A block of fifty comments as labels was laid out word by word at every width its column
// passed through while it was being sized; a row here measures each of its texts once on one line
// and wraps it only at a width too narrow for that line.
constexpr int kCommentAvatar = 35;
constexpr int kCommentTextLeft = kCommentAvatar + 10;
constexpr int kCommentGap = 2;
constexpr int kCommentSpacing = 8;
static_assert(kCommentHeaderRole == JsonListModel::FirstUserRole);
constexpr int kWrapFlags = Qt::AlignLeft | Qt::TextWordWrap;

class CommentDelegate final : public PaintedRowDelegate
{
public:
    explicit CommentDelegate(QAbstractItemModel* model, QObject* parent) : PaintedRowDelegate(parent)
    {
        // The measures follow the rows: any change of the list drops them all.
        const auto forget = [this] { m_measures.clear(); };
        connect(model, &QAbstractItemModel::modelReset, this, forget);
        connect(model, &QAbstractItemModel::layoutChanged, this, forget);
        connect(model, &QAbstractItemModel::rowsInserted, this, forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
        connect(model, &QAbstractItemModel::rowsMoved, this, forget);
        connect(model, &QAbstractItemModel::dataChanged, this, forget);
    }

    // The height of the whole list at `width`: the rows and the spacing between them.
    int listHeight(const QAbstractItemModel& model, const QFont& font, int width) const
    {
        int height = 0;
        const int rows = model.rowCount();
        for (int row = 0; row < rows; ++row)
            height += rowHeight(model.index(row, 0), font, width) + (row + 1 < rows ? kCommentSpacing : 0);
        return height;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = option.widget ? option.widget->width() : option.rect.width();
        const bool last = index.row() + 1 >= index.model()->rowCount();
        return {width, rowHeight(index, option.font, width) + (last ? 0 : kCommentSpacing)};
    }

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect row = option.rect;
        const QJsonObject comment = record(index);
        const QString initials = Avatar::initials(getInString(comment, u"sender.user.name.full"));
        const QRectF square(row.left(), row.top(), kCommentAvatar, kCommentAvatar);
        const Argb color =
            initials.isEmpty() ? tw_colors::grey800 : convertToColorFromRGB(getInString(comment, u"sender.color"));
        Avatar::paintBox(painter, square, 2, theme::color(color), initials);

        const int width = row.width() - kCommentTextLeft;
        const Heights heights = measure(index, option.font, width);
        // The texts share the row's height as a column of two labels would: what the square leaves
        // over goes half to each, the header taking the smaller half.
        const int spare = std::max(0, rowContent(heights) - (heights.header + kCommentGap + heights.message));
        const int headerHeight = heights.header + spare / 2;
        const QRect header(row.left() + kCommentTextLeft, row.top(), width, headerHeight);
        const QRect message(header.left(), header.bottom() + 1 + kCommentGap, width,
                            heights.message + spare - spare / 2);
        painter.setPen(theme::color(app_colors::whiteOpacity75));
        painter.setFont(headerFont());
        painter.drawText(header, kWrapFlags | Qt::AlignVCenter, index.data(kCommentHeaderRole).toString());
        painter.setPen(Qt::white);
        painter.setFont(option.font);
        painter.drawText(message, kWrapFlags | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    }

private:
    struct Heights
    {
        int header = 0;
        int message = 0;
    };
    // One text's line: its width unwrapped and that line's height; its heights at the last few widths
    // it had to be wrapped at. A column being sized asks its rows at a handful of widths in turn, again
    // and again (243, 278, 274, 243, ...): with only the last width kept, every turn laid the text out
    // anew.
    static constexpr size_t kWrapWidthsKept = 8;
    struct Wrapped
    {
        int width = -1;
        int height = 0;
    };
    struct Line
    {
        int width = -1;
        int height = 0;
        std::array<Wrapped, kWrapWidthsKept> wrapped{};
        size_t nextWrapped = 0; // the entry the next new width replaces
    };
    struct Measure
    {
        Line header;
        Line message;
        QFont font;
    };

    static QFont headerFont() { return theme::font(12); }
    static int rowContent(Heights heights)
    {
        return std::max(kCommentAvatar, heights.header + kCommentGap + heights.message);
    }

    // The text is read (its header formats a date) and laid out only when the line has not been
    // measured yet or must wrap at a width it has not been wrapped at.
    static int heightOf(Line& line, const QFont& font, const QModelIndex& index, int role, int width)
    {
        if (line.width >= 0 && line.width <= width)
            return line.height;
        if (line.width >= 0)
            for (const Wrapped& wrapped : line.wrapped)
                if (wrapped.width == width)
                    return wrapped.height;
        const QFontMetrics metrics(font);
        const QString text = index.data(role).toString();
        if (line.width < 0) {
            const QRect one = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, 2000), kWrapFlags, text);
            line.width = one.width();
            line.height = one.height();
            if (line.width <= width)
                return line.height;
        }
        Wrapped& wrapped = line.wrapped[line.nextWrapped];
        line.nextWrapped = (line.nextWrapped + 1) % kWrapWidthsKept;
        wrapped = {width, metrics.boundingRect(QRect(0, 0, width, 2000), kWrapFlags, text).height()};
        return wrapped.height;
    }

    Heights measure(const QModelIndex& index, const QFont& font, int width) const
    {
        if (m_measures.size() != size_t(index.model()->rowCount()))
            m_measures.assign(size_t(index.model()->rowCount()), {});
        Measure& measure = m_measures[size_t(index.row())];
        if (measure.font != font)
            measure = {.font = font};
        return {heightOf(measure.header, headerFont(), index, kCommentHeaderRole, width),
                heightOf(measure.message, font, index, Qt::DisplayRole, width)};
    }

    int rowHeight(const QModelIndex& index, const QFont& font, int width) const
    {
        return rowContent(measure(index, font, width - kCommentTextLeft));
    }

    mutable std::vector<Measure> m_measures;
};

// The comments' list takes the height of its rows at its width, and no more: it does not scroll, the
// column around it does, and presses go through it to that column.
class CommentList final : public QListView
{
public:
    CommentList()
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setResizeMode(QListView::Adjust);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const auto* delegate = static_cast<const CommentDelegate*>(itemDelegate());
        return model() && delegate ? delegate->listHeight(*model(), font(), width) : 0;
    }
    QSize sizeHint() const override { return {kCommentTextLeft, heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return {kCommentTextLeft, 0}; }
};

QListView* commentList(const QJsonArray& comments)
{
    auto* model = new JsonListModel;
    model->setKeyPath(QString()); // rows follow the answer's order, with or without ids
    model->setRoles({{.role = Qt::DisplayRole, .path = u"message"_s, .fallback = QString()},
                     {.role = kCommentHeaderRole, .convert = [](const QJsonValue& comment) -> QVariant {
                          return DialogOrderCommentState::commentHeader(comment.toObject());
                      }}});
    model->setRecords(comments);
    QListView* view = listOf(new CommentList, u"commentList"_s, model);
    view->setItemDelegate(new CommentDelegate(model, view));
    return view;
}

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

QWidget* reservist(const BookingDetailData& data, ReservistShape shape, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(u"reservistBlock"_s);
    auto* column = ui::vbox({}, {.spacing = 4});
    box->setLayout(column);
    column->addWidget(title(u"customer.reservist"_s, u"reservistTitle"_s));
    column->addWidget(ui::label(getInString(data.customer, u"user.name.full"), ui::TextRole::Body,
                                {.objectName = u"reservistName"_s, .pixelSize = 16, .weight = QFont::Medium}));
    column->addWidget(
        ui::label(getInString(data.customer, u"user.email"), ui::TextRole::Muted, {.objectName = u"reservistEmail"_s}));
    const QString phone = getInString(data.customer, u"user.phone_mobile");
    if (!phone.isEmpty())
        column->addWidget(ui::label(phone, ui::TextRole::Muted, {.objectName = u"reservistPhone"_s}));

    // The chips go in once their row is in the scroll area and the area in the block.
    auto* tags = new QWidget;
    tags->setObjectName(u"reservistTags"_s);
    auto* tagRow = ui::hbox({}, {.spacing = 6});
    tags->setLayout(tagRow);
    tags->setMinimumHeight(20);
    column->addWidget(ui::scrollArea(
        tags, {.objectName = u"reservistTagsScroll"_s, .vertical = Qt::ScrollBarAlwaysOff, .bare = true}));
    for (QWidget* chip : generateRowTags(getIn(data.customer, u"tags", QJsonArray()).toArray()))
        tagRow->addWidget(chip);
    tagRow->addStretch();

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

QWidget* sessionFigures(const BookingDetailData& data, std::function<void()> onPicture, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(u"sessionFigures"_s);
    QWidget* picture = figure(u"sessionPicture"_s, i18n(u"booking.session_picture"_s), yesNo(data.hasAttachments),
                              data.hasAttachments, onPicture ? nullptr : row);
    if (onPicture)
        picture = new TapCell(picture, std::move(onPicture));
    const bool success = getIn(data.booking, u"session.success", QJsonValue()).isBool()
                         && getIn(data.booking, u"session.success", QJsonValue()).toBool();
    const bool rated = getIn(data.booking, u"session.rating_game_master", QJsonValue()).isBool()
                       && getIn(data.booking, u"session.rating_game_master", QJsonValue()).toBool();
    row->setLayout(ui::hbox(
        {ui::Item(picture, 1), ui::divider(Qt::Vertical),
         ui::Item(figure(u"sessionSuccess"_s, i18n(u"booking.session_success"_s), yesNo(success), success, row), 1),
         ui::divider(Qt::Vertical),
         ui::Item(figure(u"sessionTime"_s, i18n(u"booking.session_time"_s), data.session.text(), false, row), 1),
         ui::divider(Qt::Vertical),
         ui::Item(
             figure(u"sessionRating"_s, i18n(u"booking.session_rating"_s), rated ? u"100%"_s : u"0%"_s, false, row),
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

QWidget* alerts(const BookingDetailData& data, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(u"alertRows"_s);
    auto* column = ui::vbox({}, {.spacing = 12});
    box->setLayout(column);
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
        auto* row = new QWidget(box);
        row->setObjectName(u"alertRow"_s);
        column->addWidget(row);
        row->setLayout(ui::hbox({ui::Item(square, 0, Qt::AlignTop), ui::space(15), ui::Item(texts, 1)}));
    }
    return box;
}

QWidget* comments(const BookingDetailData& data, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(u"commentsBlock"_s);
    auto* column = ui::vbox({}, {.spacing = 8});
    box->setLayout(column);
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
    if (!data.comments.isEmpty())
        column->addWidget(commentList(data.comments));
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
