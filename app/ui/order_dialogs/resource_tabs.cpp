#include "ui/order_dialogs/resource_tabs.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/painted_rows.h"
#include "ui/common/theme.h"
#include "ui/nav/nav_icon_button.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QTabWidget>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

constexpr int kSpacing = 10;
constexpr int kIdRole = JsonListModel::FirstUserRole;
constexpr int kSeatsRole = JsonListModel::FirstUserRole + 1;
constexpr int kMarkedRole = JsonListModel::FirstUserRole + 2;
constexpr int kTableRole = JsonListModel::FirstUserRole + 3;

class ResourceDelegate final : public PaintedRowDelegate
{
public:
    ResourceDelegate(bool largeText, QObject* parent) : PaintedRowDelegate(parent), m_large(largeText) {}

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        const bool marked = index.data(kMarkedRole).toBool();
        painter.fillPath(path, theme::color(marked ? app_colors::primary : tw_colors::grey700));
        painter.setPen(Qt::white);
        QFont font = option.font;
        font.setPixelSize(m_large ? 18 : 14);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        const QString name = index.data(Qt::DisplayRole).toString();
        if (!index.data(kTableRole).toBool()) {
            painter.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, name);
        } else {
            const QRectF top = QRectF(box.left() + 6, box.top() + 4, box.width() - 12, box.height() / 2 - 6);
            painter.drawText(top, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, name);
            painter.setPen(QPen(theme::color(tw_colors::grey400), 1));
            const qreal y = box.center().y();
            painter.drawLine(QPointF(box.left() + 12, y), QPointF(box.right() - 12, y));
            painter.setPen(Qt::white);
            QFont glyphs(QString::fromLatin1(theme::kSolidFamily));
            glyphs.setPixelSize(font.pixelSize());
            const QString seats = index.data(kSeatsRole).toString() + u' ';
            const QRectF bottom = QRectF(box.left(), y + 4, box.width(), box.height() / 2 - 8);
            const QFontMetricsF textMetrics(font);
            const QFontMetricsF glyphMetrics(glyphs);
            const QString glyph = app_icons::glyph(icons::table);
            const qreal width = textMetrics.horizontalAdvance(seats) + glyphMetrics.horizontalAdvance(glyph);
            const qreal x = bottom.center().x() - width / 2;
            painter.drawText(QRectF(x, bottom.top(), width, bottom.height()), Qt::AlignLeft | Qt::AlignVCenter, seats);
            painter.setFont(glyphs);
            painter.drawText(QRectF(x + textMetrics.horizontalAdvance(seats), bottom.top(),
                                    glyphMetrics.horizontalAdvance(glyph) + 2, bottom.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, glyph);
        }
    }

private:
    bool m_large;
};

struct TypeInfo
{
    const char16_t* type;
    const char16_t* labelKey;
    const char16_t* icon; // the icon font's name of the icon beside the tab's label
};
constexpr TypeInfo kTypes[] = {
    {u"pager", u"resource.type.pager", u"pager"},
    {u"physical-space", u"resource.type.physical_space", u"doorOpen"},
    {u"table", u"resource.type.table", u"table"},
};
constexpr int kTabIconSize = 18;

} // namespace

QList<ResourceGroup> groupResources(const QJsonValue& resources)
{
    QList<ResourceGroup> groups;
    if (!resources.isArray())
        return groups;
    for (const TypeInfo& info : kTypes) {
        const QString type = QString::fromUtf16(info.type);
        ResourceGroup group{type, {}};
        for (const QJsonValue& resource : resources.toArray())
            if (getIn(resource, u"type", QJsonValue()) == QJsonValue(type))
                group.resources.append(resource);
        if (!group.resources.isEmpty())
            groups.append(group);
    }
    return groups;
}

ResourceGrid::ResourceGrid(const QString& type, const QJsonArray& resources, int columns, bool largeText,
                           QWidget* parent)
    : QListView(parent), m_columns(std::max(1, columns)), m_model(new JsonListModel(this)),
      m_delegate(new ResourceDelegate(largeText, this))
{
    setObjectName(u"resourceGrid_"_s + type);
    const bool table = type == u"table";
    const auto text = [](const char16_t* path) {
        return [path](const QJsonValue& resource) { return QVariant(getInString(resource, path)); };
    };
    m_model->setRoles({
        {Qt::DisplayRole, QString(), {}, QJsonValue(), text(u"name")},
        {kIdRole, QString(), "id", QJsonValue(), text(u"_id")},
        {kSeatsRole, QString(), "seats", QJsonValue(),
         [](const QJsonValue& resource) {
             const QJsonValue seats = getIn(resource, u"maximum_seats", QJsonValue());
             return QVariant(seats.isNull() || seats.isUndefined() ? u"0"_s : jsonToText(seats));
         }},
        {kTableRole, QString(), "table", QJsonValue(), [table](const QJsonValue&) { return QVariant(table); }},
        // Marks are the dialog's, not the server's: the role reads them at each paint.
        {kMarkedRole, QString(), "marked", QJsonValue(),
         [this](const QJsonValue& resource) { return QVariant(m_marked.contains(getInString(resource, u"_id"))); }},
    });
    m_model->setRecords(resources);
    setModel(m_model);
    setItemDelegate(m_delegate);
    ui::setUpTileGrid(this);
    ui::setRole(this, "bare");
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT tapped(index.data(kIdRole).toString()); });
    ui::fitTiles(this, m_delegate, m_columns, kSpacing, 60);
}

void ResourceGrid::setMarked(const QSet<QString>& ids)
{
    if (ids == m_marked)
        return;
    m_marked = ids;
    viewport()->update();
}

QRect ResourceGrid::tileRect(const QString& id) const
{
    for (int row = 0; row < m_model->count(); ++row)
        if (getInString(m_model->record(row), u"_id") == id)
            return visualRect(m_model->index(row, 0));
    return {};
}

void ResourceGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    ui::fitTiles(this, m_delegate, m_columns, kSpacing, 60);
}

QTabWidget* makeResourceTabs(const QList<ResourceGroup>& groups, int columns, bool largeText,
                             const std::function<void(ResourceGrid*)>& onGrid)
{
    auto* tabs = new QTabWidget;
    tabs->setObjectName(u"resourceTabs"_s);
    tabs->setDocumentMode(true);
    tabs->setIconSize(QSize(kTabIconSize, kTabIconSize));
    ui::setRole(tabs, "bare");
    for (const ResourceGroup& group : groups) {
        auto* grid = new ResourceGrid(group.type, group.resources, columns, largeText);
        onGrid(grid);
        QString label;
        QIcon icon;
        for (const TypeInfo& info : kTypes)
            if (group.type == QString::fromUtf16(info.type)) {
                label = i18n(QString::fromUtf16(info.labelKey));
                if (const std::optional<char32_t> glyph = app_icons::solid(info.icon))
                    icon = navGlyphIcon(*glyph, app_colors::white, kTabIconSize);
            }
        tabs->addTab(grid, icon, label);
    }
    return tabs;
}
