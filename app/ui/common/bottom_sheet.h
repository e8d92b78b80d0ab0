#pragma once
// A panel that slides up from the bottom of the window over the dim layer (ui/common/dialog_layer.h),
// stacked with the dialogs open there. It is closed by its own buttons (dismiss()); a sheet made
// dismissible also closes, with 0, by a tap on the page above it, by Escape or by a downward drag of
// the panel:
//
//     auto* sheet = new BottomSheet(content, hostWindow());
//     const int result = co_await showBottomSheet(sheet);
//
// A sheet whose content answers (an `answered(const Answer&)` signal, as dialogs do) is awaited for
// that answer: `co_await ui::ask(new BottomSheet(content, hostWindow()), content)`.

#include "ui/common/dialog_host.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QPropertyAnimation;
class QPushButton;

class BottomSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 250;

    // `content` becomes the sheet's; the sheet covers `window` (the host window when null).
    explicit BottomSheet(QWidget* content, QWidget* window = nullptr);

    // The sheet holding `widget`, for the content's own buttons; nullptr outside a sheet.
    static BottomSheet* of(QWidget* widget);
    // The close cross of a sheet's header ("sheetClose"): dismisses the sheet holding `content` with 0.
    static QPushButton* closeControl(QWidget* content);

    void setAnimationDuration(int ms);
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }
    bool dismissible() const { return m_dismissible; }
    // Slides the panel in.
    void open();
    // Slides the panel out, then reports `result` and deletes the sheet.
    void dismiss(int result = 0);

    QWidget* panel() const { return m_panel; }

Q_SIGNALS:
    void finished(int result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect panelGeometry(bool shown) const;
    void slide(bool in);
    void onSlideFinished();

    QWidget* m_panel;
    QPropertyAnimation* m_animation;
    bool m_dismissible = false;
    // A drag of the panel: where it started (global) and the panel's top then.
    std::optional<QPointF> m_dragFrom;
    int m_dragTop = 0;
    bool m_closing = false;
    bool m_finished = false;
    int m_result = 0;
};

// Opens the sheet and completes with the result it is dismissed with.
QCoro::Task<int> showBottomSheet(BottomSheet* sheet);

namespace ui {

// Opens `sheet` with showBottomSheet() and completes once it has closed: with the answer its `content`
// emitted, or nothing when it closed without one.
template <typename Content>
QCoro::Task<std::optional<AnswerOf<Content>>> ask(BottomSheet* sheet, Content* content)
{
    std::optional<AnswerOf<Content>> answer;
    const QMetaObject::Connection taken = QObject::connect(
        content, &Content::answered, sheet, [&answer](const AnswerOf<Content>& value) { answer = value; });
    co_await showBottomSheet(sheet);
    QObject::disconnect(taken);
    co_return answer;
}

} // namespace ui
