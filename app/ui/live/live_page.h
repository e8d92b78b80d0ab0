#pragma once
// The live screen ("/live"): one layout on every model, under the large dashboard bar. The state
// (domain/live/live_page_state.h) loads; the page draws the view buttons with their badges, the
// history button or the waiting-preparation switch, and the view shown.

#include "ui/live/orders_content.h"

#include <QJsonArray>
#include <QPointer>
#include <QWidget>

class LiveFloorPlan;
class LivePageState;
class QBoxLayout;
class QCheckBox;

class LivePage final : public QWidget
{
    Q_OBJECT
public:
    explicit LivePage(QWidget* parent = nullptr);
    ~LivePage() override;

    LivePageState* state() const { return m_state; }

private:
    void redraw();
    void redrawView();
    QWidget* topRow(QWidget* parent);
    QWidget* floorPlan(const QJsonArray& orders);
    void parkFloorPlan();

    LivePageState* m_state;
    QBoxLayout* m_body = nullptr;
    // The buttons and the view; hidden, not dropped, while a load runs.
    QWidget* m_content = nullptr;
    QBoxLayout* m_contentLayout = nullptr;
    QWidget* m_topRow = nullptr;
    QBoxLayout* m_viewSlot = nullptr;
    KeptOrdersContent m_orders;
    QPointer<LiveFloorPlan> m_floorPlan;
};

namespace LivePageController {
// The page of "/live" on models with a layout; an empty page otherwise.
QWidget* render();
} // namespace LivePageController
