#include "ui/common/row_tags.h"

#include "core/colors.h"
#include "core/json_path.h"
#include "domain/lookups.h"
#include "ui/common/theme.h"

#include <QLabel>

QList<QWidget*> generateRowTags(const QJsonArray& keys, int height)
{
    QList<QWidget*> chips;
    for (const QJsonValue& key : keys) {
        const QJsonValue tag = getTag(key);
        if (!tag.isObject())
            continue;
        auto* chip = new QLabel(getInString(tag, u"name"));
        chip->setObjectName(QStringLiteral("tagChip"));
        chip->setTextFormat(Qt::PlainText);
        chip->setAlignment(Qt::AlignCenter);
        chip->setFixedHeight(height);
        chip->setFont(theme::font(12));
        chip->setContentsMargins(5, 2, 5, 2);
        chip->setStyleSheet(QStringLiteral("QLabel#tagChip { background: %1; color: white; border-radius: 3px; "
                                           "margin-right: 5px; }")
                                .arg(theme::css(convertToColorFromHex(getInString(tag, u"color")))));
        chips.append(chip);
    }
    return chips;
}
