#pragma once
// The one catalogue tile: a rounded, filled or pictured tile with a centred title (or glyph), the
// price and stock badges, and a caption under a picture. `paintGridCard` draws it wherever it is
// needed (the grids draw only their visible tiles with it); `GridCard` is the same tile as a button
// for the few tiles that are widgets of their own (the layout tabs, the search control).
//
// A tap on a tile that shows its stock asks for confirmation when the stock is not above 0.

#include "domain/catalogue/grid_tile.h"
#include "ui/common/tile_button.h"

#include <QCoroTask>

#include <functional>

class QPainter;

// Draws `card` into `rect`. `displayName`: the config's posDisplayProductName (the caption under a
// picture). Pictures are decoded and scaled once per path and size; fitted titles are cached.
void paintGridCard(QPainter& painter, const QRectF& rect, const GridCardSpec& card, bool displayName);

// The config box's posDisplayProductName (unset: false).
bool displayProductNameSetting();

// Whether a tap must be confirmed first: the stock is shown and, read as a decimal (a text that is no
// number counts as 0), not above 0.
bool stockNeedsConfirmation(const GridCardSpec& card);

// Completes with whether the tap goes on: at once when no confirmation is needed, otherwise once the
// user has answered the insufficient-stock dialog ("add anyway" goes on, closing does not).
QCoro::Task<bool> confirmTap(GridCardSpec card);

class GridCard : public TileButton
{
    Q_OBJECT
public:
    explicit GridCard(GridCardSpec card, QWidget* parent = nullptr);

    const GridCardSpec& card() const { return m_card; }
    void setCard(GridCardSpec card);
    // What a tap does; without it the tile ignores taps.
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    QSize sizeHint() const override { return {120, 74}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tapped();

    GridCardSpec m_card;
    std::function<void()> m_onTap;
};
