#pragma once
// The actions of an occupied table on the live floor plan: the table's colour bar and name, the order's
// lines with its payment state, the buttons to the order and to its payments, and the table's kiosk
// actions.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>

class DialogActions : public SuperDialog
{
    Q_OBJECT
public:
    DialogActions(QJsonObject order, QJsonObject resource, QWidget* parent = nullptr);

    // The status bar under the lines: its colour and its text.
    struct Status
    {
        Argb color;
        QString text;
    };
    static Status statusOf(const QJsonObject& order, int displayLines);

    static QCoro::Task<void> present(QJsonObject order, QJsonObject resource);
};

namespace floor_plan_ui {
// What a tap on a free table does: with the "addOrder" right, asks the seats when the table has a
// capacity, creates the order at the table, reloads the stock and opens the order.
QCoro::Task<void> openFreeTable(QJsonObject resource);
} // namespace floor_plan_ui
