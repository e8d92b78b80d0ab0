#pragma once
// The layer dialogs and bottom sheets open on: one child of the main window that covers all of it,
// dims everything under it, takes every tap and key the open dialogs leave, and keeps the focus inside
// the dialog on top. Dialogs are stacked on it in the order they open; the layer hides when the last
// one has closed.
//
// showDialog() and showBottomSheet() put their dialog here; nothing else needs to.

#include <QList>
#include <QPointer>
#include <QWidget>

class DialogLayer : public QWidget
{
    Q_OBJECT
public:
    // The page under the dialogs is dimmed to black at 54 %.
    static constexpr quint32 kDim = 0x8A000000;

    // The layer of `window` (the top-level widget of it), made on first use.
    static DialogLayer* of(QWidget* window);
    // The layer of `window` when it has one; none is made.
    static DialogLayer* find(QWidget* window);
    ~DialogLayer() override;
    // Every dialog and sheet open on a layer, over every window, the lowest first.
    static QList<QWidget*> openDialogs();

    // Adds `dialog` (a SuperDialog or a BottomSheet) on top of the stack. A dialog is centred in the
    // window at its preferred size (never larger than the window); a sheet covers the whole layer.
    void push(QWidget* dialog);
    QWidget* top() const;
    // Whether `dialog` was pushed here and has not been destroyed, shown or not.
    bool holds(const QWidget* dialog) const;
    QList<QWidget*> dialogs() const;

    // A tap on the dim layer or Escape: closes the top dialog with no answer when it allows that.
    // Returns whether it closed.
    bool dismissTop();

    // The height at the window's bottom that the on-screen keyboard and the strip over it take: the
    // dialogs (and sheets) stand in the room above it, as they would over a keyboard that pushes the
    // page up. 0 when no field is being typed.
    void setBottomInset(int inset);
    int bottomInset() const { return m_bottomInset; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    explicit DialogLayer(QWidget* window);
    void remove(QWidget* dialog);
    // After a dialog closed: the focus to the new top one, or the layer hidden when none is left.
    void settle();
    void place(QWidget* dialog);
    void raiseOverSiblings();
    void focusTop();
    void onFocusChanged(QWidget* now);

    // Where the dialogs are placed: the layer less its bottom inset.
    QRect room() const;
    void placeAll();

    QList<QPointer<QWidget>> m_stack;
    int m_bottomInset = 0;
    // The inset the dialogs stand above: the bottom inset, except while a press that changed it lasts
    // (they are placed anew once it is released).
    int m_placedInset = 0;
    bool m_placeAfterPress = false;
    // Where the focus was before the first dialog opened, given back when the last one closes.
    QPointer<QWidget> m_focusBefore;
};
