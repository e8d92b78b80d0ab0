#pragma once
// Draws the order list's cells from the model's roles: the tinted even rows, the reference in the
// primary colour with its lock (beside it on large screens, under it on phones), the customer with the
// till's observations above the name, the amount still due, the status badge, a line under each row.

#include "ui/common/painted_rows.h"
#include "ui/orders/laid_out_texts.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <unordered_map>

class OrderListDelegate : public PaintedRowDelegate
{
    Q_OBJECT
public:
    explicit OrderListDelegate(bool large, QObject* parent = nullptr);

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The status badge's font for a word and a column width, and the word's width in that font on the
    // painted device: finding the font measures the word at several sizes, and a list shows the same
    // few statuses on every row. Keyed by everything they depend on (the word, the width, the font
    // family, the device's resolution), so it never gives another word's font or width.
    struct StatusBadge
    {
        QFont font;
        int advance = 0;
    };
    const StatusBadge& statusBadge(const QString& text, int width, const QPaintDevice* device) const;

    // `text` cut with an ellipsis to `width` in `font` (whole when it fits). Eliding lays the text out
    // once more than drawing it does, and a list paints the same cells again on every scroll and
    // repaint; the cut is kept by everything it depends on (text, width, font), so a changed row or a
    // resized column finds no cut of another text or width.
    QString elided(const QFont& font, const QString& text, int width) const;

    bool m_large;
    mutable QHash<QString, StatusBadge> m_statusBadges;
    // The font itself, compared field by field: its text key is a long string made on every call.
    struct ElideKey
    {
        QString text;
        QFont font;
        int width = 0;
        bool operator==(const ElideKey&) const = default;
    };
    struct ElideKeyHash
    {
        size_t operator()(const ElideKey& key) const;
    };
    mutable std::unordered_map<ElideKey, QString, ElideKeyHash> m_elided;
    // The cells' texts laid out once and drawn from then on.
    mutable LaidOutTexts m_texts;
};
