#include "ui/product/add_product_wizard.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/product/add_product_wizard_model.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"
#include "ui/common/wizard_entry.h"
#include "ui/product/linked_products.h"
#include "ui/product/product_choosers.h"
#include "ui/product/quantity_selector.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum Page { kAttributesPage = 0, kLinkedPage = 1, kProgressPage = 2 };

// The progress view both layouts show while the lines are priced and added.
QWidget* progressPage(const QString& name, bool withTexts)
{
    auto* page = new QWidget;
    page->setObjectName(u"progressPage"_s);
    std::vector<ui::Item> items{ui::stretch()};
    if (withTexts) {
        items.emplace_back(ui::label(name, ui::TextRole::Title,
                                     {.alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::DemiBold}));
        items.emplace_back(ui::label(i18n(u"general.add_in_progress"_s), ui::TextRole::Muted,
                                     {.objectName = u"progressText"_s, .alignment = Qt::AlignCenter, .pixelSize = 16}));
    }
    items.emplace_back(new Loader(38));
    items.emplace_back(ui::stretch());
    page->setLayout(ui::vbox(items, {.spacing = 16}));
    return page;
}

} // namespace

// ---- large ----

DialogOrderAddProduct::DialogOrderAddProduct(QJsonObject product, QWidget* parent)
    : SuperDialog(wizardDialogOptions(), parent)
{
    setObjectName(u"dialogOrderAddProduct"_s);
    m_model = new AddProductWizardModel(std::move(product), false, this);
    m_parts = makeWizardParts(m_model, {.attributes = 5, .prices = 5, .quantity = 7});
    const QString name = getInString(m_model->product(), u"name");

    QPushButton* close = wizardCloseIcon(u"wizardCloseIcon"_s);
    QLabel* title = ui::label(
        name, ui::TextRole::Title,
        {.objectName = u"wizardTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 26, .weight = QFont::DemiBold});
    m_summary = ui::label({}, ui::TextRole::Muted,
                          {.objectName = u"wizardSummary"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    m_header = new QWidget;
    m_header->setObjectName(u"wizardHeader"_s);
    m_header->setLayout(ui::hbox(
        {ui::space(48), ui::Item(ui::vbox({title, m_summary}, {.spacing = 4}), 1), ui::Item(close, 0, Qt::AlignTop)}));

    // Step "attributes": the attribute chooser on the left, price, quantity and pick-up on the right.
    auto* attributesPage = new QWidget;
    attributesPage->setObjectName(u"attributesPage"_s);
    attributesPage->setLayout(choiceColumns(m_parts));

    // Step "linked_products": the list, centred in half the width.
    auto* linkedPage = new QWidget;
    linkedPage->setObjectName(u"linkedPage"_s);
    if (m_parts.linked) {
        auto* scroll = choiceScroll(m_parts.linked, u"linkedScroll"_s);
        scroll->setFixedWidth(SuperDialog::screenSize().width() / 2);
        linkedPage->setLayout(ui::hbox({ui::stretch(), scroll, ui::stretch()}));
    }

    m_pages = new QStackedWidget;
    m_pages->setObjectName(u"wizardPages"_s);
    m_pages->insertWidget(kAttributesPage, attributesPage);
    m_pages->insertWidget(kLinkedPage, linkedPage);
    m_pages->insertWidget(kProgressPage, progressPage(name, true));

    QWidget* content = findChild<QWidget*>(u"wizardContent"_s);
    content->setLayout(ui::vbox({m_header, ui::Item(m_pages, 1)}, {.spacing = 12}));

    connect(m_model, &AddProductWizardModel::changed, this, &DialogOrderAddProduct::sync);
    connect(close, &QPushButton::clicked, this, [this] {
        if (!m_model->inProgress())
            reject();
    });
    connect(this, &SuperDialog::validateClicked, this, &DialogOrderAddProduct::onValidate);
    connect(this, &SuperDialog::closeClicked, this, &DialogOrderAddProduct::onClose);
    sync();
}

void DialogOrderAddProduct::sync()
{
    syncWizardParts(m_parts, *m_model);
    const bool busy = m_model->inProgress();
    const bool linkedStep = m_model->step() == AddProductWizardModel::Step::LinkedProducts;
    m_pages->setCurrentIndex(busy ? kProgressPage : linkedStep ? kLinkedPage : kAttributesPage);
    m_header->setVisible(!busy);
    const QString summary = linkedStep ? m_model->summary() : QString();
    m_summary->setText(summary);
    m_summary->setVisible(!summary.isEmpty());
    closeButton()->setVisible(!busy);
    validateButton()->setVisible(!busy);
    closeButton()->setText(i18n(linkedStep ? u"general.previous_step"_s : u"general.cancel"_s));
    const auto action = m_model->validateAction();
    validateButton()->setText(i18n(action == AddProductWizardModel::ValidateAction::NextStep
                                       ? u"general.next_step"_s
                                       : u"general.validate_selection"_s));
    validateButton()->setEnabled(action != AddProductWizardModel::ValidateAction::Disabled);
}

void DialogOrderAddProduct::onValidate()
{
    std::optional<QCoro::Task<bool>> task = m_model->validate();
    if (!task)
        return;
    // The lines are added by the domain task; the dialog only closes once it has ended.
    runFor(
        this, std::move(*task), [this](bool added) { done(added ? QDialog::Accepted : QDialog::Rejected); },
        "add product", [this] { reject(); });
}

void DialogOrderAddProduct::onClose()
{
    if (m_model->inProgress())
        return;
    if (m_model->step() == AddProductWizardModel::Step::LinkedProducts)
        m_model->previousStep();
    else
        reject();
}

// ---- phone ----

BuildBottomSheetContentAddProcuct::BuildBottomSheetContentAddProcuct(QJsonObject product, QWidget* parent)
    : WizardSheet(u"bottomSheetAddProduct"_s, parent)
{
    m_model = new AddProductWizardModel(std::move(product), true, this);
    m_parts = makeWizardParts(m_model, {.attributes = 3, .prices = 3, .quantity = 3});
    const QString name = getInString(m_model->product(), u"name");

    // One page, no headings: prices, quantity, attributes, linked products.
    auto* list = new QWidget;
    list->setLayout(ui::vbox({m_parts.prices, m_parts.quantity, m_parts.attributes, m_parts.linked, ui::stretch()},
                             {.margins = {10, 0, 10, 10}, .spacing = 14}));
    auto* editor = new QWidget;
    editor->setObjectName(u"sheetEditor"_s);
    editor->setLayout(ui::vbox({header(name), ui::Item(choiceScroll(list, u"sheetScroll"_s), 1), validateButton()},
                               {.margins = {8, 8, 8, 12}, .spacing = 8}));

    m_pages = new QStackedWidget;
    m_pages->addWidget(editor);
    m_pages->addWidget(progressPage(name, false));
    setLayout(ui::vbox({m_pages}));

    connect(m_model, &AddProductWizardModel::changed, this, &BuildBottomSheetContentAddProcuct::sync);
    connect(validateButton(), &QPushButton::clicked, this, &BuildBottomSheetContentAddProcuct::onValidate);
    sync();
}

bool BuildBottomSheetContentAddProcuct::busy() const { return m_model->inProgress(); }

void BuildBottomSheetContentAddProcuct::sync()
{
    syncWizardParts(m_parts, *m_model);
    m_pages->setCurrentIndex(m_model->inProgress() ? 1 : 0);
    validateButton()->setEnabled(m_model->validateAction() == AddProductWizardModel::ValidateAction::Validate);
}

void BuildBottomSheetContentAddProcuct::onValidate()
{
    if (std::optional<QCoro::Task<bool>> task = m_model->validate())
        finishWith(std::move(*task), "add product");
}

// ---- entry ----

QCoro::Task<bool> presentAddProductWizard(QJsonObject product, bool phoneSheet)
{
    const bool added = co_await presentWizard<DialogOrderAddProduct, BuildBottomSheetContentAddProcuct>(
        std::move(product), phoneSheet);
    // The large dialog never asks its opener for an after-add action: its line is in the cart, which the
    // line's own event has put in view on the order screen, and a refresh there would hide it again.
    co_return phoneSheet&& added;
}
