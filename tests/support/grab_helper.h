#pragma once
// Screenshots of widgets rendered offscreen, and the screen sizes they are made at. They are written
// to docs/ only when POS_WRITE_SCREENSHOTS=1, so that a test run does not rewrite the documentation.

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace grab {

// The screens the pictures show: a phone, the terminals' tall phone screen and the large layout.
inline constexpr QSize kPhone(480, 854);
inline constexpr QSize kTallPhone(720, 1280);
inline constexpr QSize kLarge(1280, 800);

// The window as the user sees it: its own pixels (the dialogs on its dim layer included), with the
// given top-level windows (dialogs shown as windows of their own, menus) painted over it at their places.
QImage composeWindow(QWidget* window, const QList<QWidget*>& overWindows = {});

// Pixels of `image` outside `keep` brighter than the dim layer lets through (any channel above what
// black at 54 % leaves of white): something painted over the layer, or no layer at all.
int undimmedOutside(const QImage& image, const QRect& keep);

// A page as it is shown on a screen of that size: resized, shown and painted without running the
// event loop, so that a page's own start-up (a timer of 0) has not begun.
QImage page(QWidget* page, const QSize& size);

// The pictures side by side from the left, on black, as tall as the tallest (a phone page beside a large
// one).
QImage sideBySide(const QList<QImage>& pictures);

// Writes docs/<name>.png when asked to and says so on the output; returns the path written, or an
// empty text.
QString save(const QImage& image, const QString& name);

} // namespace grab
