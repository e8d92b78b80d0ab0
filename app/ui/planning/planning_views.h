#pragma once
// The small views the planning, its dialogs and the departure views put on calendar events: the
// corner glyph, the row of icon squares, a game master's avatar, and the header tiles' text styles.
// What they show is decided in domain/planning; these only draw it.

#include "core/colors.h"

#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// A 15 × 15 square with corners of 3 and a right margin of 5, filled with a colour and holding one
// white glyph of the solid icon font at size 8.
class EventIconSquare : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSide = 15;
    static constexpr int kRadius = 3;
    static constexpr int kRightMargin = 5;
    static constexpr int kGlyphSize = 8;

    EventIconSquare(std::optional<char32_t> glyph, Argb fill, QWidget* parent = nullptr);

    std::optional<char32_t> glyph() const { return m_glyph; }
    QColor fill() const { return m_fill; }
    QSize sizeHint() const override { return {kSide + kRightMargin, kSide}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<char32_t> m_glyph;
    QColor m_fill;
};

// The event's corner glyph at size 18 in the light icon font, or nullptr when it has none.
QWidget* getEventIcon(const QJsonValue& event, QWidget* parent = nullptr);

// One square per distinct (icon, colour) pair of an event's "eventIcons", in the order first met.
QList<EventIconSquare*> generateEventIcons(const QJsonArray& items, QWidget* parent = nullptr);

// The member's avatar (15 × 15, square corners, the member's colour and name), or an empty text when
// no member of the config box has that id.
QWidget* buildGmAvatar(const QJsonValue& memberId, QWidget* parent = nullptr);
// The same in a box of `width` × `height` with corners of `radius` (the booking detail's 30 × 30, 2).
QWidget* buildGmAvatar(const QJsonValue& memberId, int width, int height, int radius, QWidget* parent = nullptr);

// A text style of the header tiles: font, line height and colour (none: the surrounding colour).
struct TextStyle
{
    QFont font;
    qreal lineHeight = 1.0;
    std::optional<QColor> color;
};
// "SanFrancisco" 24, weight 400, line height 1.5, colour inherited.
TextStyle headerTileTitleStyle();
// "SanFrancisco" 12, weight 300, line height 1.5, white at 75 %.
TextStyle headerTileCaptionStyle();
// Gives `label` the style's font and colour.
void applyTextStyle(QLabel* label, const TextStyle& style);
