#pragma once
// Sending the order away from this till, on every device model:
// - `DialogSendToDevice`: the organisation's other tills as a list of ticks; "general.send" closes and
//   hands the order to each ticked till, in tick order, through the real-time connection;
// - `DialogPrintToDevice`: the lines to prepare later go to preparation, then the screen stays on the
//   order ("general.send") or leaves it for the dashboard ("order.send_and_quit").

#include "domain/sending/sending_rules.h"
#include "ui/common/json_list_model.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>

class QListView;
class QPushButton;

// The offered tills ("name" shown, "reference" their serial number), ticked or not.
class TillTicksModel final : public JsonListModel
{
    Q_OBJECT
public:
    explicit TillTicksModel(const QJsonArray& tills, QObject* parent = nullptr);

    // Ticks or unticks the till of `row`.
    void toggle(int row);
    const DeviceTicks& ticks() const { return m_ticks; }

private:
    DeviceTicks m_ticks;
};

class DialogSendToDevice final : public SuperDialog
{
    Q_OBJECT
public:
    DialogSendToDevice(const QJsonArray& tills, const QJsonObject& order, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    TillTicksModel* tills() const { return m_model; }

    static QCoro::Task<void> present(QJsonArray tills, QJsonObject order);

private:
    DialogSendToDevice(QListView* list, TillTicksModel* model, const QJsonObject& order, QWidget* parent);
    void send();

    QListView* m_list;
    TillTicksModel* m_model;
    QString m_orderId;
};

class DialogPrintToDevice final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogPrintToDevice(const QJsonObject& order, QWidget* parent = nullptr);

    QPushButton* sendButton() const { return m_send; }
    QPushButton* sendAndQuitButton() const { return m_quit; }

    static QCoro::Task<void> present(QJsonObject order);

private:
    struct Parts
    {
        QWidget* content;
        QPushButton* send;
        QPushButton* quit;
    };
    static Parts makeParts();
    DialogPrintToDevice(Parts parts, const QJsonObject& order, QWidget* parent);

    QPushButton* m_send;
    QPushButton* m_quit;
    QString m_orderId;
};
