#pragma once
// Draws the order list's cells from the model's roles: the tinted even rows, the reference in the
// primary colour with its lock (beside it on large screens, under it on phones), the customer with the
// till's observations above the name, the amount still due, the status badge, a line under each row.

#include "ui/common/painted_rows.h"

#include <QFont>
#include <QHash>
#include <QString>

class OrderListDelegate : public PaintedRowDelegate
{
    Q_OBJECT
public:
    explicit OrderListDelegate(bool large, QObject* parent = nullptr);

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The status badge's font for a word and a column width: finding it measures the word at several
    // sizes, and a list shows the same few statuses on every row. Keyed by everything it depends on
    // (the word, the width, the font family), so it never gives another word's font.
    QFont statusFont(const QString& text, int width) const;

    bool m_large;
    mutable QHash<QString, QFont> m_statusFonts;
};
