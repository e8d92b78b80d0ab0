#include "ui/product/line_edit_dialogs.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/order/order_requests.h"
#include "domain/product/line_edit.h"
#include "domain/product/product_choices.h"
#include "ui/common/dialog_header.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/theme.h"
#include "ui/product/product_choosers.h"
#include "ui/product/quantity_selector.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

SuperDialogOptions editorOptions()
{
    SuperDialogOptions options;
    options.showTitle = false;
    options.contentPadding = QMargins(12, 12, 12, 0);
    options.size = DialogSize::wizard();
    options.content = new QWidget;
    options.content->setObjectName(u"editorContent"_s);
    options.validateLabel = i18n(u"general.validate_selection"_s);
    options.validateAction = [] {};
    return options;
}

} // namespace

// ---- product-line editor ----

DialogOrderEditLineProduct::DialogOrderEditLineProduct(QJsonObject line, QWidget* parent)
    : SuperDialog(editorOptions(), parent)
{
    setObjectName(u"dialogOrderEditLineProduct"_s);
    m_model = new EditLineProductModel(std::move(line), this);
    const QJsonObject& product = m_model->product();
    const QString name = getInString(product, u"name");

    if (!getInBool(product, u"use_dynamic_price")) {
        m_parts.prices = new OrderProductPrices(product, m_model->priceSelected(), false, 5);
        connect(m_parts.prices, &OrderProductPrices::selected, m_model, &EditLineProductModel::selectPrice);
    }
    m_parts.quantity = new QuantitySelector({.value = m_model->quantity(),
                                             .crossAxisCount = 7,
                                             .maximum = 10,
                                             .minimum = 0,
                                             .firstValue = 0,
                                             .spacing = 10});
    connect(m_parts.quantity, &QuantitySelector::changed, m_model, &EditLineProductModel::setQuantity);
    if (m_model->productHasAttributes()) {
        m_parts.attributes = new OrderProductAttributes(product, m_model->attributesSelected(), {.crossAxisCount = 5});
        connect(m_parts.attributes, &OrderProductAttributes::valueTapped, m_model, &EditLineProductModel::tapAttribute);
        connect(m_parts.attributes, &OrderProductAttributes::textEntered, m_model,
                &EditLineProductModel::setAttributeText);
    }
    if (getInBool(product, u"pos_pick_up_later")) {
        m_parts.pickUpLater = new OrderProductPickUpLater(m_model->isPickedUpLater());
        connect(m_parts.pickUpLater, &OrderProductPickUpLater::changed, m_model,
                &EditLineProductModel::setPickedUpLater);
    }

    QPushButton* close = ui::closeButton(u"editorCloseIcon"_s);
    QLabel* title = ui::label(
        name, ui::TextRole::Title,
        {.objectName = u"editorTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 26, .weight = QFont::DemiBold});
    auto* editor = new QWidget;
    editor->setLayout(ui::vbox({ui::dialogHeader(title, close, {.centred = true}), ui::Item(choiceColumns(m_parts), 1)},
                               {.spacing = 12}));

    auto* progress = new QWidget;
    progress->setObjectName(u"progressPage"_s);
    progress->setLayout(ui::vbox({ui::stretch(),
                                  ui::label(name, ui::TextRole::Title,
                                            {.alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::DemiBold}),
                                  ui::label(i18n(u"general.edit_in_progress"_s), ui::TextRole::Muted,
                                            {.alignment = Qt::AlignCenter, .pixelSize = 16}),
                                  new Loader(38), ui::stretch()},
                                 {.spacing = 16}));
    m_pages = new QStackedWidget;
    m_pages->addWidget(editor);
    m_pages->addWidget(progress);
    findChild<QWidget*>(u"editorContent"_s)->setLayout(ui::vbox({m_pages}));

    connect(m_model, &EditLineProductModel::changed, this, &DialogOrderEditLineProduct::sync);
    connect(close, &QPushButton::clicked, this, [this] {
        if (!m_model->inProgress())
            reject();
    });
    connect(this, &SuperDialog::validateClicked, this, &DialogOrderEditLineProduct::onValidate);
    sync();
}

void DialogOrderEditLineProduct::sync()
{
    if (m_parts.prices)
        m_parts.prices->setSelected(m_model->priceSelected());
    m_parts.quantity->setValue(m_model->quantity());
    if (m_parts.attributes)
        m_parts.attributes->setSelection(m_model->attributesSelected());
    if (m_parts.pickUpLater)
        m_parts.pickUpLater->setValue(m_model->isPickedUpLater());
    const bool busy = m_model->inProgress();
    m_pages->setCurrentIndex(busy ? 1 : 0);
    closeButton()->setVisible(!busy);
    validateButton()->setVisible(!busy);
}

void DialogOrderEditLineProduct::onValidate()
{
    std::optional<QCoro::Task<LineChangeResult>> task = m_model->validate();
    if (!task)
        return;
    runFor(
        this, std::move(*task),
        [this](LineChangeResult result) {
            m_model->finish(result);
            if (result.ok())
                accept();
        },
        "edit product line",
        [this] {
            m_model->finish({LineChangeResult::Status::NoAnswer, {}});
        });
}

QCoro::Task<bool> DialogOrderEditLineProduct::present(QJsonObject line)
{
    auto* dialog = new DialogOrderEditLineProduct(std::move(line), hostWindow());
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}

// ---- slice / split ----

namespace {

SuperDialogOptions lineActionsOptions()
{
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(i18n(u"order.update_line_quantity"_s));
    options.content = new QWidget;
    options.content->setObjectName(u"lineActionsContent"_s);
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 360, .nearest = true},
                              .height = {.share = 0.7, .minus = 140, .nearest = true}};
    return options;
}

} // namespace

