#include "ui/catalogue/grid_card.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kRadius = 5;
constexpr int kMinTitleSize = 6;
constexpr int kMaxTitleSize = 16;
constexpr Argb kBadgeFill = 0x33000000;

struct TextHash
{
    size_t operator()(const QString& text) const noexcept
    {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
    }
};

QString sizedKey(const QString& text, QSize size)
{
    return text + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height());
}

// Pictures scaled to cover a tile, once per path and size. A file that cannot be loaded is remembered
// as such (a null pixmap) and never tried again for that size.
const QPixmap& coverPixmap(const QString& path, QSize size)
{
    static std::unordered_map<QString, QPixmap, TextHash> cache;
    const QString key = sizedKey(path, size);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    if (cache.size() > 4000)
        cache.clear();
    QPixmap source(path);
    QPixmap scaled;
    if (!source.isNull() && !size.isEmpty()) {
        const QPixmap covering = source.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        scaled = covering.copy((covering.width() - size.width()) / 2, (covering.height() - size.height()) / 2,
                               size.width(), size.height());
    }
    return cache.emplace(key, scaled).first->second;
}

// The largest size (from 16 down to 6) at which the title fits the box in at most two lines.
int fittedTitleSize(const QString& title, QSize box)
{
    static std::unordered_map<QString, int, TextHash> cache;
    const QString key = sizedKey(title, box);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    if (cache.size() > 20000)
        cache.clear();
    int size = kMaxTitleSize;
    for (; size > kMinTitleSize; --size) {
        QFont font = theme::font(size, QFont::Light);
        const QFontMetricsF metrics(font);
        const QRectF bound =
            metrics.boundingRect(QRectF(0, 0, box.width(), 10000), Qt::AlignCenter | Qt::TextWordWrap, title);
        const qreal twoLines = metrics.lineSpacing() * 2 + 1;
        if (bound.width() <= box.width() && bound.height() <= std::min<qreal>(twoLines, box.height()))
            break;
    }
    cache.emplace(key, size);
    return size;
}

QColor textColorOf(const GridCardSpec& card) { return theme::color(card.textColor.value_or(0xFFFFFFFF)); }

void drawBadge(QPainter& painter, const QRectF& tile, const QString& text, bool left, const QColor& fill,
               const QColor& color, bool bold)
{
    QFont font = theme::font(10, bold ? QFont::Bold : QFont::Normal);
    const QFontMetricsF metrics(font);
    const qreal width = std::min(tile.width(), metrics.horizontalAdvance(text) + 10);
    const qreal height = metrics.height() + 4;
    const QRectF box(left ? tile.left() : tile.right() - width, tile.top(), width, height);
    QPainterPath path;
    // Rounded on the inner bottom corner only (and on the tile's own corner, which the tile clips).
    path.addRoundedRect(box, kRadius, kRadius);
    const QRectF square = left ? QRectF(box.left(), box.top(), width - kRadius, height)
                               : QRectF(box.left() + kRadius, box.top(), width - kRadius, height);
    path.addRect(square);
    path.addRect(QRectF(box.left(), box.top(), width, height - kRadius));
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path.simplified(), fill);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

bool displayProductNameSetting() { return configBox().get(u"posDisplayProductName"_s).toBool(false); }

bool stockNeedsConfirmation(const GridCardSpec& card)
{
    if (!card.showStock)
        return false;
    bool ok = false;
    const double stock = card.stock.trimmed().toDouble(&ok);
    return !ok || stock <= 0;
}

