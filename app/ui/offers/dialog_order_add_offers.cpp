#include "ui/offers/dialog_order_add_offers.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/task.h"
#include "domain/flows/flows_day.h"
#include "domain/lookups.h"
#include "domain/offers/offers_wizard_model.h"
#include "domain/planning/slot_helpers.h"
#include "ui/common/dialog_header.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/plain_text.h"
#include "ui/common/theme.h"
#include "ui/flows/day_header.h"
#include "ui/flows/room_flows.h"
#include "ui/offers/room_offers.h"
#include "ui/product/linked_products.h"
#include "ui/slots/slot_views.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

SuperDialogOptions wizardOptions()
{
    SuperDialogOptions options;
    options.showTitle = false;
    options.showActions = false;
    options.contentPadding = QMargins(12, 12, 12, 12);
    options.size = DialogSize{.width = {.share = 1, .minus = 40, .atLeast = 320},
                              .height = {.share = 1, .minus = 60, .atLeast = 480}};
    options.content = new QWidget;
    options.content->setObjectName(u"offersContent"_s);
    return options;
}

QPushButton* footerButton(const QString& name)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setMinimumHeight(48);
    button->setMinimumWidth(150);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

DialogOrderAddOffers::DialogOrderAddOffers(QJsonObject room, QJsonObject slot, QJsonObject product, QWidget* parent)
    : SuperDialog(wizardOptions(), parent)
{
    setObjectName(u"dialogOrderAddOffers"_s);
    m_model = new OffersWizardModel(std::move(room), std::move(slot), std::move(product), this);

    // Header: the room's name, the day, the close control.
    auto* name = ui::label(getInString(m_model->room(), u"name"), ui::TextRole::Title,
                           {.objectName = u"offersRoomName"_s, .pixelSize = 20, .weight = QFont::DemiBold});
    m_dayHeader = new DayHeader;
    m_dayAlone =
        ui::label({}, ui::TextRole::Title, {.objectName = u"offersDayAlone"_s, .pixelSize = 18, .wordWrap = false});
    QPushButton* close = ui::closeButton(u"offersClose"_s);
    auto* header = new QWidget;
    header->setObjectName(u"offersHeader"_s);
    header->setLayout(ui::dialogHeader(name, close, {.extras = {m_dayHeader, m_dayAlone}, .spacing = 8}));

    // Step "offer": the flows, then the offers beside the tag filter.
    m_flowsHolder = new QWidget;
    m_flowsHolder->setLayout(ui::vbox({}));
    m_offers = new RoomOffers([this](const QString& id) { return m_model->quantityOf(id); },
                              [this](QJsonObject offer, QChar sign) {
                                  fireAndForget(m_model->changeQuantity(std::move(offer), sign), "offer quantity");
                              });
    m_tagColumn = new QWidget;
    m_tagColumn->setObjectName(u"offersTags"_s);
    m_tagColumn->setFixedWidth(170);
    m_tagColumn->setLayout(ui::vbox({}, {.spacing = 8}));
    auto* offersRow = new QWidget;
    offersRow->setLayout(ui::hbox({ui::Item(m_offers, 1), m_tagColumn}, {.spacing = 12}));
    auto* noOffer = ui::label(i18n(u"general.no_offer"_s), ui::TextRole::Muted,
                              {.objectName = u"offersNone"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    m_offersArea = new QStackedWidget;
    m_offersArea->addWidget(new QWidget); // no flow chosen yet
    m_offersArea->addWidget(noOffer);
    m_offersArea->addWidget(offersRow);
    auto* offerStep = new QWidget;
    offerStep->setObjectName(u"offersStepOffer"_s);
    offerStep->setLayout(ui::vbox({m_flowsHolder, ui::Item(m_offersArea, 1)}, {.spacing = 12}));

    // Step "options": attributes and linked products side by side.
    m_options = new QWidget;
    m_options->setObjectName(u"offersStepOptions"_s);
    m_options->setLayout(ui::hbox({}, {.spacing = 16}));

    m_steps = new QStackedWidget;
    m_steps->addWidget(offerStep);
    m_steps->addWidget(m_options);

    // Footer: persons, the estimate, the step controls.
    m_persons =
        ui::label({}, ui::TextRole::Body, {.objectName = u"offersPersons"_s, .pixelSize = 16, .wordWrap = false});
    auto* estimatedTitle = ui::label(i18n(u"order.estimated"_s), ui::TextRole::Muted,
                                     {.alignment = Qt::AlignCenter, .pixelSize = 12, .wordWrap = false});
    m_estimate = ui::label({}, ui::TextRole::Title,
                           {.objectName = u"offersEstimate"_s,
                            .alignment = Qt::AlignCenter,
                            .pixelSize = 20,
                            .weight = QFont::DemiBold,
                            .wordWrap = false});
    m_left = footerButton(u"offersLeft"_s);
    m_right = footerButton(u"offersRight"_s);
    ui::setRole(m_right, "accent");
    auto* footer = new QWidget;
    footer->setObjectName(u"offersFooter"_s);
    footer->setLayout(
        ui::hbox({ui::Item(m_persons, 1), ui::vbox({estimatedTitle, m_estimate}), ui::stretch(1), m_left, m_right},
                 {.spacing = 12}));

    findChild<QWidget*>(u"offersContent"_s)
        ->setLayout(ui::vbox({header, ui::Item(m_steps, 1), ui::divider(Qt::Horizontal), footer}, {.spacing = 10}));

    connect(m_model, &OffersWizardModel::changed, this, &DialogOrderAddOffers::sync);
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_left, &QPushButton::clicked, this, &DialogOrderAddOffers::onLeft);
    connect(m_right, &QPushButton::clicked, this, &DialogOrderAddOffers::onRight);
    connect(m_dayHeader, &DayHeader::previousDay, m_model, &OffersWizardModel::previousDay);
    connect(m_dayHeader, &DayHeader::nextDay, m_model, &OffersWizardModel::nextDay);
    connect(m_dayHeader, &DayHeader::today, m_model, &OffersWizardModel::today);
    connect(m_dayHeader, &DayHeader::dayPicked, this,
            [this](QDate day) { m_model->setDate(QDateTime(day, QTime(0, 0), parisZone())); });

    m_flows = new RoomFlows(
        flow::parisDate(m_model->dateSelected()),
        [this](QJsonObject f) { fireAndForget(m_model->selectSlot(std::move(f)), "offers of a flow"); },
        m_model->room(), m_model->slotSelected());
    m_flowsHolder->layout()->addWidget(m_flows);
    sync();
}

void DialogOrderAddOffers::showEvent(QShowEvent* event)
{
    SuperDialog::showEvent(event);
    // A wizard opened on a flow selects it when it first shows, as if the flow had been tapped.
    if (!m_started) {
        m_started = true;
        if (!m_model->initialSlot().isEmpty())
            fireAndForget(m_model->selectSlot(m_model->initialSlot()), "offers of a flow");
    }
}

void DialogOrderAddOffers::reject()
{
    // Closing reports the end; the opener closes the dialog.
    if (m_ended)
        return;
    m_ended = true;
    Q_EMIT answered(false);
}

void DialogOrderAddOffers::sync()
{
    const bool offerStep = m_model->step() == OffersWizardModel::Step::Offer;
    m_steps->setCurrentIndex(offerStep ? 0 : 1);
    m_dayHeader->setVisible(offerStep);
    m_dayAlone->setVisible(!offerStep);
    m_dayHeader->setDay(m_model->dateSelected());
    m_dayAlone->setText(formatSkeleton(m_model->dateSelected(), u"MMMMEEEEd"));

    // A new day reloads the picker; the chosen flow stays marked.
    const QDate day = flow::parisDate(m_model->dateSelected());
    if (m_flows->loader()->day() != day)
        m_flows->setDate(day);
    m_flows->setSlotSelected(m_model->slotSelected());

    if (m_model->slotSelected().isEmpty())
        m_offersArea->setCurrentIndex(0);
    else if (m_model->roomOffers().isEmpty())
        m_offersArea->setCurrentIndex(m_model->offersLoading() ? 0 : 1);
    else
        m_offersArea->setCurrentIndex(2);
    m_offers->setOffers(m_model->getFilteredOffers());
    syncTags();

    if (!offerStep && (m_shownAttributes != m_model->attributesSelected() || !m_attributesPanel))
        rebuildOptions();
    if (m_linked)
        m_linked->setSelections(m_model->linkedProductsSelected());

    m_persons->setText(i18nPlural(u"booking.number_person"_s, m_model->totalOffersSelected()));
    m_estimate->setText(formatCents(m_model->amountChargedEstimated()));
    m_left->setText(i18n(offerStep ? u"general.cancel"_s : u"general.previous_step"_s));
    const auto action = m_model->validateAction();
    m_right->setVisible(action != OffersWizardModel::ValidateAction::Hidden);
    m_right->setText(i18n(action == OffersWizardModel::ValidateAction::NextStep ? u"general.next_step"_s
                                                                                : u"general.validate_selection"_s));
}

void DialogOrderAddOffers::syncTags()
{
    const QStringList tags = m_model->availableTags();
    m_tagColumn->setVisible(!tags.isEmpty());
    if (tags == m_shownTags && m_shownFilter == m_model->currentTagFilter())
        return;
    m_shownTags = tags;
    m_shownFilter = m_model->currentTagFilter();
    QLayout* column = m_tagColumn->layout();
    ui::clearLayout(column, {.dispose = ui::Dispose::Now});
    auto addButton = [&](const QString& id, const QString& text, Argb color) {
        auto* button = new QPushButton(ui::plainButtonText(text));
        button->setObjectName(id == u"all" ? u"tagFilterAll"_s : u"tagFilter_"_s + id);
        button->setMinimumHeight(40);
        button->setCursor(Qt::PointingHandCursor);
        ui::setTagButton(button, color, m_shownFilter == id);
        connect(button, &QPushButton::clicked, m_model, [this, id] { m_model->setTagFilter(id); });
        column->addWidget(button);
    };
    addButton(u"all"_s, i18n(u"general.all"_s), app_colors::primary);
    for (const QString& id : tags) {
        const QJsonValue tag = getTag(id);
        addButton(id, getInString(tag, u"name"), convertToColorFromHex(getInString(tag, u"color")));
    }
    static_cast<QBoxLayout*>(column)->addStretch(1);
}

void DialogOrderAddOffers::rebuildOptions()
{
    m_shownAttributes = m_model->attributesSelected();
    QLayout* row = m_options->layout();
    ui::clearLayout(row, {.dispose = ui::Dispose::Now, .keep = {m_linked}});
    m_attributesPanel = new QWidget;
    if (m_model->roomHasAttributes()) {
        const QJsonObject line{
            {u"booking"_s, QJsonObject{{u"room_attributes"_s, parseAttributes(m_model->attributesSelected())}}}};
        auto* attributes = new OrderRoomAttributes(
            line, m_model->room(),
            [this](QJsonObject value, bool) {
                fireAndForget(m_model->tapAttributeValue(std::move(value)), "attribute");
            },
            [this](QString id, QString text) {
                fireAndForget(m_model->setAttributeText(std::move(id), std::move(text)), "attribute text");
            },
            5);
        attributes->setObjectName(u"offersAttributes"_s);
        m_attributesPanel->setLayout(ui::vbox(
            {ui::label(i18n(u"general.options"_s), ui::TextRole::Title, {.pixelSize = 18, .weight = QFont::DemiBold}),
             ui::Item(attributes, 1)},
            {.spacing = 8}));
        static_cast<QBoxLayout*>(row)->addWidget(m_attributesPanel, 1);
    }
    if (m_model->hasLinkedProducts()) {
        if (!m_linked) {
            m_linked = new LinkedProducts(m_model->linkedProductsSelected(), u"grid"_s);
            m_linked->setObjectName(u"offersLinked"_s);
            connect(m_linked, &LinkedProducts::plusTapped, this, [this](const QJsonObject& s, int quantity) {
                fireAndForget(m_model->setLinkedQuantity(getIn(s, u"product._id"), quantity), "linked quantity");
            });
            connect(m_linked, &LinkedProducts::minusTapped, this, [this](const QJsonObject& s, int quantity) {
                fireAndForget(m_model->setLinkedQuantity(getIn(s, u"product._id"), quantity), "linked quantity");
            });
            connect(m_linked, &LinkedProducts::pickUpLaterTapped, this, [this](const QJsonObject& s, bool on) {
                m_model->setLinkedPickedUpLater(getIn(s, u"product._id"), on);
            });
        }
        static_cast<QBoxLayout*>(row)->addWidget(m_linked, 2);
    }
}

void DialogOrderAddOffers::onLeft()
{
    if (m_model->step() == OffersWizardModel::Step::Options)
        m_model->previousStep();
    else
        reject();
}

void DialogOrderAddOffers::onRight()
{
    if (m_ended)
        return;
    const bool nextStep = m_model->validateAction() == OffersWizardModel::ValidateAction::NextStep;
    const bool added = m_model->validate();
    if (nextStep || m_model->validateAction() == OffersWizardModel::ValidateAction::Hidden)
        return;
    m_ended = true;
    Q_EMIT answered(added);
}

namespace {
// Runs the opener's `onDone` with the wizard's answer, then closes the wizard.
QCoro::Task<void> finishOffers(QPointer<DialogOrderAddOffers> wizard, bool added,
                               std::function<QCoro::Task<void>(bool)> onDone)
{
    if (onDone)
        co_await onDone(added);
    if (wizard)
        wizard->done(added ? QDialog::Accepted : QDialog::Rejected);
}
} // namespace

QCoro::Task<bool> openOffersWizard(QJsonObject room, QJsonObject slot, QJsonObject product,
                                   std::function<QCoro::Task<void>(bool)> onDone)
{
    auto* dialog = new DialogOrderAddOffers(std::move(room), std::move(slot), std::move(product), hostWindow());
    QPointer<DialogOrderAddOffers> guard(dialog);
    QObject::connect(dialog, &DialogOrderAddOffers::answered, dialog, [guard, onDone](bool added) {
        fireAndForget(finishOffers(guard, added, onDone), "offers wizard end");
    });
    const std::optional<bool> added = co_await ui::ask(dialog);
    co_return added.value_or(false);
}
