#pragma once
// A small round mark at the top-right corner of another widget (a count, or "!"): a pill in a colour
// of the caller's, white text. A badge with no text and a transparent colour is not drawn at all.
//
//     auto* badge = new Badge(ordersButton);
//     badge->set(QStringLiteral("!"), app_colors::primary);

#include "core/colors.h"

#include <QString>
#include <QWidget>

class Badge : public QWidget
{
    Q_OBJECT
public:
    // Lives as a child of `anchor` and follows its top-right corner. Taps go through to the anchor.
    explicit Badge(QWidget* anchor);

    void set(const QString& text, Argb color);
    void clear() { set(QString(), 0); }

    QString text() const { return m_text; }
    Argb color() const { return m_color; }
    // False for the empty, transparent badge.
    bool isMarked() const { return !m_text.isEmpty() || qAlpha(m_color) != 0; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QString m_text;
    Argb m_color = 0;
};
