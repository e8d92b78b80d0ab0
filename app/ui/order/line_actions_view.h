#pragma once
// The column of actions for the selected order line (large order screen): which buttons show comes
// from `lineActionsFor`; the small dialogs (quantity, split, ship date, voucher link, discount) open
// here and their answers go to the model's line actions.

#include <QJsonObject>
#include <QWidget>

class OrderScreenModel;

class LineActions : public QWidget
{
    Q_OBJECT
public:
    LineActions(OrderScreenModel* model, const QJsonObject& order, const QJsonObject& line, QWidget* parent = nullptr);
};
