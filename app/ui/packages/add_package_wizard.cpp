#include "ui/packages/add_package_wizard.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/packages/package_wizard.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/wizard_entry.h"
#include "ui/packages/order_package_content.h"
#include "ui/product/linked_products.h"
#include "ui/product/product_choice_parts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

QWidget* progressPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"packageProgressPage"_s);
    page->setLayout(ui::vbox({ui::stretch(),
                              ui::label(i18n(u"general.add_in_progress"_s), ui::TextRole::Muted,
                                        {.alignment = Qt::AlignCenter, .pixelSize = 16}),
                              new Loader(38), ui::stretch()},
                             {.spacing = 16}));
    return page;
}

QLabel* messageLabel()
{
    QLabel* message = ui::label({}, ui::TextRole::Body,
                                {.objectName = u"packageMessage"_s, .alignment = Qt::AlignCenter, .pixelSize = 15});
    ui::setTextColor(message, alert_colors::text);
    message->hide();
    return message;
}

QPushButton* primaryButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setMinimumHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    ui::setRole(button, "accent");
    return button;
}

void showMessage(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

// ---- large ----

DialogOrderAddPackage::DialogOrderAddPackage(QJsonObject product, QWidget* parent)
    : SuperDialog(wizardDialogOptions(), parent)
{
    setObjectName(u"dialogOrderAddPackage"_s);
    m_model = new AddPackageWizardModel(std::move(product), false, this);
    QLabel* title = ui::label(
        getInString(m_model->package(), u"name"), ui::TextRole::Title,
        {.objectName = u"wizardTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::DemiBold});
    m_message = messageLabel();
    m_pages = new QStackedWidget;
    m_pages->addWidget(new OrderPackageContent(m_model->selection(), m_model));
    m_pages->addWidget(progressPage());
    QWidget* content = findChild<QWidget*>(u"wizardContent"_s);
    content->setLayout(ui::vbox({title, m_message, ui::Item(m_pages, 1)}, {.spacing = 8}));

    connect(m_model, &AddPackageWizardModel::changed, this, &DialogOrderAddPackage::sync);
    connect(this, &SuperDialog::validateClicked, this, &DialogOrderAddPackage::onValidate);
    connect(this, &SuperDialog::closeClicked, this, &DialogOrderAddPackage::onClose);
    sync();
}

void DialogOrderAddPackage::sync()
{
    const bool busy = m_model->inProgress();
    const bool linkedStep = m_model->step() == AddPackageWizardModel::Step::LinkedProducts;
    m_pages->setCurrentIndex(busy ? 1 : 0);
    closeButton()->setVisible(!busy);
    validateButton()->setVisible(!busy);
    closeButton()->setText(i18n(linkedStep ? u"general.previous_step"_s : u"general.cancel"_s));
    validateButton()->setText(i18n(m_model->validateAction() == AddPackageWizardModel::ValidateAction::NextStep
                                       ? u"general.next_step"_s
                                       : u"general.validate_selection"_s));
    showMessage(m_message, m_model->message());
}

void DialogOrderAddPackage::onValidate()
{
    std::optional<QCoro::Task<PackageAddOutcome>> task = m_model->validate();
    if (!task)
        return;
    runFor(
        this, std::move(*task),
        [this](const PackageAddOutcome& outcome) {
            if (outcome.added)
                accept();
            else
                m_model->validationEnded(outcome);
        },
        "add package", [this] { m_model->validationEnded({}); });
}

void DialogOrderAddPackage::onClose()
{
    if (m_model->inProgress())
        return;
    if (m_model->step() == AddPackageWizardModel::Step::LinkedProducts)
        m_model->previousStep();
    else
        reject();
}

// ---- phone ----

OrderBottomSheetPackageContent::OrderBottomSheetPackageContent(PackageSelectionModel* model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(u"orderBottomSheetPackageContent"_s);
    m_tiles = new PackageItemTiles(model, true);
    setLayout(ui::vbox({choiceScroll(m_tiles, u"packageItemsScroll"_s)}));
    connect(model, &PackageSelectionModel::changed, m_tiles, &PackageItemTiles::sync);
    connect(m_tiles, &PackageItemTiles::picked, this, [this](qsizetype item, qsizetype) {
        if (!PackageSelectionModel::needsCustomisation(m_model->choice(item)))
            return;
        auto* content = new OrderBottomSheetPackageAttributesContent(m_model);
        auto* sheet = new BottomSheet(content, hostWindow());
        connect(content, &OrderBottomSheetPackageAttributesContent::done, sheet,
                [sheet](bool validated) { sheet->dismiss(validated ? 1 : 0); });
        fireAndForget(showBottomSheet(sheet), "package customisation sheet");
    });
}

OrderBottomSheetPackageAttributesContent::OrderBottomSheetPackageAttributesContent(PackageSelectionModel* model,
                                                                                   QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"orderBottomSheetPackageAttributesContent"_s);
    QPushButton* close = wizardCloseIcon(u"packageSheetClose"_s);
    QLabel* title = ui::label(getInString(model->currentChoice(), u"name"), ui::TextRole::Title,
                              {.objectName = u"packageSheetTitle"_s,
                               .alignment = Qt::AlignCenter,
                               .pixelSize = 20,
                               .weight = QFont::DemiBold});
    auto* editor = new PackageChoiceEditor(model, true);
    connect(model, &PackageSelectionModel::changed, editor, &PackageChoiceEditor::sync);
    QPushButton* validate = primaryButton(u"packageSheetValidate"_s, i18n(u"general.validate_selection"_s));
    setLayout(ui::vbox({ui::hbox({close, ui::Item(title, 1), ui::space(48)}),
                        ui::Item(choiceScroll(editor, u"packageSheetScroll"_s), 1), validate},
                       {.margins = {8, 8, 8, 12}, .spacing = 8}));
    connect(close, &QPushButton::clicked, this, [this] { Q_EMIT done(false); });
    connect(validate, &QPushButton::clicked, this, [this] { Q_EMIT done(true); });
}

BuildBottomSheetContentAddPackage::BuildBottomSheetContentAddPackage(QJsonObject product, QWidget* parent)
    : WizardSheet(u"bottomSheetAddPackage"_s, parent)
{
    m_model = new AddPackageWizardModel(std::move(product), true, this);
    m_message = messageLabel();
    m_pages = new QStackedWidget;
    m_pages->addWidget(new OrderBottomSheetPackageContent(m_model->selection()));
    auto* linkedPage = new QWidget;
    if (m_model->hasLinkedProducts()) {
        m_linked = new LinkedProducts(m_model->linkedProductsSelected(), u"list"_s);
        m_linked->setObjectName(u"packageLinkedProducts"_s);
        linkedPage->setLayout(ui::vbox({choiceScroll(m_linked, u"packageLinkedScroll"_s)}));
        AddPackageWizardModel* owner = m_model;
        connect(m_linked, &LinkedProducts::plusTapped, owner, [owner](const QJsonObject& selection, int quantity) {
            owner->setLinkedQuantity(getIn(selection, u"product._id"), quantity);
        });
        connect(m_linked, &LinkedProducts::minusTapped, owner, [owner](const QJsonObject& selection, int quantity) {
            owner->setLinkedQuantity(getIn(selection, u"product._id"), quantity);
        });
        connect(m_linked, &LinkedProducts::pickUpLaterTapped, owner, [owner](const QJsonObject& selection, bool on) {
            owner->setLinkedPickedUpLater(getIn(selection, u"product._id"), on);
        });
    }
    m_pages->addWidget(linkedPage);
    m_pages->addWidget(progressPage());
    setLayout(
        ui::vbox({header(getInString(m_model->package(), u"name")), m_message, ui::Item(m_pages, 1), validateButton()},
                 {.margins = {8, 8, 8, 12}, .spacing = 8}));
    connect(m_model, &AddPackageWizardModel::changed, this, &BuildBottomSheetContentAddPackage::sync);
    connect(validateButton(), &QPushButton::clicked, this, &BuildBottomSheetContentAddPackage::onValidate);
    sync();
}

bool BuildBottomSheetContentAddPackage::busy() const { return m_model->inProgress(); }

void BuildBottomSheetContentAddPackage::sync()
{
    const bool running = m_model->inProgress();
    const bool linkedStep = m_model->step() == AddPackageWizardModel::Step::LinkedProducts;
    m_pages->setCurrentIndex(running ? 2 : linkedStep ? 1 : 0);
    validateButton()->setVisible(!running);
    validateButton()->setText(i18n(m_model->validateAction() == AddPackageWizardModel::ValidateAction::NextStep
                                       ? u"general.next_step"_s
                                       : u"general.validate_selection"_s));
    if (m_linked)
        m_linked->setSelections(m_model->linkedProductsSelected());
    showMessage(m_message, m_model->message());
}

void BuildBottomSheetContentAddPackage::onValidate()
{
    std::optional<QCoro::Task<PackageAddOutcome>> task = m_model->validate();
    if (!task)
        return;
    runFor(
        this, std::move(*task),
        [this](const PackageAddOutcome& outcome) {
            if (outcome.added)
                Q_EMIT finished(true);
            else
                m_model->validationEnded(outcome);
        },
        "add package", [this] { m_model->validationEnded({}); });
}

// ---- entry ----

QCoro::Task<bool> presentAddPackage(QJsonObject product, bool phoneSheet)
{
    return presentWizard<DialogOrderAddPackage, BuildBottomSheetContentAddPackage>(std::move(product), phoneSheet);
}
