#include "ui/split/tool_parts.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/order/line_action.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace split_ui {

QWidget* backInputRow(std::function<void()> onBack, QWidget* owner)
{
    auto* row = new QPushButton(app_icons::glyph(line_glyphs::chevronLeft) + u"  "_s + i18n(u"payment.back_input"_s));
    row->setObjectName(u"backInput"_s);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(44);
    ui::setRole(row, "backRow");
    row->setFont(theme::textWithIconsFont(16, QFont::DemiBold));
    QObject::connect(row, &QPushButton::clicked, owner, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    return row;
}

void followOrderReads(QObject* owner, std::function<bool()> paying, std::function<void()> follow)
{
    auto onRead = [owner, paying = std::move(paying), follow = std::move(follow)] {
        if (!paying()) {
            follow();
            return;
        }
        onNextTurn(owner, [paying, follow] {
            if (!paying())
                follow();
        });
    };
    QObject::connect(&orderBox(), &Box::changed, owner, onRead);
    QObject::connect(&paymentBox(), &Box::changed, owner, std::move(onRead));
}

QLabel* warningBand(const QString& objectName)
{
    QLabel* band = ui::label(QString(), ui::TextRole::OnColor, {.objectName = objectName, .pixelSize = 14});
    band->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(band, {.background = alert_colors::band, .radius = 4, .padding = u"8px 12px"_s});
    band->hide();
    return band;
}

QWidget* replacePaymentStep(QStackedWidget* steps, QWidget* previous, const QString& objectName,
                            std::function<void()> onBack, FreeAmountOptions options)
{
    // A fresh step per hand-over: its FreeAmount opens on the amount handed over this time.
    auto* step = new QWidget;
    step->setObjectName(objectName);
    step->setLayout(
        ui::vbox({backInputRow(std::move(onBack), step), stepNotice(), {new FreeAmount(std::move(options)), 1}},
                 {.spacing = 8}));
    steps->insertWidget(1, step);
    steps->removeWidget(previous);
    previous->deleteLater();
    return step;
}

QLabel* stepNotice() { return warningBand(u"toolNotice"_s); }

void followInStep(QWidget* step, const ToolPayment& handed, const QString& notice)
{
    auto* free = step ? step->findChild<FreeAmount*>() : nullptr;
    if (!free || !handed.basis)
        return;
    const bool shown = free->followAmount(QString::number(handed.amount), *handed.basis);
    if (shown && !notice.isEmpty())
        if (auto* band = step->findChild<QLabel*>(u"toolNotice"_s))
            setWarning(band, notice);
}

void setWarning(QLabel* band, const QString& text)
{
    band->setText(text);
    band->setVisible(!text.isEmpty());
}

void paintCheckbox(QPainter& painter, const QRect& area, bool ticked)
{
    const int side = std::min({22, area.width(), area.height()});
    const QRect box(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (ticked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(app_colors::primary));
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(Qt::white);
        painter.setFont(theme::iconFont(side - 8));
        painter.drawText(box, Qt::AlignCenter, app_icons::glyph(app_icons::solid(u"check").value_or(icons::check)));
    } else {
        painter.setPen(QPen(theme::color(tw_colors::grey400), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
    }
    painter.restore();
}

AmountRows::AmountRows(std::function<int()> count, std::function<qint64(int)> amountAt, QObject* parent)
    : QAbstractListModel(parent), m_count(std::move(count)), m_amountAt(std::move(amountAt))
{}

void AmountRows::rowChanged(int row) { Q_EMIT dataChanged(index(row), index(row)); }

void AmountRows::allChanged()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

void AmountRows::reset()
{
    beginResetModel();
    endResetModel();
}

int AmountRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_count(); }

QVariant AmountRows::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid())
        return formatCents(m_amountAt(index.row()));
    return {};
}

void setUpPaintedList(QListView* list)
{
    // One height for every row: the view lays out thousands of rows without asking each one.
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setResizeMode(QListView::Adjust);
    ui::touchScroll(list);
}

} // namespace split_ui
