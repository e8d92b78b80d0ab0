#include "ui/order_dialogs/tags_grid.h"

#include "core/colors.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

using namespace Qt::StringLiterals;

constexpr int kSpacing = 10;
constexpr double kGolden = 1.618;
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kColorRole = Qt::UserRole + 2;
constexpr int kSelectedRole = Qt::UserRole + 3;

class TagDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
        const QColor color = QColor::fromRgba(index.data(kColorRole).toUInt());
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        if (index.data(kSelectedRole).toBool()) {
            painter->fillPath(path, color);
        } else {
            painter->setPen(QPen(color, 2));
            painter->drawPath(path);
        }
        painter->setPen(Qt::white);
        QFont font = option.font;
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->drawText(box.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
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
      m_onChange(std::move(onChange)), m_model(new QStandardItemModel(this))
{
    setObjectName(u"tagsGrid"_s);
    setModel(m_model);
    setItemDelegate(new TagDelegate(this));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(kSpacing / 2);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContentsMargins(kSpacing / 2, kSpacing / 2, kSpacing / 2, kSpacing / 2);
    viewport()->setAutoFillBackground(false);
    // Transparent through a look of its own rather than the "bare" role: with the role alone, taps on
    // the phone dialog land beside the tiles tileRect() reports (the customer dialog's tag test); why
    // the grid needs its own sheet for that is not found yet.
    ui::setBox(this, {.background = 0x00000000});
    ui::touchScroll(this);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        const QJsonValue id = QJsonValue::fromVariant(index.data(kIdRole));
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
    const QJsonArray catalogue = tagsBox().get(u"list"_s).toArray();
    m_model->clear();
    for (const QJsonValue& tag : catalogue) {
        auto* item = new QStandardItem(jsonToText(tag[u"name"_s]));
        const QJsonValue id = tag[u"_id"_s];
        item->setData(id.toVariant(), kIdRole);
        item->setData(QVariant::fromValue(uint(convertToColorFromRGB(jsonToText(tag[u"color"_s])))), kColorRole);
        item->setData(hasTag(m_selected, id), kSelectedRole);
        item->setData(jsonToText(id), Qt::AccessibleTextRole);
        m_model->appendRow(item);
    }
    updateTileSize();
}

void TagsGrid::updateTileSize()
{
    const int width = viewport()->width() - kSpacing;
    const int tileWidth = std::max(40, (width - kSpacing * m_columns) / m_columns);
    const int tileHeight = int(tileWidth / kGolden);
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row)->setSizeHint(QSize(tileWidth, tileHeight));
    setGridSize(QSize(tileWidth + kSpacing, tileHeight + kSpacing));
}

void TagsGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    updateTileSize();
}

QRect TagsGrid::tileRect(const QJsonValue& id) const
{
    const QString key = jsonToText(id);
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (jsonToText(QJsonValue::fromVariant(m_model->item(row)->data(kIdRole))) == key)
            return visualRect(m_model->index(row, 0));
    return {};
}
