#pragma once
// The ticket scan: a full-height sheet on the phone, a dialog of 70 % of the window on large devices,
// over one `DialogTicketScanState`. Each answers what the user chose (record this ticket or all, open
// the order or its payment) once and closes; the controller does it afterwards:
//
//     co_await TicketScanDialogController::render(ticket, order);

#include "domain/scan/ticket_scan.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace phone {
// The sheet's content: its header and close cross show from the start, the rest once the order came.
class DialogTicketScan final : public QWidget
{
    Q_OBJECT
public:
    DialogTicketScan(QJsonObject ticket, QJsonValue order, QWidget* parent = nullptr);

    DialogTicketScanState* state() const { return m_state; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void answered(const TicketScanAnswer& answer);

private:
    void refresh();
    void answer(const TicketScanAnswer& answer);

    DialogTicketScanState* m_state;
    QWidget* m_loader = nullptr;
    QWidget* m_body = nullptr;
    QBoxLayout* m_orderSlot = nullptr;
    QWidget* m_buttons = nullptr;
};
} // namespace phone

namespace large {
class DialogTicketScan final : public SuperDialog
{
    Q_OBJECT
public:
    DialogTicketScan(QJsonObject ticket, QJsonValue order, QWidget* parent = nullptr);

    DialogTicketScanState* state() const { return m_state; }
    // The grey "this ticket" button beside the frame's validate button (multiple validation only).
    QPushButton* oneButton() const { return m_one; }

Q_SIGNALS:
    void answered(const TicketScanAnswer& answer);

private:
    struct Parts
    {
        QWidget* content;
        QPushButton* one;
    };
    DialogTicketScan(Parts parts, DialogTicketScanState* state, QWidget* parent);
    void refresh();
    void answer(const TicketScanAnswer& answer);

    DialogTicketScanState* m_state;
    QWidget* m_content;
    QPushButton* m_one;
    QWidget* m_loader = nullptr;
    QBoxLayout* m_orderSlot = nullptr;
    QWidget* m_halves = nullptr;
};
} // namespace large

class TicketScanDialogController
{
public:
    // Opens the layout's twin (nothing on a model without a layout), then does what it answered.
    static QCoro::Task<void> render(QJsonObject ticket, QJsonValue order);
};
