#include "ui/common/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

// The family registered from the resources; empty until loadFonts() succeeded.
QString& registeredIconFamily()
{
    static QString family;
    return family;
}

} // namespace

namespace theme {

// The design names a system font of another platform that we may not ship; the system's sans-serif
// face stands in for it, and this is the only place that names it.
QString css(Argb argb)
{
    const QColor c = QColor::fromRgba(argb);
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QString fontFamily() { return QStringLiteral("sans-serif"); }

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont f(fontFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

bool loadFonts()
{
    static const bool loaded = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/fa-solid-900.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            qWarning("theme: the icon font could not be loaded from the resources");
            return false;
        }
        registeredIconFamily() = families.first();
        // Screens and style sheets name the icon fonts by the design's family names.
        QFont::insertSubstitution(QString::fromLatin1(kSolidFamily), families.first());
        QFont::insertSubstitution(QString::fromLatin1(kLightFamily), families.first());
        return true;
    }();
    return loaded;
}

QFont iconFont(int pixelSize, const QString& family)
{
    loadFonts();
    QFont f;
    QStringList families{family};
    if (!registeredIconFamily().isEmpty())
        families.append(registeredIconFamily());
    f.setFamilies(families);
    f.setPixelSize(pixelSize);
    // The solid face is the black weight of its family.
    f.setWeight(QFont::Black);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont textWithIconsFont(int pixelSize, QFont::Weight weight)
{
    loadFonts();
    QFont f = font(pixelSize, weight);
    // The family the system gives for the generic name: in a list of families a generic name is not
    // looked up, and the icon font after it would draw the words.
    QStringList families{QFontInfo(f).family(), QString::fromLatin1(kSolidFamily)};
    if (!registeredIconFamily().isEmpty())
        families.append(registeredIconFamily());
    f.setFamilies(families);
    return f;
}

QPalette darkTheme()
{
    const QColor primary = color(app_colors::primary);
    const QColor midnight = color(app_colors::midnight);
    const QColor white(Qt::white);
    const QColor grey = color(tw_colors::grey400);

    QPalette p;
    p.setColor(QPalette::Window, midnight);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, midnight);
    p.setColor(QPalette::AlternateBase, color(tw_colors::grey900));
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::PlaceholderText, grey);
    p.setColor(QPalette::Button, color(tw_colors::amber600));
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::BrightText, white);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::LinkVisited, color(tw_colors::amber700));
    p.setColor(QPalette::ToolTipBase, color(tw_colors::grey800));
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Light, color(tw_colors::grey700));
    p.setColor(QPalette::Midlight, color(tw_colors::grey800));
    p.setColor(QPalette::Mid, color(tw_colors::grey800));
    p.setColor(QPalette::Dark, Qt::black);
    p.setColor(QPalette::Shadow, Qt::black);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, color(tw_colors::grey500));
    p.setColor(QPalette::Disabled, QPalette::Button, color(tw_colors::grey700));
    return p;
}

