#pragma once
// The kiosk actions of one resource: send it the order, clear it, send it a message, broadcast an
// advertisement. Four icon cells in two rows; on the resource's colour in the drawers of the tiles
// ("resource"), as grey tiles apart in the floor plan's table dialog ("floor_plan"). The first three
// ask for a confirmation; the broadcast lists the advertisements and asks which one.

#include "ui/common/super_dialog.h"

#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>

#include <optional>

class QAbstractButton;

class ResourceActionsContent final : public QFrame
{
    Q_OBJECT
public:
    ResourceActionsContent(QJsonObject resource, std::optional<QJsonObject> order, int space,
                           const QString& mode = QStringLiteral("resource"), QWidget* parent = nullptr);

    // What each cell does, started by its tap.
    static QCoro::Task<void> sendOrder(QString resourceId, QString orderId);
    static QCoro::Task<void> clearKiosk(QString resourceId);
    static QCoro::Task<void> sendMessage(QString resourceId);
    static QCoro::Task<void> broadcast(QString resourceId);

private:
    QJsonObject m_resource;
    std::optional<QJsonObject> m_order;
};

// The advertisement to broadcast: a grid of three columns of cards, the first chosen at opening.
class DialogSendAdvertisments final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogSendAdvertisments(QJsonArray advertisments, QWidget* parent = nullptr);

    const QJsonObject& selectedAdvertisment() const { return m_selected; }
    void choose(const QString& id);

private:
    void paintChoice();

    QJsonArray m_advertisments;
    QJsonObject m_selected;
    QList<QAbstractButton*> m_cards;
};
