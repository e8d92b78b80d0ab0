#pragma once
// Every text of the screens is made here: plain text (outside text is never read as markup), word
// wrap, and a text role that the one application style sheet (theme::styleSheet()) colours:
//
//     auto* title = ui::label(i18n("splash_screen.update_available"), ui::TextRole::Title,
//                             {.objectName = "updateTitle", .alignment = Qt::AlignCenter, .pixelSize = 24});

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace ui {

enum class TextRole {
    Title,   // white, the heading of a screen or dialog
    Body,    // white, running text
    Muted,   // white at 75 %: versions, secondary lines
    Error,   // red: a failure the user must read
    OnColor, // white over a coloured box the widget paints itself (banners)
    AppBar,  // white on the grey 900 bar across the top of a screen
};

// The name the style sheet matches: QLabel[textRole="error"].
const char* textRoleName(TextRole role);

struct LabelOptions
{
    QString objectName;
    Qt::Alignment alignment = {};
    int pixelSize = 0; // 0: the application's text size
    QFont::Weight weight = QFont::Normal;
    bool wordWrap = true;
    QWidget* parent = nullptr;
};

QLabel* label(const QString& text, TextRole role = TextRole::Body, const LabelOptions& options = {});

// A one-line label for a text from outside (a name, an observation) that may be of any length: it is
// cut with an ellipsis at the width its layout gives it and never asks for more than an ellipsis, so
// that no such text makes its screen wider. `text()` keeps the whole text. `options.wordWrap` is
// ignored.
QLabel* elidedLabel(const QString& text, TextRole role = TextRole::Body, const LabelOptions& options = {});

// Gives an existing label (a QLabel subclass, say) its role; set before the widget is first shown.
void setTextRole(QWidget* widget, TextRole role);

// Marks a widget for the style sheet's rules by role: QFrame[role="divider"], QPushButton[role="link"].
void setRole(QWidget* widget, const char* role);

// A grey 600 line of thickness 1, across (horizontal) or down (vertical).
QWidget* divider(Qt::Orientation orientation, QWidget* parent = nullptr);

} // namespace ui
