#include "ui/floor_plan/floor_plan_dialogs.h"

#include "core/i18n.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace floor_plan_ui {

namespace {

QSize share(double width, double height)
{
    return DialogSize{.width = {.share = width}, .height = {.share = height}}.of(SuperDialog::screenSize());
}

// A table cell: the name over a thin line, the seats with the cutlery icon under it; width to height
// at the golden ratio.
class TableCell : public QPushButton
{
public:
    TableCell(const QJsonObject& table, QWidget* parent) : QPushButton(parent)
    {
        setObjectName(QStringLiteral("floor_plan_table_") + table.value(QLatin1String("_id")).toString());
        m_name = table.value(QLatin1String("name")).toString();
        m_seats = QString::number(table.value(QLatin1String("maximum_seats")).toInt(0));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setCursor(Qt::PointingHandCursor);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(width / 1.618); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::color(isDown() ? floor_plan_colors::tileDown : floor_plan_colors::tile));
        p.drawRoundedRect(rect(), 6, 6);
        const QRectF top(0, 0, width(), height() / 2.0);
        p.setPen(Qt::white);
        p.setFont(theme::font(20, QFont::DemiBold));
        p.drawText(top.adjusted(6, 0, -6, -4), Qt::AlignHCenter | Qt::AlignBottom, m_name);
        p.setPen(QPen(theme::color(floor_plan_colors::tileDivider), 0.5));
        p.drawLine(QPointF(width() * 0.15, height() / 2.0), QPointF(width() * 0.85, height() / 2.0));
        p.setPen(Qt::white);
        const QString seats = m_seats + QStringLiteral("  ");
        const QFontMetrics seatMetrics(theme::font(22));
        const QFontMetrics iconMetrics(theme::iconFont(22));
        const QString icon = app_icons::glyph(icons::utensils);
        const int rowWidth = seatMetrics.horizontalAdvance(seats) + iconMetrics.horizontalAdvance(icon);
        int x = (width() - rowWidth) / 2;
        const QRect row(0, height() / 2 + 4, width(), height() / 2 - 8);
        p.setFont(theme::font(22));
        p.drawText(QRect(x, row.top(), rowWidth, row.height()), Qt::AlignLeft | Qt::AlignTop, seats);
        x += seatMetrics.horizontalAdvance(seats);
        p.setFont(theme::iconFont(22));
        p.drawText(QRect(x, row.top() + 2, rowWidth, row.height()), Qt::AlignLeft | Qt::AlignTop, icon);
    }

private:
    QString m_name;
    QString m_seats;
};

QLineEdit* focusedField(const QString& name, const QString& text)
{
    auto* field = ui::lineEdit({.objectName = name, .text = text, .minimumHeight = 48});
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return field;
}

} // namespace

QCoro::Task<std::optional<QString>> askPlanName(QString typed, std::function<void(QString)> edited)
{
    auto* field = focusedField(QStringLiteral("floor_plan_add_name"), typed);
    QObject::connect(field, &QLineEdit::textChanged, field, [edited](const QString& text) {
        if (edited)
            edited(text);
    });
    const QSize size = share(0.3, 0.3);
    auto* dialog = new SuperDialog({.width = size.width(),
                                    .height = size.height(),
                                    .title = SuperDialog::titleLabel(i18n(QStringLiteral("floor_plan.add"))),
                                    .content = field,
                                    .validateLabel = i18n(QStringLiteral("general.add")),
                                    .validateAction = [] {}},
                                   hostWindow());
    dialog->setObjectName(QStringLiteral("floor_plan_add_dialog"));
    // An empty name keeps the dialog open.
    QObject::connect(dialog, &SuperDialog::validateClicked, dialog, [dialog, field] {
        if (!field->text().isEmpty())
            dialog->accept();
    });
    std::function<QString()> read = [field] { return field->text(); };
    co_return co_await ui::ask(dialog, std::move(read));
}

QCoro::Task<bool> askRemovePlan()
{
    auto* text = ui::label(i18n(QStringLiteral("floor_plan.remove_helper")), ui::TextRole::Body,
                           {.objectName = QStringLiteral("floor_plan_remove_text"), .alignment = Qt::AlignCenter});
    text->setWordWrap(true);
    const QSize size = share(0.1, 0.1);
    auto* dialog = new SuperDialog({.width = std::max(size.width(), 320),
                                    .height = std::max(size.height(), 60),
                                    .title = SuperDialog::titleLabel(i18n(QStringLiteral("floor_plan.remove"))),
                                    .content = text,
                                    .closeLabel = i18n(QStringLiteral("general.no")),
                                    .validateLabel = i18n(QStringLiteral("general.yes"))},
                                   hostWindow());
    dialog->setObjectName(QStringLiteral("floor_plan_remove_dialog"));
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}

QCoro::Task<std::optional<QString>> askTableResource(QJsonArray tables)
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const QSize size = share(0.5, 0.5);
    auto* dialog = new SuperDialog({.width = size.width(),
                                    .height = size.height(),
                                    .showTitle = false,
                                    .content = ui::scrollArea(grid, {.objectName = QStringLiteral("floor_plan_tables"),
                                                                     .horizontal = Qt::ScrollBarAlwaysOff,
                                                                     .bare = true}),
                                    .showValidate = false},
                                   hostWindow());
    dialog->setObjectName(QStringLiteral("floor_plan_resources_dialog"));
    for (int column = 0; column < 4; ++column)
        layout->setColumnStretch(column, 1);
    int index = 0;
    for (const QJsonValue& value : tables) {
        const QJsonObject table = value.toObject();
        auto* cell = new TableCell(table, grid);
        cell->setMinimumHeight(std::max(60, int((size.width() - 30) / 4 / 1.618)));
        layout->addWidget(cell, index / 4, index % 4);
        const QString id = table.value(QLatin1String("_id")).toString();
        QObject::connect(cell, &QPushButton::clicked, dialog, [dialog, cell, id] {
            cell->setProperty("chosen", id);
            dialog->setProperty("chosen", id);
            dialog->accept();
        });
        ++index;
    }
    layout->setRowStretch(index / 4 + 1, 1);
    std::function<QString()> read = [dialog] { return dialog->property("chosen").toString(); };
    co_return co_await ui::ask(dialog, std::move(read));
}

QCoro::Task<std::optional<QString>> askShapeName(QString text)
{
    auto* field = focusedField(QStringLiteral("floor_plan_block_name"), text);
    const QSize size = share(0.3, 0.3);
    auto* dialog = new SuperDialog({.width = size.width(),
                                    .height = size.height(),
                                    .title = SuperDialog::titleLabel(i18n(QStringLiteral("floor_plan.block_name"))),
                                    .content = field},
                                   hostWindow());
    dialog->setObjectName(QStringLiteral("floor_plan_name_dialog"));
    std::function<QString()> read = [field] { return field->text(); };
    co_return co_await ui::ask(dialog, std::move(read));
}

} // namespace floor_plan_ui
