#include "ui/product/quantity_selector.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/product/product_choices.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/theme.h"
#include "ui/product/choice_tile.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
constexpr int kGap = 10;
constexpr int kHighest = 10;
} // namespace

QuantitySelector::QuantitySelector(QuantitySelectorOptions options, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"quantitySelector"_s);
    m_numbers = product_choices::quantityRange(options.maximum, options.minimum, options.firstValue);
    auto* grid = new QGridLayout;
    grid->setSpacing(kGap);
    grid->setContentsMargins(options.spacing, options.spacing, options.spacing, options.spacing);
    const int columns = qMax(1, options.crossAxisCount);
    int index = 0;
    for (int number : std::as_const(m_numbers)) {
        auto* tile = new ChoiceTile(QString::number(number), this);
        tile->setObjectName(u"quantity_%1"_s.arg(number));
        m_tiles.append(tile);
        grid->addWidget(tile, index / columns, index % columns);
        ++index;
        connect(tile, &QAbstractButton::clicked, this, [this, number] { Q_EMIT changed(number); });
    }
    m_custom = new ChoiceTile(u"..."_s, this);
    m_custom->setObjectName(u"quantityCustom"_s);
    grid->addWidget(m_custom, index / columns, index % columns);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    setLayout(grid);
    connect(m_custom, &QAbstractButton::clicked, this, [this] {
        runFor(
            this, askCustomQuantity(this),
            [this](std::optional<int> quantity) {
                if (quantity)
                    Q_EMIT changed(*quantity);
            },
            "manual quantity");
    });
    m_value = options.value - 1; // so that setValue paints the first state
    setValue(options.value);
}

void QuantitySelector::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles.at(i)->setChosen(m_numbers.at(i) == value);
    m_custom->setChosen(value > kHighest);
    m_custom->setLabel(value > kHighest ? QString::number(value) : u"..."_s);
}

QCoro::Task<std::optional<int>> QuantitySelector::askCustomQuantity(QWidget* parent)
{
    auto* dialog = new CustomQuantityDialog(parent ? parent->window() : hostWindow());
    const auto read = [dialog] { return dialog->typed(); };
    const std::optional<QString> typed = co_await ui::ask(dialog, read);
    if (!typed)
        co_return std::nullopt;
    bool ok = false;
    const int quantity = typed->toInt(&ok);
    if (!ok)
        co_return std::nullopt;
    co_return quantity;
}

CustomQuantitySelector::CustomQuantitySelector(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"customQuantitySelector"_s);
    auto* box = new QWidget(this);
    box->setObjectName(u"customQuantityBox"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(box, {.background = app_colors::white, .radius = 8});
    m_display = ui::label(m_typed, ui::TextRole::Body,
                          {.objectName = u"customQuantityText"_s,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter,
                           .pixelSize = 28,
                           .weight = QFont::DemiBold});
    ui::setTextColor(m_display, app_colors::black);
    box->setLayout(ui::vbox({m_display}, {.margins = {16, 10, 16, 10}}));
    auto* keypad = new NumericKeyboard({.validation = true,
                                        .validationLabel = i18n(u"general.validate_quantity"_s),
                                        .validationColor = banner_colors::green,
                                        .doubleZero = false,
                                        .sound = false},
                                       this);
    keypad->setObjectName(u"customQuantityKeypad"_s);
    setLayout(ui::vbox({box, ui::Item(keypad, 1)}, {.spacing = 12}));
    connect(keypad, &NumericKeyboard::keyPressed, this,
            [this](const QString& key) { show(product_choices::typeQuantityDigit(m_typed, key)); });
    connect(keypad, &NumericKeyboard::cleared, this, [this] { show(u"0"_s); });
    connect(keypad, &NumericKeyboard::validated, this, [this] { Q_EMIT validated(m_typed); });
}

void CustomQuantitySelector::show(const QString& typed)
{
    m_typed = typed;
    m_display->setText(typed);
}

namespace {

SuperDialogOptions customOptions(CustomQuantitySelector* entry)
{
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(i18n(u"cart.manual_quantity"_s));
    options.content = entry;
    options.size =
        DialogSize{.width = {.share = 1, .minus = 40, .atMost = 420}, .height = {.share = 0.7, .nearest = true}};
    options.showActions = false;
    return options;
}

} // namespace

CustomQuantityDialog::CustomQuantityDialog(QWidget* parent)
    : SuperDialog(customOptions(new CustomQuantitySelector), parent)
{
    setObjectName(u"customQuantityDialog"_s);
    auto* entry = findChild<CustomQuantitySelector*>();
    // The validate key closes the dialog first, then the owner gets the number.
    connect(entry, &CustomQuantitySelector::validated, this, [this](const QString& typed) {
        m_typed = typed;
        accept();
    });
}
