#pragma once
// The tile of the product choosers and quantity selectors: a rounded box, primary when chosen and dark
// grey otherwise, with a centred text (outside text, drawn as plain text), an optional second line and
// an optional small badge in its top right corner. Tiles keep the golden ratio (or the ratio given)
// between width and height.

#include "ui/common/tile_button.h"

#include <QFont>
#include <QRectF>
#include <QString>

class ChoiceTile : public TileButton
{
    Q_OBJECT
public:
    explicit ChoiceTile(QString text, QWidget* parent = nullptr);

    void setLabel(const QString& text);
    void setSubText(const QString& text);
    void setBadge(const QString& text);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    // Width over height; 1.618 by default.
    void setRatio(qreal ratio);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines) { m_maxLines = lines; }

    QString text() const { return m_text; }
    QString subText() const { return m_subText; }
    QString badge() const { return m_badge; }
    // Where the main text is drawn, and the font it is drawn in at the tile's present size.
    QRectF textBox() const;
    QFont textFont() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QString m_subText;
    QString m_badge;
    bool m_chosen = false;
    qreal m_ratio = 1.618;
    int m_maxLines = 3;
};
