#pragma once
// The frame of every dialog: a grey 900 box over the blurred and dimmed window, an optional title, the
// content in a box of the given size inside its padding, and a row of buttons (close, extras "before",
// validate, extras "after"). Open it with showDialog() (ui/common/dialog_host.h).
//
// Keys: Escape closes it with no answer when it is dismissible (as a tap on the dim layer does);
// Enter presses its primary button (the validate button unless the dialog names another) when no
// multi-line field has the focus.

#include "core/colors.h"

#include <QDialog>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;

// One side of a dialog's content box as a share of the same side of the window it opens over: the
// share cut to whole pixels (down, as `int(side * share)`; to the nearest; or `exact`, the exact
// product cut down as whole-percent arithmetic `side * 70 / 100` gives, where `side * 0.7` in floating
// point can fall a pixel short), less `minus`, then held between `atLeast` and `atMost`. A negative
// share leaves the side to the content.
struct ScreenShare
{
    double share = -1;
    int minus = 0;
    int atLeast = std::numeric_limits<int>::min();
    int atMost = std::numeric_limits<int>::max();
    bool nearest = false;
    bool exact = false;

    // The side in pixels for a window side of `side`; -1 when the share leaves it to the content.
    int of(int side) const;
};

// Both sides of the box; `of(screen)` gives the size, a side left to the content being -1.
struct DialogSize
{
    ScreenShare width;
    ScreenShare height;

    QSize of(QSize screen) const;

    // The same share of both sides.
    static DialogSize share(double share, int minus = 0);
    // The wizards' frame: nearly the whole window, less room for the buttons' row.
    static DialogSize wizard();
};

struct SuperDialogOptions
{
    // Plain dialogs use the default; full-bleed content passes zero margins.
    QMargins contentPadding{24, 20, 24, 24};
    // Size of the content box in pixels; a negative value leaves that side to the content.
    int width = -1;
    int height = -1;
    // Or the size as shares of the window (SuperDialog::screenSize()), for the large layout and, when
    // given, the phone's own; a side a share leaves to the content keeps `width` or `height`.
    std::optional<DialogSize> size;
    std::optional<DialogSize> phoneSize;

    bool showTitle = true;
    QWidget* title = nullptr;
    QWidget* content = nullptr;

    // Whether a tap on the dim layer around it, or Escape, closes it with no answer (QDialog::Rejected,
    // its close action not run). Dialogs close that way unless their opener says otherwise.
    bool dismissible = true;

    // Without the row of actions there are no buttons at all, whatever the flags below say.
    bool showActions = true;

    bool showClose = true;
    QString closeLabel; // empty: the translation of "general.close"
    Argb closeColor = tw_colors::grey900;
    std::function<void()> closeAction; // empty: the button closes the dialog (rejected)

    bool showValidate = true;
    QString validateLabel;                // empty: the translation of "general.validate"
    std::function<void()> validateAction; // empty: the button closes the dialog (accepted)

    QList<QWidget*> extraButtons;
    QString extraPlace = QStringLiteral("after"); // "before" or "after" the validate button
};

class SuperDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SuperDialog(SuperDialogOptions options, QWidget* parent = nullptr);
    ~SuperDialog() override;

    // A centred title text for the title slot.
    static QLabel* titleLabel(const QString& text);
    // Size of the window dialogs open over, for the callers' shares of the screen.
    static QSize screenSize();
    // The content box's size `options` ask for on this device's layout, against screenSize() (a side
    // left to the content is -1).
    static QSize boxSize(const SuperDialogOptions& options);

    // Shown by `open()` or `show()` rather than `showOnLayer`, a dialog made on its window's layer is put
    // on the layer's stack first, as `showOnLayer` would.
    void setVisible(bool visible) override;

    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* validateButton() const { return m_validateButton; }

    bool dismissible() const { return m_options.dismissible; }
    void setDismissible(bool dismissible) { m_options.dismissible = dismissible; }
    // The button Enter presses; the validate button by default, none when it is null.
    void setPrimaryButton(QAbstractButton* button);
    QAbstractButton* primaryButton() const;

Q_SIGNALS:
    void closeClicked();
    void validateClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void blurBehind(bool on);

    SuperDialogOptions m_options;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_validateButton = nullptr;
    QWidget* m_frame = nullptr;
    QPointer<QWidget> m_blurred;
    std::optional<QPointer<QAbstractButton>> m_primary;
};