DialogLineActions::DialogLineActions(QWidget* parent) : SuperDialog(lineActionsOptions(), parent)
{
    setObjectName(u"dialogLineActions"_s);
    m_slice = new QPushButton(i18n(u"order.line_slice"_s));
    m_slice->setObjectName(u"modeSlice"_s);
    m_split = new QPushButton(i18n(u"order.line_split"_s));
    m_split->setObjectName(u"modeSplit"_s);
    for (QPushButton* b : {m_slice, m_split}) {
        b->setMinimumHeight(48);
        b->setCursor(Qt::PointingHandCursor);
    }
    m_help = ui::label({}, ui::TextRole::Muted, {.objectName = u"modeHelp"_s, .pixelSize = 14});
    auto* box = new QWidget;
    box->setObjectName(u"lineQuantityBox"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(box, {.background = app_colors::white, .radius = 8});
    m_display = ui::label(m_typed, ui::TextRole::Body,
                          {.objectName = u"lineQuantityText"_s,
                           .alignment = Qt::AlignRight | Qt::AlignVCenter,
                           .pixelSize = 26,
                           .weight = QFont::DemiBold});
    ui::setTextColor(m_display, app_colors::black);
    box->setLayout(ui::vbox({m_display}, {.margins = {14, 8, 14, 8}}));
    auto* keypad = new NumericKeyboard({.validation = false, .doubleZero = false});
    keypad->setObjectName(u"lineActionsKeypad"_s);
    findChild<QWidget*>(u"lineActionsContent"_s)
        ->setLayout(ui::vbox(
            {ui::hbox({ui::Item(m_slice, 1), ui::Item(m_split, 1)}, {.spacing = 10}), m_help, box, ui::Item(keypad, 1)},
            {.spacing = 12}));
    connect(m_slice, &QPushButton::clicked, this, [this] {
        m_mode = u"slice"_s;
        sync();
    });
    connect(m_split, &QPushButton::clicked, this, [this] {
        m_mode = u"split"_s;
        sync();
    });
    connect(keypad, &NumericKeyboard::keyPressed, this, [this](const QString& key) {
        m_typed = product_choices::typeQuantityDigit(m_typed, key);
        sync();
    });
    connect(keypad, &NumericKeyboard::cleared, this, [this] {
        m_typed = u"0"_s;
        sync();
    });
    sync();
}

void DialogLineActions::sync()
{
    ui::setButtonColors(m_slice, m_mode == u"slice" ? app_colors::primary : tw_colors::grey800, app_colors::white);
    ui::setButtonColors(m_split, m_mode == u"split" ? app_colors::primary : tw_colors::grey800, app_colors::white);
    m_help->setText(i18n(m_mode == u"split" ? u"order.line_split_helper"_s : u"order.line_slice_helper"_s));
    m_display->setText(m_typed);
}

QCoro::Task<std::optional<std::pair<QString, QString>>> DialogLineActions::ask()
{
    auto* dialog = new DialogLineActions(hostWindow());
    const auto read = [dialog] { return std::pair{dialog->mode(), dialog->typed()}; };
    co_return co_await ui::ask(dialog, read);
}

QCoro::Task<bool> DialogLineActions::present(QJsonObject line)
{
    const std::optional<std::pair<QString, QString>> chosen = co_await ask();
    if (!chosen)
        co_return false;
    // The server decides what a quantity of 0 means.
    const QJsonObject body{{u"quantity"_s, chosen->second.toInt()}};
    const std::optional<QJsonValue> answer = co_await editLineQty(getInString(line, u"_id"), body, chosen->first);
    co_return readLineChangeAnswer(answer).ok();
}

// ---- quantity mode ----

namespace {

SuperDialogOptions quantityModeOptions()
{
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(i18n(u"order.update_line_quantity"_s));
    options.content = new QWidget;
    options.content->setObjectName(u"quantityModeContent"_s);
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 340, .nearest = true}};
    options.showValidate = false;
    return options;
}

} // namespace

