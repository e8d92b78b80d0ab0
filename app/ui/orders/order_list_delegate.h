#pragma once
// Draws the order list's cells from the model's roles: the tinted even rows, the reference in the
// primary colour with its lock (beside it on large screens, under it on phones), the customer with the
// till's observations above the name, the amount still due, the status badge, a line under each row.

#include "ui/common/painted_rows.h"

class OrderListDelegate : public PaintedRowDelegate
{
    Q_OBJECT
public:
    explicit OrderListDelegate(bool large, QObject* parent = nullptr);

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_large;
};
