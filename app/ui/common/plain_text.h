#pragma once
// Texts that come from data (room, offer, premise, member, payment-mode names) shown as typed in the
// widgets that would read more into them: a tooltip takes a text that looks like markup for rich text
// (an "<img src=…>" in a name would load a file), and buttons, check boxes, tabs and menu actions take
// '&' for a shortcut mark and drop it. `scripts/check-format` refuses a tooltip set outside the kit.

class QPoint;
class QString;
class QWidget;

namespace ui {

// `text` as a tooltip text that Qt shows as typed: unchanged when Qt would show it as plain text,
// otherwise escaped inside a rich-text paragraph that keeps its spaces, tabs and line breaks.
QString plainToolTipText(const QString& text);
// Sets `text` as `widget`'s tooltip, shown as typed.
void plainToolTip(QWidget* widget, const QString& text);
// Shows `text` as a tooltip at `at` (global position) over `widget`, as typed.
void showPlainToolTip(const QPoint& at, const QString& text, QWidget* widget);

// `text` for a button, a check box, a tab or a menu action, shown as typed: each '&' doubled, so none
// marks a shortcut and vanishes ("Salle & Bar" stays "Salle & Bar").
QString plainButtonText(const QString& text);

} // namespace ui
