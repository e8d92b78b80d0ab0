#include "ui/common/plain_text.h"

#include <QString>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace ui {

QString plainToolTipText(const QString& text)
{
    // The tooltip label decides by Qt::mightBeRichText: what it would show as plain text stays as it is
    // (the tooltips of the app's own texts keep their look), the rest is escaped.
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaped, with its spaces, tabs and line breaks kept as they are.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">")
           + text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + QStringLiteral("</p>");
}

void plainToolTip(QWidget* widget, const QString& text) { widget->setToolTip(plainToolTipText(text)); }

void showPlainToolTip(const QPoint& at, const QString& text, QWidget* widget)
{
    QToolTip::showText(at, plainToolTipText(text), widget);
}

QString plainButtonText(const QString& text)
{
    QString out = text;
    return out.replace(u'&', QStringLiteral("&&"));
}

} // namespace ui