DialogAlertQuantityMode::DialogAlertQuantityMode(QWidget* parent) : SuperDialog(quantityModeOptions(), parent)
{
    setObjectName(u"dialogAlertQuantityMode"_s);
    auto* add = new QPushButton(i18n(u"order.update_line_quantity_add_line"_s));
    add->setObjectName(u"modeAdd"_s);
    ui::setRole(add, "accent");
    auto* update = new QPushButton(i18n(u"order.update_line_quantity_add_quantity"_s));
    update->setObjectName(u"modeUpdate"_s);
    ui::setRole(update, "grey800");
    for (QPushButton* b : {add, update})
        b->setMinimumHeight(48);
    findChild<QWidget*>(u"quantityModeContent"_s)
        ->setLayout(ui::vbox({ui::label(i18n(u"order.update_line_quantity_helper"_s), ui::TextRole::Body,
                                        {.alignment = Qt::AlignCenter, .pixelSize = 15}),
                              ui::label(i18n(u"order.update_line_quantity_choose_action"_s), ui::TextRole::Muted,
                                        {.alignment = Qt::AlignCenter, .pixelSize = 15}),
                              add, update},
                             {.spacing = 12}));
    connect(add, &QPushButton::clicked, this, [this] { answerAndClose(u"add"_s); });
    connect(update, &QPushButton::clicked, this, [this] { answerAndClose(u"update"_s); });
    // The close button closes the dialog itself, after this.
    connect(this, &SuperDialog::closeClicked, this, [this] {
        m_answer = u"cancel"_s;
        Q_EMIT answered(m_answer);
    });
}

void DialogAlertQuantityMode::answerAndClose(const QString& answer)
{
    m_answer = answer;
    Q_EMIT answered(answer);
    accept();
}

QCoro::Task<QString> DialogAlertQuantityMode::present()
{
    // Dismissed some other way: no answer, an empty text.
    const std::optional<QString> answer = co_await ui::ask(new DialogAlertQuantityMode(hostWindow()));
    co_return answer.value_or(QString());
}
