#include "ui/cash_register/detail_cash_keyboard.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/cash_register/cash_rules.h"
#include "ui/cash_register/cash_dialog_parts.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/order/dialog_quantity_entry.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace cash_dialogs;

namespace {

Argb denominationColor(const QString& key)
{
    using namespace tw_colors;
    static const QHash<QString, Argb> colors{{u"5000"_s, orange400}, {u"2000"_s, blue400}, {u"1000"_s, red400},
                                             {u"500"_s, grey400},    {u"200"_s, amber400}, {u"100"_s, grey300},
                                             {u"50"_s, yellow300},   {u"20"_s, yellow300}, {u"10"_s, yellow300},
                                             {u"5"_s, orange600},    {u"2"_s, orange600},  {u"1"_s, orange600}};
    return colors.value(key, app_colors::white);
}

} // namespace

DetailCashKeyboard::DetailCashKeyboard(const QJsonObject& counts, QWidget* parent) : QWidget(parent), m_counts(counts)
{
    setObjectName(u"detailCashKeyboard"_s);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (const cash::Denomination& d : cash::denominations()) {
        auto* label = ui::label(d.label, ui::TextRole::Body,
                                {.alignment = Qt::AlignCenter, .pixelSize = 16, .weight = QFont::Bold});
        ui::setTextColor(label, denominationColor(d.key));
        auto* minus = flatButton(u"−"_s, u"cashMinus_"_s + d.key, tw_colors::grey800);
        auto* count = flatButton(u"0"_s, u"cashCount_"_s + d.key, tw_colors::grey700);
        auto* plus = flatButton(u"+"_s, u"cashPlus_"_s + d.key, tw_colors::grey800);
        for (QPushButton* b : {minus, count, plus})
            b->setFixedHeight(60);
        const QString key = d.key;
        const QString title = d.label;
        connect(minus, &QPushButton::clicked, this, [this, key] { step(key, -1); });
        connect(plus, &QPushButton::clicked, this, [this, key] { step(key, +1); });
        connect(count, &QPushButton::clicked, this, [this, key, title] {
            QPointer<DetailCashKeyboard> self(this);
            std::function<void(std::optional<QString>)> typed = [self, key](std::optional<QString> value) {
                if (self && value)
                    self->setCount(key, value->toInt());
            };
            const QString question = i18n(u"payment_location.number_cash_detail"_s, {{u"label"_s, title}});
            fireAndForget(
                [](QString question, std::function<void(std::optional<QString>)> typed) -> QCoro::Task<void> {
                    const std::optional<QString> value = co_await DialogQuantityEntry::ask(question, u"0"_s);
                    typed(value);
                }(question, std::move(typed)),
                "cash register: a count");
        });
        auto* row = new QWidget;
        row->setLayout(ui::hbox({{label, 1}, {minus, 1}, {count, 1}, {plus, 1}}, {.spacing = 4}));
        grid->addWidget(row, d.row - 1, d.column - 1);
        m_countButtons.push_back({key, count});
    }
    auto* clearKey = flatButton(u"C"_s, u"cashClear"_s, tw_colors::red400);
    clearKey->setFixedHeight(60);
    connect(clearKey, &QPushButton::clicked, this, &DetailCashKeyboard::clear);
    grid->addWidget(clearKey, 4, 1);
    setLayout(grid);
    refresh();
}

void DetailCashKeyboard::step(const QString& key, int delta)
{
    bool changed = false;
    m_counts = cash::stepCount(m_counts, key, delta, &changed);
    if (!changed)
        return;
    refresh();
    emit countsChanged(delta < 0 ? u"-"_s + key : key, m_counts);
}

void DetailCashKeyboard::setCount(const QString& key, int count)
{
    m_counts.insert(key, qMax(0, count));
    refresh();
    emit countsChanged(key, m_counts);
}

void DetailCashKeyboard::clear()
{
    m_counts = {};
    refresh();
    emit cleared();
}

void DetailCashKeyboard::refresh()
{
    for (const auto& [key, button] : m_countButtons)
        button->setText(QString::number(m_counts.value(key).toInteger()));
}
