#pragma once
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
inline constexpr char32_t plus = 0xF067;
inline constexpr char32_t minus = 0xF068;
inline constexpr char32_t trash = 0xF1F8;
inline constexpr char32_t copy = 0xF0C5;
inline constexpr char32_t pen = 0xF304;
inline constexpr char32_t calendar = 0xF133;
inline constexpr char32_t ticket = 0xF145;
inline constexpr char32_t gear = 0xF013;
inline constexpr char32_t gift = 0xF06B;
inline constexpr char32_t link = 0xF0C1;
inline constexpr char32_t truck = 0xF0D1;
inline constexpr char32_t percent = 0xF295;
inline constexpr char32_t scissors = 0xF0C4;
inline constexpr char32_t chevronDown = 0xF078;
inline constexpr char32_t chevronUp = 0xF077;
inline constexpr char32_t chevronLeft = 0xF053;
inline constexpr char32_t chevronRight = 0xF054;
inline constexpr char32_t lock = 0xF023;
inline constexpr char32_t users = 0xF0C0;
inline constexpr char32_t chair = 0xF6C0;
inline constexpr char32_t comment = 0xF075;
inline constexpr char32_t user = 0xF007;
inline constexpr char32_t building = 0xF1AD;
} // namespace line_glyphs
