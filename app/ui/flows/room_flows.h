#pragma once
// The flows of rooms sold by offers: one flow's tile, a room's row of tiles, the offers wizard's flow
// picker, and the view of every offer room's flows on one day, from which a tap opens the offers
// wizard. The loads and their generations live in domain/flows/flows_day.h.

#include <QAbstractButton>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

namespace flow {
class FlowsDayLoader;
}
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

// One flow: its start time, then what is left over the maximum and who waits, or why it cannot be
// sold; coloured by how full it is. In "cart" mode a tile that is not selected is drawn faded.
class RoomFlow : public QAbstractButton
{
    Q_OBJECT
public:
    RoomFlow(QJsonObject flow, bool selected, QString entryMode = QStringLiteral("cart"), QWidget* parent = nullptr);
    const QJsonObject& flow() const { return m_flow; }
    bool isSelectedFlow() const { return m_selected; }
    // The opacity the tile is drawn at (1 or 0.7).
    double drawnOpacity() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_flow;
    bool m_selected = false;
    QString m_entryMode;
};

// A room's flows side by side, scrolling sideways; a tap on an available flow calls `onSelect`. With
// `slotSelected` the tile of that flow is marked.
class RoomFlowsGrid : public QWidget
{
    Q_OBJECT
public:
    RoomFlowsGrid(QJsonArray flows, std::function<void(QJsonObject)> onSelect,
                  QString entryMode = QStringLiteral("cart"), QJsonObject slotSelected = {}, QWidget* parent = nullptr);
    // Marks another flow (the wizard's choice changed) without rebuilding the row's data.
    void setSlotSelected(const QJsonObject& slot);
    QList<RoomFlow*> tiles() const;

private:
    void rebuild();
    QJsonArray m_flows;
    std::function<void(QJsonObject)> m_onSelect;
    QString m_entryMode;
    QJsonObject m_selected;
    QHBoxLayout* m_row = nullptr;
};

// The offers wizard's flow picker: one room's flows of `date`, loaded when made and on each new day.
class RoomFlows : public QWidget
{
    Q_OBJECT
public:
    RoomFlows(QDate date, std::function<void(QJsonObject)> onSelect, QJsonObject room, QJsonObject slotSelected = {},
              QWidget* parent = nullptr);
    void setDate(QDate date);
    void setSlotSelected(const QJsonObject& slot);
    flow::FlowsDayLoader* loader() const { return m_loader; }

private:
    void sync();
    QJsonObject m_room;
    QJsonObject m_slot;
    std::function<void(QJsonObject)> m_onSelect;
    flow::FlowsDayLoader* m_loader = nullptr;
    QStackedWidget* m_pages = nullptr;
    RoomFlowsGrid* m_grid = nullptr;
};

// Every offer room's flows of one day, a block per room; a tap opens the offers wizard of that room
// and flow. In "cart" mode the lines stay in the cart; in any other mode ("planning") the cart becomes
// a new order at once.
class PlanningFlowsView : public QWidget
{
    Q_OBJECT
public:
    // Opens the wizard for a room and flow and completes with its result; replaced by tests.
    using WizardOpener = std::function<QCoro::Task<bool>(QJsonObject room, QJsonObject flow)>;

    // `onlyAvailableFlow`: the planning's filter switch, sent with every load as "onlyAvailableFlow".
    PlanningFlowsView(QDate date, QString entryMode = QStringLiteral("cart"), QWidget* parent = nullptr,
                      bool onlyAvailableFlow = false);
    void setDate(QDate date);
    void reload();
    flow::FlowsDayLoader* loader() const { return m_loader; }
    const QString& entryMode() const { return m_entryMode; }

    // The wizard the view opens (the real offers wizard unless a test sets another).
    static void setWizardOpenerForTests(WizardOpener opener);

    // What happens once the wizard opened on `flow` ended with `added`.
    QCoro::Task<void> onWizardDone(bool added);

Q_SIGNALS:
    // The dialog holding the view should close (cart mode, or anything but the planning).
    void closeRequested();
    // A flow was picked and the wizard opened / ended.
    void wizardFinished(bool added);

private:
    void sync();
    void openFlow(QJsonObject room, QJsonObject flow);
    QJsonArray m_rooms;
    QString m_entryMode;
    QDate m_date;
    flow::FlowsDayLoader* m_loader = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_blocks = nullptr;
    QVBoxLayout* m_blocksLayout = nullptr;
    bool m_busy = false;
};
