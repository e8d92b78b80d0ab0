#pragma once
// A drawer of actions that slides in over a tile from its right edge, below `top` pixels of the tile,
// with a shade over the rest of the tile that closes it on a tap. The tile owns it.

#include <QFrame>

class QPropertyAnimation;

class SlideDrawer final : public QFrame
{
    Q_OBJECT
public:
    SlideDrawer(QWidget* tile, QWidget* content, int top = 0, int width = 0);

    bool isOpen() const { return m_open; }
    void open();
    void close();

Q_SIGNALS:
    void openChanged(bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect placed(bool open) const;

    QWidget* m_tile;
    QWidget* m_shade;
    QPropertyAnimation* m_slide;
    int m_top;
    int m_width;
    bool m_open = false;
};
