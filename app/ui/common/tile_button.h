#pragma once
// The base of the custom-painted tiles: a button, so a tap or click, Space and Enter all give
// `clicked`, and Tab reaches it. A tap does not take the focus (no mark under the finger); the
// keyboard's focus draws a primary outline inside the box.

#include <QAbstractButton>

class QPainter;

class TileButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TileButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Draws the focus outline, with the tile's corner radius, when the tile has the focus.
    void paintFocusMark(QPainter& painter, qreal radius) const;
};
