#pragma once
// The editor's palette: one item per shape type ("rect", then "oval"), each showing the template shape
// at 120 × 72 (narrower panels scale it down, keeping the ratio). A horizontal drag takes a copy of the
// shape to the canvas; vertical movements scroll the list.

#include <QWidget>

class QMimeData;

namespace floor_plan_ui {

class DraggableComponent : public QWidget
{
    Q_OBJECT
public:
    DraggableComponent(const QString& type, QWidget* parent = nullptr);
    const QString& type() const { return m_type; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The drag data for a drag that holds the item at `point` (the dragged copy keeps the pointer's
    // place within it).
    QMimeData* dragData(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_type;
    QPoint m_pressPoint;
    bool m_pressed = false;
};

class DraggableMenu : public QWidget
{
    Q_OBJECT
public:
    explicit DraggableMenu(QWidget* parent = nullptr);
};

} // namespace floor_plan_ui
