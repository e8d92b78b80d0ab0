#pragma once
// The account tiles of the PIN login screen, in a scrolling grid of one (phone) or two (large)
// columns. Each tile is 3.618 times as wide as it is high and selects its account when clicked
// (a tap, or Space / Enter once reached with Tab).

#include "ui/common/tile_button.h"

#include <QJsonObject>
#include <QList>
#include <QScrollArea>
#include <QWidget>

class LoginPageState;
class QGridLayout;

class AccountTile : public TileButton
{
    Q_OBJECT
public:
    AccountTile(const QJsonObject& account, QWidget* parent = nullptr);

    const QJsonObject& account() const { return m_account; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_account;
    bool m_selected = false;
};

class AccountGrid : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr double kTileRatio = 3.618;

    // `wholeRows`: the visible part ends under a whole row of tiles, never across one (the phone's
    // list, which shows a few rows above the keypad).
    AccountGrid(LoginPageState* state, int columns, bool wholeRows = false, QWidget* parent = nullptr);

    const QList<AccountTile*>& tiles() const { return m_tiles; }
    // The height of one tile at the current width.
    int tileHeight() const { return m_tileHeight; }
    // The height of the visible part, the top padding included.
    int visibleHeight() const;
    // A height for the list at that width that shows whole rows, as many as come nearest to
    // `around` (at least one, at most all).
    int wholeRowsHeight(int width, int around) const;

    static constexpr int kGridSpacing = 5;
    static constexpr int kTopPadding = 50;

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void sizeTiles();
    int tileHeightFor(int viewportWidth) const;

    LoginPageState* m_state;
    int m_columns;
    bool m_wholeRows;
    int m_tileHeight = 0;
    QList<AccountTile*> m_tiles;
};
