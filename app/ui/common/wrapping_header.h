#pragma once
// The column titles of the app's tables: each title takes its column's width, wrapped between words
// on up to two lines and shrunk when a word is still too wide, so that a long French title ("Reste à
// payer", "Commande") never runs over its neighbour on a phone; the sorted column carries a small
// arrow. The table's style sheet still gives the header's background.

#include <QHeaderView>

class WrappingHeader : public QHeaderView
{
    Q_OBJECT
public:
    // `pixelSize`: the titles' size when they fit; `padding`: the room left around a title.
    explicit WrappingHeader(int pixelSize, int padding, QWidget* parent = nullptr);

    // Where a title is written in a section of that rectangle, and the font it is written in.
    QRect titleRect(const QRect& section, int logicalIndex) const;
    QFont titleFont(const QRect& section, int logicalIndex) const;
    QString title(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int m_pixelSize;
    int m_padding;
};
