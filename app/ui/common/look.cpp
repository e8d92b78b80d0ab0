#include "ui/common/look.h"

#include "ui/common/label.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"

#include <QColor>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// Screens set their run-time looks again on every refresh, mostly unchanged; Qt polishes a widget and
// its whole subtree anew on every setStyleSheet, even of the same text.
void setSheet(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

} // namespace

void setButtonColors(QWidget* button, Argb background, Argb text, const ButtonLook& look)
{
    QString sheet = theme::buttonSheet(background, text);
    QStringList extra;
    if (look.padding >= 0)
        extra << u"padding: %1px;"_s.arg(look.padding);
    if (look.pixelSize > 0)
        extra << u"font-size: %1px;"_s.arg(look.pixelSize);
    if (look.fontWeight > 0)
        extra << u"font-weight: %1;"_s.arg(look.fontWeight);
    if (!extra.isEmpty())
        sheet += u"QPushButton { "_s + extra.join(u' ') + u" }"_s;
    setSheet(button, sheet);
}

void setTagButton(QWidget* button, Argb color, bool current)
{
    // The tag colours come from the server; their alpha is not shown.
    const QString hex = QColor::fromRgba(color).name();
    setSheet(
        button,
        u"QPushButton { background: %1; color: %2; border: 2px solid %3; border-radius: 6px; padding: 6px; }"_s.arg(
            current ? hex : u"transparent"_s, current ? u"white"_s : hex, hex));
}

void setTextColor(QWidget* widget, Argb color) { setSheet(widget, theme::textColorSheet(color)); }

void setSwitchSide(QWidget* label, bool lit)
{
    setSheet(label, lit ? u"color: %1; font-weight: 600;"_s.arg(theme::css(app_colors::primary))
                        : theme::textColorSheet(tw_colors::grey400));
}

void setBox(QWidget* box, const BoxLook& look)
{
    QStringList rules;
    if (look.background)
        rules << u"background: %1;"_s.arg(theme::css(*look.background));
    if (look.border)
        rules << u"border: 1px solid %1;"_s.arg(theme::css(*look.border));
    if (look.borderLeft)
        rules << u"border-left: 1px solid %1;"_s.arg(theme::css(*look.borderLeft));
    if (look.radius > 0)
        rules << u"border-radius: %1px;"_s.arg(look.radius);
    if (!look.padding.isEmpty())
        rules << u"padding: %1;"_s.arg(look.padding);
    if (look.text)
        rules << theme::textColorSheet(*look.text);
    const QString body = rules.join(u' ');
    setSheet(box, box->objectName().isEmpty() ? body : u"#%1 { %2 }"_s.arg(box->objectName(), body));
}

void clearLook(QWidget* widget) { setSheet(widget, {}); }

QScrollArea* scrollArea(QWidget* content, const ScrollAreaOptions& options)
{
    auto* area = new QScrollArea(options.parent);
    if (!options.objectName.isEmpty())
        area->setObjectName(options.objectName);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(options.horizontal);
    area->setVerticalScrollBarPolicy(options.vertical);
    if (options.bare)
        setRole(area, "bare");
    area->setWidget(content);
    if (options.touch)
        touchScroll(area);
    return area;
}

} // namespace ui
