#pragma once
// One-line cell texts drawn from a layout kept per text: QPainter::drawText(rect, flags, text) lays
// the text out anew on every call (breaking it into script runs, shaping, breaking lines), and a list
// draws the same few hundred cells again on every repaint, scroll and reload of its rows. A kept
// layout is only drawn; where it lands is worked out as drawText works it out, so the pixels are the
// same.
//
// A layout is kept by everything it depends on (the text, the font, the device's resolution), so a
// changed text or font never finds another's layout.

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

class QPainter;

class LaidOutTexts
{
public:
    // Draws `text` in the painter's font and pen as painter.drawText(rect, flags, text) does, for
    // single-line texts (no line feed), alignment flags but the right, and a painter that does not lay out
    // from right to left; anything else is handed to drawText.
    void draw(QPainter& painter, const QRect& rect, int flags, const QString& text);

    qsizetype size() const { return qsizetype(m_layouts.size()); }

private:
    struct Key
    {
        QString text;
        QFont font;
        int dpi = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key& key) const;
    };
    // The layout and what drawText reads of it: the height of its line and its width.
    struct Laid
    {
        std::unique_ptr<QTextLayout> layout;
        qreal height = 0;
        qreal width = 0;
    };
    const Laid& laid(const QFont& font, int dpi, Qt::LayoutDirection direction, const QString& text,
                     const QPaintDevice* device);

    std::unordered_map<Key, Laid, KeyHash> m_layouts;
};
