#pragma once
// What a person reads of the widgets under a root: a label's text as Qt draws it (rich text rendered
// when the label takes it for markup), a button's or a tab's text without its shortcut marks, a tooltip
// as the tooltip label draws it, an accessible name. Tests of names from data compare it with the name
// as typed.

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace testenv {

struct ShownText
{
    QString where; // "label", "button", "tab", "tooltip" or "accessible", then the widget's object name
    QString raw;   // the text the widget was given
    QString shown; // what it draws of it
};

// Rich text as its plain reading (an image is nothing, a tag is nothing, <br> is a line break).
inline QString renderedHtml(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().replace(QChar(0x2028), u'\n');
}

// A text with shortcut marks as a button draws it: "&&" is one '&', a lone '&' is not drawn.
inline QString withoutMnemonics(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

// Whether `text` shows `name` as typed: whole, or cut by an ellipsis where its box is too narrow.
inline bool showsAsTyped(const ShownText& text, const QString& name)
{
    if (text.shown.contains(name))
        return true;
    const qsizetype cut = text.shown.indexOf(QChar(0x2026));
    return cut > 0 && name.startsWith(text.shown.left(cut)) && text.shown.size() == cut + 1;
}

// The places among `texts` whose text holds `piece` (a part of `name` that any form of it keeps,
// however escaped); each is expected to show `name` as typed, a failure naming the place.
inline QStringList placesShowingAsTyped(const QList<ShownText>& texts, const QString& name, const QString& piece)
{
    QStringList places;
    for (const ShownText& text : texts) {
        if (!text.raw.contains(piece))
            continue;
        places << text.where;
        EXPECT_TRUE(showsAsTyped(text, name)) << text.where.toStdString() << " shows \"" << text.shown.toStdString()
                                              << "\" for \"" << name.toStdString() << '"';
    }
    return places;
}

inline QList<ShownText> shownTexts(QWidget* root)
{
    QList<ShownText> out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QString name = widget->objectName();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            const bool rich = label->textFormat() == Qt::RichText
                              || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            out.append({QStringLiteral("label ") + name, text, rich ? renderedHtml(text) : text});
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            out.append({QStringLiteral("button ") + name, button->text(), withoutMnemonics(button->text())});
        if (auto* bar = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i)
                out.append({QStringLiteral("tab ") + name, bar->tabText(i), withoutMnemonics(bar->tabText(i))});
        const QString tip = widget->toolTip();
        if (!tip.isEmpty())
            out.append({QStringLiteral("tooltip ") + name, tip, Qt::mightBeRichText(tip) ? renderedHtml(tip) : tip});
        if (!widget->accessibleName().isEmpty())
            out.append({QStringLiteral("accessible ") + name, widget->accessibleName(), widget->accessibleName()});
    }
    return out;
}

} // namespace testenv
