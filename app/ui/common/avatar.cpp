#include "ui/common/avatar.h"

#include "ui/common/theme.h"

#include <QPainter>
#include <QPainterPath>

Avatar::Avatar(const QString& name, QList<Argb> colors, AvatarShape shape, std::function<void()> onTap, QWidget* parent)
    : TileButton(parent), m_shape(shape), m_initials(initials(name))
{
    setObjectName(QStringLiteral("avatar"));
    const int index = colorIndex(m_initials, colors.size());
    m_color = theme::color(index >= 0 ? colors[index] : tw_colors::grey800);
    setFixedSize(m_shape.width, m_shape.height);
    setAccessibleName(name);
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
    } else {
        setFocusPolicy(Qt::NoFocus);
        unsetCursor();
    }
}

QString Avatar::initials(const QString& name)
{
    QString out;
    int taken = 0;
    // Names with doubled or outer blanks give empty words; those have no first character and are
    // passed over.
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
        if (taken == 2)
            break;
        // A character outside the basic plane is two code units; keep it whole.
        const int length = (word.size() > 1 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate()) ? 2 : 1;
        out += word.left(length);
        ++taken;
    }
    return out;
}

int Avatar::colorIndex(const QString& initials, qsizetype count)
{
    if (initials.isEmpty() || count <= 0)
        return -1;
    qint64 sum = 0;
    for (const QChar c : initials)
        sum += c.unicode();
    return int(sum % count);
}

QSize Avatar::sizeHint() const { return {m_shape.width, m_shape.height}; }

void Avatar::paintBox(QPainter& painter, const QRectF& box, int radius, const QColor& color, const QString& initials)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, color);
    if (initials.isEmpty())
        return;
    painter.setPen(Qt::white);
    painter.setFont(theme::font(qMax(1, int(box.height()) / 2)));
    painter.drawText(box, Qt::AlignCenter, initials);
}

void Avatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBox(painter, QRectF(rect()), m_shape.radius, m_color, m_initials);
    paintFocusMark(painter, m_shape.radius);
}
