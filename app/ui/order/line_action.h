#pragma once
#include "ui/common/icons.h"
// The square icon button the line action columns are made of: 50 × 50, dark grey, rounded, one white
// glyph in the middle. A tap anywhere on the square runs its callback; it never blocks repeats.

#include <QAbstractButton>

#include <functional>

class LineAction : public QAbstractButton
{
    Q_OBJECT
public:
    LineAction(std::function<void()> onTap, char32_t icon, QWidget* parent = nullptr);

    char32_t icon() const { return m_icon; }
    QSize sizeHint() const override { return {50, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
};

// The glyphs of the line actions (the free solid font's code points).
namespace line_glyphs {
inline constexpr char32_t plus = icons::plus;
inline constexpr char32_t minus = icons::minus;
inline constexpr char32_t trash = icons::trash;
inline constexpr char32_t copy = icons::copy;
inline constexpr char32_t pen = icons::pen;
inline constexpr char32_t calendar = icons::calendar;
inline constexpr char32_t ticket = icons::ticket;
inline constexpr char32_t gear = icons::gear;
inline constexpr char32_t gift = icons::gift;
inline constexpr char32_t link = icons::link;
inline constexpr char32_t truck = icons::truck;
inline constexpr char32_t percent = icons::percent;
inline constexpr char32_t scissors = icons::scissors;
inline constexpr char32_t chevronDown = icons::chevronDown;
inline constexpr char32_t chevronUp = icons::chevronUp;
inline constexpr char32_t chevronLeft = icons::chevronLeft;
inline constexpr char32_t chevronRight = icons::chevronRight;
inline constexpr char32_t lock = icons::lock;
inline constexpr char32_t users = icons::users;
inline constexpr char32_t chair = icons::chair;
inline constexpr char32_t comment = icons::comment;
inline constexpr char32_t user = icons::user;
inline constexpr char32_t building = icons::building;
} // namespace line_glyphs
