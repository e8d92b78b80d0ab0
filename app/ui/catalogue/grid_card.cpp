#include "ui/catalogue/grid_card.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/settings.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QFontMetricsF>
#include <QLabel>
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

std::optional<char32_t> tileGlyph(TileIcon icon)
{
    switch (icon) {
    case TileIcon::Back:
        return icons::chevronLeft;
    case TileIcon::Search:
        return icons::magnifyingGlass;
    case TileIcon::None:
        break;
    }
    return std::nullopt;
}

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
        const QPixmap cropped = covering.copy((covering.width() - size.width()) / 2,
                                              (covering.height() - size.height()) / 2, size.width(), size.height());
        // Rounded once here, so that painting a tile needs no clip.
        scaled = QPixmap(size);
        scaled.fill(Qt::transparent);
        QPainter rounded(&scaled);
        rounded.setRenderHint(QPainter::Antialiasing);
        rounded.setPen(Qt::NoPen);
        rounded.setBrush(cropped);
        rounded.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), kRadius, kRadius);
    }
    return cache.emplace(key, scaled).first->second;
}

// Fonts are made once per size and weight: the grid paints dozens of tiles per frame.
const QFont& cachedFont(int size, QFont::Weight weight)
{
    static std::unordered_map<int, QFont> fonts;
    const int key = size * 1000 + int(weight);
    auto it = fonts.find(key);
    if (it == fonts.end())
        it = fonts.emplace(key, theme::font(size, weight)).first;
    return it->second;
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
        const QFontMetricsF metrics(cachedFont(size, QFont::Light));
        const QRectF bound =
            metrics.boundingRect(QRectF(0, 0, box.width(), 10000), Qt::AlignCenter | Qt::TextWordWrap, title);
        const qreal twoLines = metrics.lineSpacing() * 2 + 1;
        if (bound.width() <= box.width() && bound.height() <= std::min<qreal>(twoLines, box.height()))
            break;
    }
    cache.emplace(key, size);
    return size;
}

QColor textColorOf(const GridCardSpec& card) { return theme::color(card.textColor.value_or(app_colors::white)); }

// A badge in a top corner of the tile: that corner follows the tile's rounding, the inner bottom
// corner is rounded too.
void drawBadge(QPainter& painter, const QRectF& tile, const QString& text, bool left, const QColor& fill,
               const QColor& color, bool bold)
{
    const QFont& font = cachedFont(10, bold ? QFont::Bold : QFont::Normal);
    const QFontMetricsF metrics(font);
    const qreal width = std::min(tile.width(), metrics.horizontalAdvance(text) + 10);
    const qreal height = metrics.height() + 4;
    const QRectF box(left ? tile.left() : tile.right() - width, tile.top(), width, height);
    const qreal d = 2 * kRadius;
    QPainterPath path;
    if (left) {
        path.moveTo(box.left(), box.bottom());
        path.arcTo(QRectF(box.left(), box.top(), d, d), 180, -90);
        path.lineTo(box.right(), box.top());
        path.arcTo(QRectF(box.right() - d, box.bottom() - d, d, d), 0, -90);
    } else {
        path.moveTo(box.left(), box.top());
        path.arcTo(QRectF(box.right() - d, box.top(), d, d), 90, -90);
        path.lineTo(box.right(), box.bottom());
        path.arcTo(QRectF(box.left(), box.bottom() - d, d, d), 270, -90);
    }
    path.closeSubpath();
    painter.fillPath(path, fill);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

bool displayProductNameSetting() { return settings::displayProductName(); }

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
    const bool pictured = !card.imagePath.isEmpty();
    if (pictured) {
        const QPixmap& picture = coverPixmap(card.imagePath, rect.size().toSize());
        if (!picture.isNull()) {
            painter.setOpacity(card.imageOpacity);
            painter.drawPixmap(rect.topLeft(), picture);
            painter.setOpacity(1);
        }
    } else if (card.backgroundColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(*card.backgroundColor));
        painter.drawRoundedRect(rect, kRadius, kRadius);
    }

    const QColor textColor = textColorOf(card);
    if (!card.title) {
        if (const std::optional<char32_t> glyph = tileGlyph(card.icon)) {
            painter.setFont(theme::iconFont(card.iconSize, QString::fromLatin1(theme::kLightFamily)));
            painter.setPen(Qt::white);
            painter.drawText(rect, Qt::AlignCenter, app_icons::glyph(*glyph));
        }
    } else if (!pictured && !card.title->isEmpty()) {
        const QRectF box = rect.adjusted(6, 4, -6, -4);
        const int size = fittedTitleSize(*card.title, box.size().toSize());
        painter.setFont(cachedFont(size, QFont::Light));
        painter.setPen(textColor);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, *card.title);
    }

    const QColor badgeFill = pictured ? theme::color(card.backgroundColor.value_or(app_colors::primary))
                                      : theme::color(catalogue_colors::badgeFill);
    if (pictured && displayName) {
        const QFont& font = cachedFont(12, QFont::Bold);
        const qreal height = QFontMetricsF(font).height() + 6;
        const QRectF band(rect.left(), rect.bottom() - height, rect.width(), height);
        const qreal d = 2 * kRadius;
        QPainterPath path;
        path.moveTo(band.topLeft());
        path.lineTo(band.topRight());
        path.arcTo(QRectF(band.right() - d, band.bottom() - d, d, d), 0, -90);
        path.arcTo(QRectF(band.left(), band.bottom() - d, d, d), 270, -90);
        path.closeSubpath();
        painter.fillPath(path, theme::color(card.backgroundColor.value_or(app_colors::primary)));
        painter.setFont(font);
        painter.setPen(textColor);
        const QString name = QFontMetricsF(font).elidedText(card.name, Qt::ElideRight, band.width() - 8);
        painter.drawText(band, Qt::AlignCenter, name);
    }
    if (card.showStock)
        drawBadge(painter, rect, i18n(u"product.stock_count"_s, {{u"count"_s, card.stock}}), true, badgeFill,
                  theme::color(tw_colors::grey200), false);
    if (card.showPrice)
        drawBadge(painter, rect, card.price, false, badgeFill, textColor, true);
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
