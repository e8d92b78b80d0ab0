#include "ui/common/label.h"

#include "ui/common/theme.h"

#include <QFrame>
#include <QLabel>
#include <QStyle>

namespace ui {

const char* textRoleName(TextRole role)
{
    switch (role) {
    case TextRole::Title:
        return "title";
    case TextRole::Body:
        return "body";
    case TextRole::Muted:
        return "muted";
    case TextRole::Error:
        return "error";
    case TextRole::OnColor:
        return "onColor";
    case TextRole::AppBar:
        return "appBar";
    }
    return "body";
}

void setTextRole(QWidget* widget, TextRole role)
{
    widget->setProperty("textRole", QString::fromLatin1(textRoleName(role)));
}

void setRole(QWidget* widget, const char* role)
{
    widget->setProperty("role", QString::fromLatin1(role));
    // A widget already styled takes the rules of its new role only when it is styled again.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

QLabel* label(const QString& text, TextRole role, const LabelOptions& options)
{
    auto* label = new QLabel(options.parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(options.wordWrap);
    if (!options.objectName.isEmpty())
        label->setObjectName(options.objectName);
    if (options.alignment)
        label->setAlignment(options.alignment);
    if (options.pixelSize > 0) {
        label->setFont(theme::font(options.pixelSize, options.weight));
    } else if (options.weight != QFont::Normal) {
        QFont font = label->font();
        font.setWeight(options.weight);
        label->setFont(font);
    }
    setTextRole(label, role);
    label->setText(text);
    return label;
}

QWidget* divider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    setRole(line, "divider");
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace ui
