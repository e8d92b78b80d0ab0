#include "ui/order_dialogs/tags_grid.h"

#include "core/colors.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {

using namespace Qt::StringLiterals;

constexpr int kSpacing = 10;
constexpr int kColorRole = JsonListModel::FirstUserRole;
constexpr int kSelectedRole = JsonListModel::FirstUserRole + 1;

class TagDelegate final : public PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
        const QColor color = QColor::fromRgba(index.data(kColorRole).toUInt());
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        if (index.data(kSelectedRole).toBool()) {
            painter.fillPath(path, color);
        } else {
            painter.setPen(QPen(color, 2));
            painter.drawPath(path);
        }
        painter.setPen(Qt::white);
        QFont font = option.font;
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap,
                         index.data(Qt::DisplayRole).toString());
    }
};

} // namespace

bool hasTag(const QJsonArray& selected, const QJsonValue& id)
{
    const QString key = jsonToText(id);
    for (const QJsonValue& entry : selected)
        if (jsonToText(entry) == key)
            return true;
    return false;
}

TagsGrid::TagsGrid(QJsonArray selected, int columns, Change onChange, QWidget* parent)
    : QListView(parent), m_selected(std::move(selected)), m_columns(std::max(1, columns)),
      m_onChange(std::move(onChange)), m_model(new JsonListModel(this)), m_delegate(new TagDelegate(this))
{
    setObjectName(u"tagsGrid"_s);
    // The selection is the grid's, not the server's: the selected role reads it at each paint.
    m_model->setRoles({
        {Qt::DisplayRole, u"name"_s},
        {kColorRole, u"color"_s, "color", QJsonValue(),
         [](const QJsonValue& color) { return QVariant::fromValue(uint(convertToColorFromRGB(jsonToText(color)))); }},
        {kSelectedRole, u"_id"_s, "selected", QJsonValue(),
         [this](const QJsonValue& id) { return QVariant(hasTag(m_selected, id)); }},
        {Qt::AccessibleTextRole, u"_id"_s, "accessibleText", QJsonValue(),
         [](const QJsonValue& id) { return QVariant(jsonToText(id)); }},
    });
    setModel(m_model);
    setItemDelegate(m_delegate);
    ui::setUpTileGrid(this);
    setSpacing(kSpacing / 2);
    setContentsMargins(kSpacing / 2, kSpacing / 2, kSpacing / 2, kSpacing / 2);
    viewport()->setAutoFillBackground(false);
    // Transparent through a look of its own rather than the "bare" role: with the role alone, taps on
    // the phone dialog land beside the tiles tileRect() reports (the customer dialog's tag test); why
    // the grid needs its own sheet for that is not found yet.
    ui::setBox(this, {.background = app_colors::transparent});
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        const QJsonValue id = PaintedRowDelegate::record(index).value(u"_id"_s);
        // Evaluated at the tap, before the owner changes the selection.
        const bool was = hasTag(m_selected, id);
        if (m_onChange)
            m_onChange(id, was);
    });
    rebuild();
}

void TagsGrid::setSelected(const QJsonArray& selected)
{
    m_selected = selected;
    rebuild();
}

void TagsGrid::rebuild()
{
    m_model->setRecords(tagsBox().get(u"list"_s).toArray());
    // The selection may have changed with the same tags.
    viewport()->update();
    ui::fitTiles(this, m_delegate, m_columns, kSpacing, 40);
}

void TagsGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    ui::fitTiles(this, m_delegate, m_columns, kSpacing, 40);
}

QRect TagsGrid::tileRect(const QJsonValue& id) const
{
    const QString key = jsonToText(id);
    for (int row = 0; row < m_model->count(); ++row)
        if (jsonToText(m_model->record(row).value(u"_id"_s)) == key)
            return visualRect(m_model->index(row, 0));
    return {};
}