void paintGridCard(QPainter& painter, const QRectF& rect, const GridCardSpec& card, bool displayName)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, kRadius, kRadius);
    const bool pictured = !card.imagePath.isEmpty();
    const QPixmap* picture = nullptr;
    if (pictured) {
        const QPixmap& pixmap = coverPixmap(card.imagePath, rect.size().toSize());
        if (!pixmap.isNull())
            picture = &pixmap;
    }
    painter.setClipPath(shape);
    if (picture) {
        painter.setOpacity(card.imageOpacity);
        painter.drawPixmap(rect.topLeft(), *picture);
        painter.setOpacity(1);
    } else if (!pictured && card.backgroundColor) {
        painter.fillPath(shape, theme::color(*card.backgroundColor));
    }

    const QColor textColor = textColorOf(card);
    if (!card.title) {
        if (!card.icon.isEmpty()) {
            painter.setFont(theme::iconFont(card.iconSize, QString::fromLatin1(theme::kLightFamily)));
            painter.setPen(Qt::white);
            painter.drawText(rect, Qt::AlignCenter, card.icon);
        }
    } else if (!pictured && !card.title->isEmpty()) {
        const QRectF box = rect.adjusted(6, 4, -6, -4);
        const int size = fittedTitleSize(*card.title, box.size().toSize());
        painter.setFont(theme::font(size, QFont::Light));
        painter.setPen(textColor);
        const QFontMetricsF metrics(painter.font());
        const QString text = metrics.elidedText(*card.title, Qt::ElideRight, box.width() * 2);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
    }

    const QColor badgeFill =
        pictured ? theme::color(card.backgroundColor.value_or(app_colors::primary)) : theme::color(kBadgeFill);
    if (pictured && displayName) {
        QFont font = theme::font(12, QFont::Bold);
        const qreal height = QFontMetricsF(font).height() + 6;
        const QRectF band(rect.left(), rect.bottom() - height, rect.width(), height);
        painter.fillRect(band, theme::color(card.backgroundColor.value_or(app_colors::primary)));
        painter.setFont(font);
        painter.setPen(textColor);
        const QString name = QFontMetricsF(font).elidedText(card.name, Qt::ElideRight, band.width() - 8);
        painter.drawText(band, Qt::AlignCenter, name);
    }
    if (card.showStock)
        drawBadge(painter, rect, i18n(u"product.stock_count"_s, {{u"count"_s, card.stock}}), true, badgeFill,
                  theme::color(0xFFE5E7EB), false);
    if (card.showPrice)
        drawBadge(painter, rect, card.price, false, badgeFill, textColor, true);
    painter.setClipping(false);
    if (card.borderColor) {
        painter.setPen(QPen(theme::color(*card.borderColor), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
    painter.restore();
}

QCoro::Task<bool> confirmTap(GridCardSpec card)
{
    if (!stockNeedsConfirmation(card))
        co_return true;
    QLabel* message =
        ui::label(i18n(u"product.insufficient_stock"_s), ui::TextRole::Body,
                  {.objectName = u"insufficientStockMessage"_s, .alignment = Qt::AlignCenter, .pixelSize = 24});
    auto* dialog = new SuperDialog({.width = 460,
                                    .title = SuperDialog::titleLabel(i18n(u"general.warning"_s)),
                                    .content = message,
                                    .validateLabel = i18n(u"general.add_anyway"_s)},
                                   hostWindow());
    dialog->setObjectName(u"dialogInsufficientStock"_s);
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}

GridCard::GridCard(GridCardSpec card, QWidget* parent) : TileButton(parent), m_card(std::move(card))
{
    connect(this, &QAbstractButton::clicked, this, &GridCard::tapped);
}

void GridCard::setCard(GridCardSpec card)
{
    m_card = std::move(card);
    update();
}

void GridCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGridCard(painter, QRectF(rect()), m_card, displayProductNameSetting());
    paintFocusMark(painter, kRadius);
}

void GridCard::tapped()
{
    if (!m_onTap)
        return;
    if (!stockNeedsConfirmation(m_card)) {
        m_onTap();
        return;
    }
    runFor(
        this, confirmTap(m_card),
        [this](bool goOn) {
            if (goOn && m_onTap)
                m_onTap();
        },
        "stock confirmation");
}
