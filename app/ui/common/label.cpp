#include "ui/common/label.h"

#include "ui/common/theme.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace ui {

namespace {

// The text is drawn cut to the label's width; what the label holds and gives stays whole.
class ElidedLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override
    {
        const QSize whole = QLabel::minimumSizeHint();
        const QMargins margins = contentsMargins();
        return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + margins.left() + margins.right()
                    + 2 * margin(),
                whole.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, box.width());
        style()->drawItemText(&painter, box, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                              isEnabled(), shown, foregroundRole());
    }
};

void applyOptions(QLabel* label, const LabelOptions& options)
{
    label->setTextFormat(Qt::PlainText);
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
}

} // namespace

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
    label->setWordWrap(options.wordWrap);
    applyOptions(label, options);
    setTextRole(label, role);
    label->setText(text);
    return label;
}

QLabel* elidedLabel(const QString& text, TextRole role, const LabelOptions& options)
{
    auto* label = new ElidedLabel(options.parent);
    applyOptions(label, options);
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
