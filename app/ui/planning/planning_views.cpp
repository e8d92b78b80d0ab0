#include "ui/planning/planning_views.h"

#include "domain/planning/planning.h"
#include "ui/common/app_icons.h"
#include "ui/common/avatar.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

EventIconSquare::EventIconSquare(std::optional<char32_t> glyph, Argb fill, QWidget* parent)
    : QWidget(parent), m_glyph(glyph), m_fill(theme::color(fill))
{
    setObjectName(QStringLiteral("eventIconSquare"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EventIconSquare::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, kSide, kSide);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(path, m_fill);
    if (!m_glyph)
        return; // an unknown icon name draws an empty square
    painter.setFont(theme::iconFont(kGlyphSize));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, app_icons::glyph(*m_glyph));
}

QWidget* getEventIcon(const QJsonValue& event, QWidget* parent)
{
    const std::optional<EventIconStyle> style = eventIconStyle(event);
    if (!style)
        return nullptr;
    const char32_t glyph = style->glyph == EventGlyph::Ban ? icons::ban : icons::storeSlash;
    auto* icon =
        new IconFontAwesome(glyph, style->color, QString::fromLatin1(theme::kLightFamily), style->size, parent);
    icon->setObjectName(QStringLiteral("eventIcon"));
    return icon;
}

QList<EventIconSquare*> generateEventIcons(const QJsonArray& items, QWidget* parent)
{
    QList<EventIconSquare*> squares;
    for (const EventIconItem& item : eventIconItems(items))
        squares.append(new EventIconSquare(app_icons::getIconSolid(item.icon), eventIconColor(item), parent));
    return squares;
}

QWidget* buildGmAvatar(const QJsonValue& memberId, QWidget* parent)
{
    return buildGmAvatar(memberId, 15, 15, 0, parent);
}

QWidget* buildGmAvatar(const QJsonValue& memberId, int width, int height, int radius, QWidget* parent)
{
    const std::optional<QJsonObject> member = findMember(memberId);
    if (!member) {
        auto* empty = ui::label(QString(), ui::TextRole::Body, {.objectName = QStringLiteral("gmAvatarEmpty")});
        empty->setParent(parent);
        return empty;
    }
    const QList<Argb> colors{convertToColorFromRGB(member->value(u"color").toString())};
    auto* avatar =
        new Avatar(memberDisplayName(*member), colors, AvatarShape::rectangle(width, height, radius), {}, parent);
    avatar->setObjectName(QStringLiteral("gmAvatar"));
    return avatar;
}

namespace {

TextStyle headerStyle(int pixelSize, QFont::Weight weight, std::optional<QColor> color)
{
    QFont font(QStringLiteral("SanFrancisco"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return {font, 1.5, color};
}

} // namespace

TextStyle headerTileTitleStyle() { return headerStyle(24, QFont::Normal, std::nullopt); }

TextStyle headerTileCaptionStyle() { return headerStyle(12, QFont::Light, theme::color(app_colors::whiteOpacity75)); }

void applyTextStyle(QLabel* label, const TextStyle& style)
{
    label->setFont(style.font);
    if (style.color)
        ui::setTextColor(label, style.color->rgba());
}
