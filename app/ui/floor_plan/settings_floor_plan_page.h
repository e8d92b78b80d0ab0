#pragma once
// The floor-plan editor page of the settings screen (large layout): a header with the back arrow,
// the title, the plans' drop-down, the add button and the favourite star; under it the plan's name,
// the shape palette, the save and remove buttons, and the canvas. What is drawn stays on the canvas
// until it is saved or the plan is reloaded on purpose (opened, chosen, added, removed, saved).

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace floor_plan {
class SettingsFloorPlanPageState;
}

namespace floor_plan_ui {

class FloorPlanCanvas;

// The star of the current plan: solid yellow when it is the favourite, an outline otherwise. A press
// stores (or clears) the favourite; only the star changes.
class FavoriteButton : public QAbstractButton
{
    Q_OBJECT
public:
    FavoriteButton(floor_plan::SettingsFloorPlanPageState& state, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {48, 48}; }
    bool isFavorite() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    floor_plan::SettingsFloorPlanPageState& m_state;
};

} // namespace floor_plan_ui

class SettingsFloorPlanPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsFloorPlanPage(std::function<void()> backToMenu, QWidget* parent = nullptr);
    ~SettingsFloorPlanPage() override;

    floor_plan::SettingsFloorPlanPageState& state() { return *m_state; }
    floor_plan_ui::FloorPlanCanvas* canvas() const { return m_canvas; }

    // The actions of the header and panel (the buttons run them).
    void openAddDialog();
    void openRemoveDialog();
    void save();
    void editComponent(const QString& id, const QString& mode);

private:
    void rebuild();

    std::function<void()> m_backToMenu;
    floor_plan::SettingsFloorPlanPageState* m_state = nullptr;
    QComboBox* m_plans = nullptr;
    QPushButton* m_add = nullptr;
    floor_plan_ui::FavoriteButton* m_favorite = nullptr;
    QWidget* m_body = nullptr;
    QLabel* m_name = nullptr;
    floor_plan_ui::FloorPlanCanvas* m_canvas = nullptr;
    bool m_filling = false;
};