QString styleSheet()
{
    // Field labels grey, a black 1px outline of radius 4 that turns primary with the focus; amber
    // buttons of radius 5 that darken under the pointer; the page background midnight.
    const QString base =
        QStringLiteral(R"(
QMainWindow, QWidget#page { background-color: %1; }
QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox, QComboBox {
  background-color: transparent; color: white; border: 1px solid black; border-radius: 4px;
  padding: 4px 6px; selection-background-color: %2; selection-color: white;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QAbstractSpinBox:focus, QComboBox:focus {
  border: 1px solid %2;
}
QLabel[fieldLabel="true"] { color: %3; }
QPushButton {
  background-color: %4; color: white; border: none; border-radius: 5px; padding: 8px 16px;
}
QPushButton:hover, QPushButton:pressed { background-color: %5; }
QPushButton:disabled { background-color: %6; color: %7; }
QToolTip { background-color: %8; color: white; border: none; padding: 4px; }
)")
            .arg(css(app_colors::midnight), css(app_colors::primary), css(tw_colors::grey400), css(tw_colors::amber600),
                 css(tw_colors::amber700), css(tw_colors::grey700), css(tw_colors::grey500), css(tw_colors::grey800));

    // Text roles and widget roles. Role rules come after the generic ones: at equal weight the later
    // rule wins.
    const QString roles = QStringLiteral(R"(
QLabel[textRole="title"], QLabel[textRole="body"] { color: white; }
QLabel[textRole="muted"] { color: %1; }
QLabel[textRole="error"] { color: %2; }
QLabel[textRole="onColor"] { color: white; background: transparent; }
QLabel[textRole="appBar"] { color: white; background-color: %3; }
QFrame[role="divider"] { background-color: %4; border: none; }
QPushButton[role="primary"], QPushButton[role="primary"]:hover { background-color: %5; padding: 12px 24px; }
QPushButton[role="link"], QPushButton[role="link"]:hover, QPushButton[role="link"]:pressed {
  background: transparent; color: %5;
}
)")
                              .arg(css(app_colors::whiteOpacity75), css(kErrorRed), css(tw_colors::grey900),
                                   css(tw_colors::grey600), css(app_colors::primary));

    // The kit's own frames, by the object names the kit gives them.
    const QString kit = QStringLiteral(R"(
QWidget#superDialogFrame { background-color: %1; border-radius: 8px; }
QWidget#bottomSheetPanel { background-color: %1; border-top-left-radius: 16px; border-top-right-radius: 16px; }
QWidget#keyboardActionBar { background-color: %2; }
QLabel#toast { background-color: %3; color: white; border-radius: 10px; padding: 8px 16px; }
NumericKeyboard QPushButton {
  background-color: %4; color: white; border: none; border-radius: 4px; margin: 5px; padding: 20px;
  font-size: 18px; font-weight: bold;
}
NumericKeyboard QPushButton:hover, NumericKeyboard QPushButton:pressed { background-color: %5; }
NumericKeyboard QPushButton#key_C { color: %6; }
QMenu { background-color: %2; color: white; border: none; padding: 0; min-width: 180px; }
QMenu::item { padding: 12px 24px 12px 48px; min-height: 24px; }
QMenu::icon { left: 14px; }
QMenu::item:selected { background-color: %4; }
QMenu::separator { height: 2px; margin: 7px 0; background-color: %5; }
)")
                            .arg(css(tw_colors::grey900), css(tw_colors::grey800), css(0xDE000000),
                                 css(tw_colors::grey700), css(tw_colors::grey600), css(kClearKeyRed));

    // Lists on touch screens scroll by dragging; their bar is a thin mark without arrows.
    const QString touch = QStringLiteral(R"(
QAbstractScrollArea[touchScroll="true"] QScrollBar:vertical { background: transparent; width: 4px; margin: 0; }
QAbstractScrollArea[touchScroll="true"] QScrollBar:horizontal { background: transparent; height: 4px; margin: 0; }
QAbstractScrollArea[touchScroll="true"] QScrollBar::handle { background-color: %1; border-radius: 2px; }
QAbstractScrollArea[touchScroll="true"] QScrollBar::handle:vertical { min-height: 24px; }
QAbstractScrollArea[touchScroll="true"] QScrollBar::handle:horizontal { min-width: 24px; }
QAbstractScrollArea[touchScroll="true"] QScrollBar::add-line, QAbstractScrollArea[touchScroll="true"] QScrollBar::sub-line {
  width: 0; height: 0; border: none; background: none;
}
QAbstractScrollArea[touchScroll="true"] QScrollBar::add-page, QAbstractScrollArea[touchScroll="true"] QScrollBar::sub-page {
  background: none;
}
)")
                              .arg(css(app_colors::whiteOpacity50));
    // Frames and lists by role (ui::setRole): the looks that more than one screen shares.
    const QString frames = QStringLiteral(R"(
QWidget[role="card"] { background: %1; border-radius: 8px; }
QWidget[role="panel"] { background: %2; }
QLabel[role="amountField"] { background: %1; padding: 8px 12px; border-radius: 4px; }
QAbstractScrollArea[role="bare"], QScrollArea[role="bare"] > QWidget > QWidget { background: transparent; }
QTabWidget[role="bare"]::pane { border: 0; background: transparent; }
QAbstractItemView[role="mutedLog"] { background: transparent; color: %3; }
QTableView[role="listTable"] { background: transparent; border: none; }
QTableView[role="listTable"] QHeaderView::section {
  background: transparent; color: white; border: none; border-bottom: 1px solid %4; padding: 6px; font-weight: 600;
}
QTableView[role="dialogTable"] { background: transparent; }
QTableView[role="dialogTable"] QHeaderView { background: %2; border: none; }
QTableView[role="dialogTable"] QHeaderView::section {
  background: %2; color: white; border: none; border-bottom: 1px solid %5; font-weight: 600; padding: 8px;
}
QPushButton[role="backRow"] { text-align: left; padding: 0 8px; }
QPushButton[role="leftText"] { text-align: left; }
QMenu[role="barMenu"] { background: %1; color: white; }
QMenu[role="barMenu"]::item { min-height: 48px; padding: 0 16px; }
QMenu[role="barMenu"]::item:selected { background: %4; }
)")
                               .arg(css(tw_colors::grey800), css(tw_colors::grey900), css(app_colors::whiteOpacity75),
                                    css(tw_colors::grey700), css(tw_colors::grey600));
    // Buttons in the fixed colours of the screens, by role: the look of buttonSheet() for each.
    struct ButtonRole
    {
        const char* role;
        Argb background;
        Argb text;
    };
    static constexpr ButtonRole kButtonRoles[] = {
        {"accent", app_colors::primary, 0xFFFFFFFF},  {"danger", tw_colors::red400, 0xFFFFFFFF},
        {"grey600", tw_colors::grey600, 0xFFFFFFFF},  {"grey700", tw_colors::grey700, 0xFFFFFFFF},
        {"grey800", tw_colors::grey800, 0xFFFFFFFF},  {"grey900", tw_colors::grey900, 0xFFFFFFFF},
        {"confirm", tw_colors::green600, 0xFFFFFFFF},
    };
    QString buttons;
    for (const ButtonRole& b : kButtonRoles) {
        const QString sel = QStringLiteral("QPushButton[role=\"%1\"]").arg(QLatin1String(b.role));
        buttons += QStringLiteral("%1 { background-color: %2; color: %3; border-radius: 5px; padding: 10px 20px; }\n"
                                  "%1:hover, %1:pressed { background-color: %4; }\n")
                       .arg(sel, css(b.background), css(b.text), color(b.background).lighter(125).name());
    }
    // Check boxes: on the dark pages the style's own box, dark on dark, all but vanishes, so every one
    // is the kit's: an outline that reads on every background, filled primary with a white tick when
    // ticked (the look the painted lists of the split tools and of the tills draw too).
    const QString checkBoxes = QStringLiteral(R"(
QCheckBox { spacing: 10px; }
QCheckBox::indicator {
  width: %1px; height: %1px; border: %2px solid %3; border-radius: %4px; background: transparent;
}
QCheckBox::indicator:hover { border-color: %5; }
QCheckBox::indicator:checked { background-color: %5; border-color: %5; image: url(:/images/check.svg); }
QCheckBox::indicator:disabled { border-color: %6; }
QCheckBox::indicator:checked:disabled { background-color: %6; border-color: %6; }
)")
                                   .arg(kCheckBoxSide - 2 * kCheckBoxBorder)
                                   .arg(kCheckBoxBorder)
                                   .arg(css(kCheckBoxOutline))
                                   .arg(kCheckBoxRadius)
                                   .arg(css(app_colors::primary), css(tw_colors::grey600));
    return base + roles + kit + touch + frames + buttons + checkBoxes;
}

void apply(QApplication& application)
{
    loadFonts();
    application.setPalette(darkTheme());
    application.setFont(font(14));
    application.setStyleSheet(styleSheet());
}

QString buttonSheet(Argb background, Argb text)
{
    const QColor hover = color(background).lighter(125);
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border-radius: 5px; padding: 10px 20px; }"
                          "QPushButton:hover, QPushButton:pressed { background-color: %3; }")
        .arg(css(background), css(text), hover.name());
}

QString textColorSheet(Argb text) { return QStringLiteral("color: %1;").arg(css(text)); }

} // namespace theme

namespace text_styles {

QFont bodyLight()
{
    // Line height 1.0 is the font's own height; labels do not add leading.
    return theme::font(16, QFont::Light);
}

} // namespace text_styles
