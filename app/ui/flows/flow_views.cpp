#include "ui/flows/flow_views.h"

#include "core/i18n.h"
#include "domain/flows/flow.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace flow {

namespace {

QLabel* cardText(const QString& text, const char* name, int pixelSize, QFont::Weight weight, Qt::Alignment alignment,
                 QWidget* parent)
{
    auto* label = ui::label(text, ui::TextRole::Body,
                            {.objectName = QString::fromLatin1(name),
                             .alignment = alignment,
                             .pixelSize = pixelSize,
                             .weight = weight,
                             .wordWrap = false,
                             .parent = parent});
    ui::setTextColor(label, getTextColor());
    return label;
}

} // namespace

QWidget* getRemainingPlayers(const QJsonValue& flowRecord, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("flowRemainingRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(cardText(numberText(remaining(flowRecord)), "flowRemaining", 18, QFont::DemiBold,
                               Qt::AlignRight | Qt::AlignBottom, row));
    layout->addWidget(cardText(QStringLiteral(" / ") + numberText(maximum(flowRecord)), "flowMaximum", 12,
                               QFont::Normal, Qt::AlignRight | Qt::AlignBottom, row),
                      0, Qt::AlignBottom);
    layout->addStretch();
    return row;
}

QLabel* getTotalWaitingPlayers(const QJsonValue& flowRecord, QWidget* parent)
{
    return cardText(waitingPlayersText(flowRecord), "flowWaiting", 12, QFont::Normal, Qt::AlignRight, parent);
}

QLabel* getUnavailableTitle(const QJsonValue& flowRecord, QWidget* parent)
{
    const UnavailableReason reason = unavailableReason(flowRecord);
    QLabel* label = cardText(i18n(reason.key), "flowUnavailable", 16, QFont::DemiBold, Qt::AlignCenter, parent);
    QFont font = label->font();
    font.setStrikeOut(reason.struckThrough);
    label->setFont(font);
    // A long reason takes a second line rather than running out of the card on both sides.
    label->setWordWrap(true);
    return label;
}

} // namespace flow
