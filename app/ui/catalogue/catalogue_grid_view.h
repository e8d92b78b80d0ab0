#pragma once
// A catalogue grid as one view: it lays its tiles out (a uniform grid of golden-ratio tiles, or the
// staggered grid of a button page where each tile spans columns by cells) and paints only the tiles
// in sight with `paintGridCard`. Thousands of tiles cost one rectangle each, not one widget each.
// A tap reports the tile after the stock confirmation of tiles that show their stock.

#include "domain/catalogue/grid_tile.h"

#include <QAbstractScrollArea>

#include <vector>

struct GridArrangement
{
    int columns = 5;
    int spacing = 10;
    int margin = 10;
    // Staggered: each tile spans its `columns` by `cells` (square cells as wide as a column) and goes
    // to the highest place it fits. Otherwise every tile is one column wide, 1.618 times as wide as high.
    bool staggered = false;
};

class CatalogueGridView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CatalogueGridView(GridArrangement arrangement, QWidget* parent = nullptr);

    void setTiles(std::vector<GridTile> tiles);
    const std::vector<GridTile>& tiles() const { return m_tiles; }
    // The tile's place in the viewport (scrolled), or an empty rectangle for an unknown index.
    QRect tileRect(int index) const;
    // The index of the tile under a viewport point, or -1.
    int tileAt(QPoint point) const;
    // The tile of that id, or -1.
    int indexOf(const QString& id) const;
    // Runs the tap of tile `index` as a click would (tests, keyboard).
    void tapTile(int index);
    // Whether tile `index` is drawn disabled: its tap needs an order and there is none yet.
    bool tileDisabled(int index) const;
    // The height all tiles take (content coordinates).
    int contentHeight() const { return m_contentHeight; }

    QSize sizeHint() const override { return {600, 400}; }

Q_SIGNALS:
    void tileTapped(const GridTile& tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();

    GridArrangement m_arrangement;
    std::vector<GridTile> m_tiles;
    std::vector<QRectF> m_rects;
    int m_contentHeight = 0;
    int m_pressed = -1;
    // Whether an order was open at the last look: only its change alters what the tiles show.
    bool m_orderOpen = false;
};
