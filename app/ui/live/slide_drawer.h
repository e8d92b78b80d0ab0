#pragma once
// A drawer of actions that slides in over a tile from its right edge, below `top` pixels of the tile,
// with a shade over the rest of the tile that closes it on a tap. The tile owns it; its content is
// made by the factory when it first opens (a grid of tiles builds no drawer it does not show).

#include <QFrame>

#include <functional>

class QPropertyAnimation;

class SlideDrawer final : public QFrame
{
    Q_OBJECT
public:
    SlideDrawer(QWidget* tile, std::function<QWidget*()> content, int top = 0, int width = 0);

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
    std::function<QWidget*()> m_makeContent;
    QWidget* m_shade;
    QPropertyAnimation* m_slide;
    int m_top;
    int m_width;
    bool m_open = false;
};
