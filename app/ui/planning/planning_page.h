#pragma once
// The planning screen on "/planning": the bar, the body of the shown view, and, per layout, the phone's
// day header and room button or the large layout's filters panel. The state and its rules are the
// layout-free `PlanningPageModel`; the page rebuilds the bar and the body when the model asks for a
// reload (a new day, room, selection or view, refresh), and only shows or hides the filters panel
// when that alone changes.

#include <QWidget>

class PlanningPageModel;
class QVBoxLayout;

class PlanningPageBase : public QWidget
{
    Q_OBJECT
public:
    ~PlanningPageBase() override;

    PlanningPageModel* model() const { return m_model; }
    // The body shown now (the calendar, or the flows view).
    QWidget* body() const { return m_body; }

protected:
    explicit PlanningPageBase(QWidget* parent);
    // Makes the bar and the body again from the model.
    void rebuild();
    virtual QWidget* buildBody() = 0;
    virtual void syncPanel() {}
    void resizeEvent(QResizeEvent* event) override;

    PlanningPageModel* m_model = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_bar = nullptr;
    QWidget* m_body = nullptr;

private:
    int m_builtFor = -1;
};

namespace phone {
class PlanningPage final : public PlanningPageBase
{
    Q_OBJECT
public:
    explicit PlanningPage(QWidget* parent = nullptr);

protected:
    QWidget* buildBody() override;
};
} // namespace phone

namespace large {
class PlanningPage final : public PlanningPageBase
{
    Q_OBJECT
public:
    explicit PlanningPage(QWidget* parent = nullptr);
    QWidget* filtersPanel() const { return m_panel; }

protected:
    QWidget* buildBody() override;
    void syncPanel() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_panel = nullptr;
};
} // namespace large

namespace PlanningPageController {
// The page of the device's layout; an empty page for a model without one.
QWidget* render();
} // namespace PlanningPageController

// Registers "/planning" with the shell (after the placeholders, which it replaces).
void registerPlanningPage();
