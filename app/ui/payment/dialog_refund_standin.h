#pragma once
// The refund dialog of an overpaid order, as a simple titled dialog: it tells the user to give back
// the overpaid amount and hands back whether it was done. The payment screens replace it with the
// full refund form.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonValue>

class DialogRefundStandin : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogRefundStandin(const QString& step, QWidget* parent = nullptr);

    // Opens the dialog at `step` and completes with its result: {"step", "refunded": true} when
    // validated, null when closed.
    static QCoro::Task<QJsonValue> ask(QString step);
};
