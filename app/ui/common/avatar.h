#pragma once
// A coloured rounded box with a person's initials. Composed once: later changes of the inputs need a
// new avatar. A tile button: with a tap action it is reached by Tab and answers Space and Enter.

#include "core/colors.h"
#include "ui/common/tile_button.h"

#include <QList>
#include <QString>

class QPainter;
class QRectF;

#include <functional>

struct AvatarShape
{
    int width = 0;
    int height = 0;
    int radius = 0;

    static AvatarShape rectangle(int width, int height, int borderRadius) { return {width, height, borderRadius}; }
};

class Avatar : public TileButton
{
    Q_OBJECT
public:
    // `colors` holds at least one colour; `onTap`, when given, is connected to `clicked` (a tap anywhere
    // on the box, its transparent corners too). Without it the avatar takes no focus.
    Avatar(const QString& name, QList<Argb> colors, AvatarShape shape, std::function<void()> onTap = {},
           QWidget* parent = nullptr);

    // The first characters of the first two words of `name` (split at each blank), case unchanged.
    static QString initials(const QString& name);
    // Index into a list of `count` colours: the sum of the initials' UTF-16 code units modulo `count`;
    // -1 without initials (the avatar is then grey 800).
    static int colorIndex(const QString& initials, qsizetype count);

    // The rounded box in `color` with `initials` in white, half its height: what an avatar draws, for
    // painted rows that show one.
    static void paintBox(QPainter& painter, const QRectF& box, int radius, const QColor& color,
                         const QString& initials);

    QString initialsText() const { return m_initials; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AvatarShape m_shape;
    QString m_initials;
    QColor m_color;
};
