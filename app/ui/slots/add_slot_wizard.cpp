#include "ui/slots/add_slot_wizard.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/slots/add_slot_wizard_model.h"
#include "domain/slots/slot_days.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/wizard_entry.h"
#include "ui/product/linked_products.h"
#include "ui/product/product_choice_parts.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/slot_grid_view.h"
#include "ui/slots/slot_views.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

enum SlotArea { kAreaLoading = 0, kAreaGrid = 1, kAreaFailed = 2 };

QWidget* progressPage(const QString& name, const QString& textKey)
{
    auto* page = new QWidget;
    page->setObjectName(u"progressPage"_s);
    std::vector<ui::Item> items{ui::stretch()};
    if (!textKey.isEmpty()) {
        items.emplace_back(ui::label(name, ui::TextRole::Title,
                                     {.alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::DemiBold}));
        items.emplace_back(ui::label(i18n(textKey), ui::TextRole::Muted,
                                     {.objectName = u"progressText"_s, .alignment = Qt::AlignCenter, .pixelSize = 16}));
    }
    items.emplace_back(ui::Item(new Loader(38), 0, Qt::AlignCenter));
    items.emplace_back(ui::stretch());
    page->setLayout(ui::vbox(items, {.spacing = 16}));
    return page;
}

QScrollArea* scrolled(QWidget* content, const QString& name)
{
    auto* scroll = ui::scrollArea(content, {.objectName = name, .horizontal = Qt::ScrollBarAlwaysOff, .touch = false});
    // The dialog's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// The day's slot area: loading, the day over the grid, or the failure with a retry.
QStackedWidget* slotArea(SlotWizardParts& parts, int columns, AddSlotWizardModel* model)
{
    parts.grid = new OrderRoomSlotsAvailability(columns);
    parts.dayTitle = ui::label(
        {}, ui::TextRole::Title,
        {.objectName = u"slotDayTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 18, .weight = QFont::DemiBold});
    auto* gridPage = new QWidget;
    gridPage->setLayout(ui::vbox({parts.dayTitle, parts.grid, ui::stretch()}, {.spacing = 4}));
    auto* retry = new QPushButton(i18n(u"general.retry"_s));
    retry->setObjectName(u"slotsRetry"_s);
    retry->setMinimumHeight(44);
    auto* failed = new QWidget;
    failed->setLayout(ui::vbox({ui::stretch(),
                                ui::label(i18n(u"slot.load_failed"_s), ui::TextRole::Muted,
                                          {.objectName = u"slotsFailedText"_s, .alignment = Qt::AlignCenter}),
                                ui::Item(retry, 0, Qt::AlignCenter), ui::stretch()},
                               {.spacing = 10}));
    auto* area = new QStackedWidget;
    area->setObjectName(u"slotArea"_s);
    area->insertWidget(kAreaLoading, new Loader(38));
    area->insertWidget(kAreaGrid, gridPage);
    area->insertWidget(kAreaFailed, failed);
    QObject::connect(retry, &QPushButton::clicked, model, [model] { model->retryLoad(); });
    QObject::connect(parts.grid, &OrderRoomSlotsAvailability::slotPicked, model,
                     [model](const QJsonObject& slot) { model->selectSlot(slot); });
    parts.slotArea = area;
    return area;
}

void makeChoosers(SlotWizardParts& parts, AddSlotWizardModel* model, int attributeColumns, int playerColumns)
{
    if (model->roomHasAttributes()) {
        parts.attributes = new OrderRoomAttributes(
            model->choosersLine(), model->room(),
            [model](QJsonObject value, bool was) { model->tapAttribute(value, was); },
            [model](QString id, QString text) { model->setAttributeText(id, text); }, attributeColumns,
            QMargins(10, 0, 10, 0));
    }
    parts.players = new OrderRoomSlotCustomerCategories(model->room(), model->choosersLine(), playerColumns,
                                                        [model](QJsonObject report) { model->setPlayers(report); });
    if (model->hasLinkedProducts()) {
        parts.linked = new LinkedProducts(model->linkedProductsSelected(), u"list"_s);
        QObject::connect(parts.linked, &LinkedProducts::plusTapped, model, [model](const QJsonObject& s, int q) {
            model->setLinkedQuantity(getIn(s, u"product._id"), q);
        });
        QObject::connect(parts.linked, &LinkedProducts::minusTapped, model, [model](const QJsonObject& s, int q) {
            model->setLinkedQuantity(getIn(s, u"product._id"), q);
        });
        QObject::connect(
            parts.linked, &LinkedProducts::pickUpLaterTapped, model,
            [model](const QJsonObject& s, bool on) { model->setLinkedPickedUpLater(getIn(s, u"product._id"), on); });
    }
}

void syncParts(SlotWizardParts& parts, const AddSlotWizardModel& model, bool hideWhileSelected)
{
    const DaySlotsLoader* loader = model.loader();
    const auto state = loader->state();
    int area = state == DaySlotsLoader::State::Loaded   ? kAreaGrid
               : state == DaySlotsLoader::State::Failed ? kAreaFailed
                                                        : kAreaLoading;
    // The phone keeps its grid while a slot is chosen: its slot is not being replaced.
    if (hideWhileSelected && model.hasSlot() && state == DaySlotsLoader::State::Loading)
        area = kAreaGrid;
    parts.slotArea->setCurrentIndex(area);
    if (state == DaySlotsLoader::State::Loaded && parts.shownGeneration != loader->generation()) {
        parts.shownGeneration = loader->generation();
        parts.grid->setSlots(loader->slotList());
    }
    parts.dayTitle->setText(formatSkeleton(parisMidnight(model.day()), u"MMMMEEEEd"));
    const QJsonObject line = model.choosersLine();
    if (parts.attributes)
        parts.attributes->setLine(line);
    parts.players->setLine(line);
    if (parts.linked)
        parts.linked->setSelections(model.linkedProductsSelected());
}

QString slotStartText(const QJsonObject& slot)
{
    const std::optional<QDateTime> start = instantOf(getIn(slot, u"start"));
    return start ? start->toString(u"HH:mm"_s) : QString();
}

} // namespace

// ---- large ----

DialogOrderAddSlot::DialogOrderAddSlot(QJsonObject room, QWidget* parent) : SuperDialog(wizardDialogOptions(), parent)
{
    setObjectName(u"dialogOrderAddSlot"_s);
    m_model = new AddSlotWizardModel(std::move(room), false, this);
    const QString name = getInString(m_model->room(), u"name");

    QPushButton* close = wizardCloseIcon(u"wizardCloseIcon"_s);
    QLabel* title = ui::label(
        name, ui::TextRole::Title,
        {.objectName = u"wizardTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 26, .weight = QFont::DemiBold});
    m_summary = ui::label({}, ui::TextRole::Muted,
                          {.objectName = u"wizardSummary"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    m_playersTitle = ui::label({}, ui::TextRole::Muted,
                               {.objectName = u"wizardPlayersTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 14});
    m_attributesTitle =
        ui::label({}, ui::TextRole::Muted,
                  {.objectName = u"wizardAttributesTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 14});
    m_header = new QWidget;
    m_header->setObjectName(u"wizardHeader"_s);
    m_header->setLayout(ui::hbox(
        {ui::space(48), ui::Item(ui::vbox({title, m_summary, m_playersTitle, m_attributesTitle}, {.spacing = 4}), 1),
         ui::Item(close, 0, Qt::AlignTop)}));

    // Step "slot": the calendar on the left, the day's slots on the right.
    m_parts.calendar = new CalendarFull([this](QDate day) { m_model->setDay(day); }, 1.2);
    auto* calendarBox = new QWidget;
    calendarBox->setLayout(ui::vbox({m_parts.calendar, ui::stretch()}, {.margins = {20, 20, 20, 20}}));
    auto* slotPage = new QWidget;
    slotPage->setObjectName(u"slotPage"_s);
    slotPage->setLayout(
        ui::hbox({ui::Item(calendarBox, 1), ui::Item(scrolled(slotArea(m_parts, 6, m_model), u"slotScroll"_s), 1)},
                 {.spacing = 12}));

    // Step "customer_categories": options on the left, players on the right.
    makeChoosers(m_parts, m_model, 5, 7);
    QWidget* left = m_parts.attributes ? static_cast<QWidget*>(m_parts.attributes)
                                       : ui::label(i18n(u"general.no_options"_s), ui::TextRole::Muted,
                                                   {.objectName = u"noOptions"_s, .alignment = Qt::AlignCenter});
    auto* playersPage = new QWidget;
    playersPage->setObjectName(u"playersPage"_s);
    playersPage->setLayout(ui::hbox({ui::Item(scrolled(left, u"attributesScroll"_s), 1),
                                     ui::Item(scrolled(m_parts.players, u"playersScroll"_s), 1)},
                                    {.spacing = 12}));

    auto* linkedPage = new QWidget;
    linkedPage->setObjectName(u"linkedPage"_s);
    if (m_parts.linked) {
        auto* scroll = scrolled(m_parts.linked, u"linkedScroll"_s);
        scroll->setFixedWidth(SuperDialog::screenSize().width() / 2);
        linkedPage->setLayout(ui::hbox({ui::stretch(), scroll, ui::stretch()}));
    }

    m_pages = new QStackedWidget;
    m_pages->setObjectName(u"wizardPages"_s);
    m_pages->addWidget(slotPage);
    m_pages->addWidget(playersPage);
    m_pages->addWidget(linkedPage);
    m_pages->addWidget(progressPage(name, u"general.add_in_progress"_s));

    QWidget* content = findChild<QWidget*>(u"wizardContent"_s);
    content->setLayout(ui::vbox({m_header, ui::Item(m_pages, 1)}, {.spacing = 12}));

    connect(m_model, &AddSlotWizardModel::changed, this, &DialogOrderAddSlot::sync);
    connect(close, &QPushButton::clicked, this, [this] {
        if (!m_model->inProgress())
            reject();
    });
    connect(this, &SuperDialog::validateClicked, this, &DialogOrderAddSlot::onValidate);
    connect(this, &SuperDialog::closeClicked, this, &DialogOrderAddSlot::onClose);
    sync();
}

void DialogOrderAddSlot::sync()
{
    syncParts(m_parts, *m_model, false);
    using Step = AddSlotWizardModel::Step;
    const bool busy = m_model->inProgress();
    const Step step = m_model->step();
    m_pages->setCurrentIndex(busy ? 3 : step == Step::Slot ? 0 : step == Step::CustomerCategories ? 1 : 2);
    m_header->setVisible(!busy);
    const bool afterSlot = step != Step::Slot && m_model->hasSlot();
    m_summary->setText(afterSlot ? formatSkeleton(parisMidnight(m_model->day()), u"MMMMEEEEd") + u' '
                                       + slotStartText(m_model->slotSelected())
                                 : QString());
    m_summary->setVisible(afterSlot);
    const bool linkedStep = step == Step::LinkedProducts;
    m_playersTitle->setText(linkedStep ? customerCategoriesTitle(m_model->customerCategoriesSelected()) : QString());
    m_attributesTitle->setText(linkedStep ? attributesTitle(m_model->attributesSelected()) : QString());
    m_playersTitle->setVisible(linkedStep);
    m_attributesTitle->setVisible(linkedStep);
    closeButton()->setVisible(!busy);
    closeButton()->setText(i18n(step == Step::Slot ? u"general.cancel"_s : u"general.previous_step"_s));
    const auto action = m_model->validateAction();
    validateButton()->setVisible(action != AddSlotWizardModel::ValidateAction::Hidden);
    validateButton()->setText(i18n(action == AddSlotWizardModel::ValidateAction::NextStep
                                       ? u"general.next_step"_s
                                       : u"general.validate_selection"_s));
}

void DialogOrderAddSlot::onValidate()
{
    std::optional<QCoro::Task<bool>> task = m_model->validate();
    if (!task)
        return;
    runFor(
        this, std::move(*task), [this](bool added) { done(added ? QDialog::Accepted : QDialog::Rejected); }, "add slot",
        [this] { reject(); });
}

void DialogOrderAddSlot::onClose()
{
    if (m_model->inProgress())
        return;
    if (m_model->step() == AddSlotWizardModel::Step::Slot)
        reject();
    else
        m_model->previousStep();
}

// ---- phone ----

BuildBottomSheetContentAddRoom::BuildBottomSheetContentAddRoom(QJsonObject room, QWidget* parent)
    : WizardSheet(u"bottomSheetAddRoom"_s, parent)
{
    m_model = new AddSlotWizardModel(std::move(room), true, this);
    const QString name = getInString(m_model->room(), u"name");

    m_parts.calendar = new CalendarFull([this](QDate day) { m_model->setDay(day); }, 0.8);
    // Tall cells: the calendar takes the height its six rows need rather than a fixed one.
    QStackedWidget* area = slotArea(m_parts, 4, m_model);
    makeChoosers(m_parts, m_model, 4, 4);

    std::vector<ui::Item> choices;
    if (m_parts.attributes) {
        choices.emplace_back(ui::label(i18n(u"general.options"_s), ui::TextRole::Title,
                                       {.objectName = u"optionsSection"_s, .pixelSize = 18, .weight = QFont::Bold}));
        choices.emplace_back(m_parts.attributes);
    }
    choices.emplace_back(ui::label(i18n(u"booking.participants"_s), ui::TextRole::Title,
                                   {.objectName = u"participantsSection"_s, .pixelSize = 18, .weight = QFont::Bold}));
    choices.emplace_back(m_parts.players);
    if (m_parts.linked)
        choices.emplace_back(m_parts.linked);
    m_choices = new QWidget;
    m_choices->setObjectName(u"sheetChoices"_s);
    m_choices->setLayout(ui::vbox(choices, {.spacing = 10}));

    auto* list = new QWidget;
    list->setLayout(
        ui::vbox({m_parts.calendar, area, m_choices, ui::stretch()}, {.margins = {10, 0, 10, 10}, .spacing = 14}));
    auto* editor = new QWidget;
    editor->setLayout(ui::vbox({header(name), ui::Item(scrolled(list, u"sheetScroll"_s), 1), validateButton()},
                               {.margins = {8, 8, 8, 12}, .spacing = 8}));

    m_pages = new QStackedWidget;
    m_pages->addWidget(editor);
    m_pages->addWidget(progressPage(name, QString()));
    setLayout(ui::vbox({m_pages}));

    connect(m_model, &AddSlotWizardModel::changed, this, &BuildBottomSheetContentAddRoom::sync);
    connect(validateButton(), &QPushButton::clicked, this, &BuildBottomSheetContentAddRoom::onValidate);
    sync();
}

bool BuildBottomSheetContentAddRoom::busy() const { return m_model->inProgress(); }

void BuildBottomSheetContentAddRoom::sync()
{
    syncParts(m_parts, *m_model, true);
    m_parts.grid->setSelectedSlotId(jsonToText(getIn(m_model->slotSelected(), u"slotId")));
    m_pages->setCurrentIndex(m_model->inProgress() ? 1 : 0);
    m_choices->setVisible(m_model->hasSlot());
    const auto action = m_model->validateAction();
    validateButton()->setVisible(action != AddSlotWizardModel::ValidateAction::Hidden);
    validateButton()->setEnabled(action == AddSlotWizardModel::ValidateAction::Validate);
}

void BuildBottomSheetContentAddRoom::onValidate()
{
    if (std::optional<QCoro::Task<bool>> task = m_model->validate())
        finishWith(std::move(*task), "add slot");
}

// ---- entry ----

QCoro::Task<bool> openAddSlotWizard(QJsonObject room, bool phoneSheet)
{
    return presentWizard<DialogOrderAddSlot, BuildBottomSheetContentAddRoom>(std::move(room), phoneSheet);
}
