#include "ui/slots/dialog_edit_line_slot.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/slots/edit_slot_line_model.h"
#include "domain/slots/slot_days.h"
#include "ui/common/dialog_header.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/slot_grid_view.h"
#include "ui/slots/slot_views.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
enum Page { kSlotPage = 0, kEndPage = 1, kProgressPage = 2, kFailedPage = 3 };
enum Area { kAreaLoading = 0, kAreaGrid = 1, kAreaFailed = 2 };

SuperDialogOptions editorOptions()
{
    SuperDialogOptions options;
    options.showTitle = false;
    options.contentPadding = QMargins(12, 12, 12, 0);
    options.size = DialogSize::wizard();
    options.content = new QWidget;
    options.content->setObjectName(u"editorContent"_s);
    options.closeLabel = i18n(u"general.cancel"_s);
    options.validateLabel = i18n(u"general.validate_selection"_s);
    options.closeAction = [] {};
    options.validateAction = [] {};
    return options;
}

QScrollArea* scrolled(QWidget* content, const QString& name)
{
    auto* scroll = ui::scrollArea(content, {.objectName = name, .horizontal = Qt::ScrollBarAlwaysOff, .touch = false});
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QString startTime(const QJsonObject& slot)
{
    const std::optional<QDateTime> start = instantOf(getIn(slot, u"start"));
    return start ? start->toString(u"HH:mm"_s) : QString();
}
} // namespace

DialogOrderEditLineSlot::DialogOrderEditLineSlot(QJsonObject line, QString currentSlotId, bool openOnSlotStep,
                                                 QWidget* parent)
    : SuperDialog(editorOptions(), parent)
{
    setObjectName(u"dialogOrderEditLineSlot"_s);
    m_model = new EditSlotLineModel(std::move(line), std::move(currentSlotId), openOnSlotStep, this);
    const QString name = getInString(m_model->room(), u"name");
    m_header = makeHeader(name);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(u"editorPages"_s);
    m_pages->insertWidget(kSlotPage, makeSlotPage());
    m_pages->insertWidget(kEndPage, makeEndPage());
    m_pages->insertWidget(kProgressPage, makeProgressPage(name));
    m_pages->insertWidget(kFailedPage, makeFailedPage());

    QWidget* content = findChild<QWidget*>(u"editorContent"_s);
    content->setLayout(ui::vbox({m_header, ui::Item(m_pages, 1)}, {.spacing = 12}));

    connect(m_model, &EditSlotLineModel::changed, this, &DialogOrderEditLineSlot::sync);
    connect(m_model, &EditSlotLineModel::slotNotFound, this, &DialogOrderEditLineSlot::showNotFound);
    connect(m_model, &EditSlotLineModel::saved, this, [this] { accept(); });
    connect(this, &SuperDialog::validateClicked, this, &DialogOrderEditLineSlot::onValidate);
    connect(this, &SuperDialog::closeClicked, this, &DialogOrderEditLineSlot::onClose);
    m_model->start();
    sync();
}

// The room's name over the summary of the choice, and the close icon (inactive while a save runs).
QWidget* DialogOrderEditLineSlot::makeHeader(const QString& name)
{
    QPushButton* close = ui::closeButton(u"editorCloseIcon"_s);
    QLabel* title = ui::label(
        name, ui::TextRole::Title,
        {.objectName = u"editorTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 26, .weight = QFont::DemiBold});
    m_summary = ui::label({}, ui::TextRole::Muted,
                          {.objectName = u"editorSummary"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    auto* header = new QWidget;
    header->setLayout(ui::dialogHeader(ui::vbox({title, m_summary}, {.spacing = 4}), close,
                                       {.centred = true, .closeAlignment = Qt::AlignTop}));
    connect(close, &QPushButton::clicked, this, [this] {
        if (!m_model->inProgress())
            reject();
    });
    return header;
}

// Step "slot": the calendar, and the day's grid (loading, shown, or failed with a retry).
QWidget* DialogOrderEditLineSlot::makeSlotPage()
{
    m_calendar = new CalendarFull([this](QDate day) { m_model->setDay(day); }, 1.2, m_model->day());
    m_grid = new OrderRoomSlotsAvailability(6);
    m_dayTitle = ui::label(
        {}, ui::TextRole::Title,
        {.objectName = u"slotDayTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 18, .weight = QFont::DemiBold});
    auto* gridPage = new QWidget;
    gridPage->setLayout(ui::vbox({m_dayTitle, m_grid, ui::stretch()}, {.spacing = 4}));
    auto* retryDay = new QPushButton(i18n(u"general.retry"_s));
    retryDay->setObjectName(u"slotsRetry"_s);
    auto* failedDay = new QWidget;
    failedDay->setLayout(ui::vbox(
        {ui::stretch(), ui::label(i18n(u"slot.load_failed"_s), ui::TextRole::Muted, {.alignment = Qt::AlignCenter}),
         ui::Item(retryDay, 0, Qt::AlignCenter), ui::stretch()},
        {.spacing = 10}));
    m_slotArea = new QStackedWidget;
    m_slotArea->insertWidget(kAreaLoading, new Loader(38));
    m_slotArea->insertWidget(kAreaGrid, gridPage);
    m_slotArea->insertWidget(kAreaFailed, failedDay);
    auto* calendarBox = new QWidget;
    calendarBox->setLayout(ui::vbox({m_calendar, ui::stretch()}, {.margins = {20, 20, 20, 20}}));
    auto* slotPage = new QWidget;
    slotPage->setObjectName(u"slotPage"_s);
    slotPage->setLayout(
        ui::hbox({ui::Item(calendarBox, 1), ui::Item(scrolled(m_slotArea, u"slotScroll"_s), 1)}, {.spacing = 12}));
    connect(m_grid, &OrderRoomSlotsAvailability::slotPicked, m_model, &EditSlotLineModel::selectSlot);
    connect(retryDay, &QPushButton::clicked, this, [this] { m_model->loader()->retry(); });
    return slotPage;
}

// Step "end": the room's attributes (or that it has none) beside the players.
QWidget* DialogOrderEditLineSlot::makeEndPage()
{
    if (m_model->roomHasAttributes()) {
        m_attributes = new OrderRoomAttributes(
            m_model->choosersLine(), m_model->room(),
            [this](QJsonObject value, bool was) { m_model->tapAttribute(value, was); },
            [this](QString id, QString text) { m_model->setAttributeText(id, text); }, 5, QMargins(10, 0, 10, 0));
    }
    m_players = new OrderRoomSlotCustomerCategories(m_model->room(), m_model->choosersLine(), 7,
                                                    [this](QJsonObject report) { m_model->setPlayers(report); });
    QWidget* left = m_attributes ? static_cast<QWidget*>(m_attributes)
                                 : ui::label(i18n(u"general.no_options"_s), ui::TextRole::Muted,
                                             {.objectName = u"noOptions"_s, .alignment = Qt::AlignCenter});
    auto* endPage = new QWidget;
    endPage->setObjectName(u"endPage"_s);
    endPage->setLayout(ui::hbox(
        {ui::Item(scrolled(left, u"attributesScroll"_s), 1), ui::Item(scrolled(m_players, u"playersScroll"_s), 1)},
        {.spacing = 12}));
    return endPage;
}

// A save under way.
QWidget* DialogOrderEditLineSlot::makeProgressPage(const QString& name)
{
    auto* progress = new QWidget;
    m_progressText = ui::label(i18n(u"general.edit_in_progress"_s), ui::TextRole::Muted,
                               {.objectName = u"progressText"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    progress->setLayout(ui::vbox({ui::stretch(),
                                  ui::label(name, ui::TextRole::Title,
                                            {.alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::DemiBold}),
                                  m_progressText, ui::Item(new Loader(38), 0, Qt::AlignCenter), ui::stretch()},
                                 {.spacing = 16}));
    return progress;
}

// The failed first load with its way out: try again, or close.
QWidget* DialogOrderEditLineSlot::makeFailedPage()
{
    auto* retry = new QPushButton(i18n(u"general.retry"_s));
    retry->setObjectName(u"firstLoadRetry"_s);
    retry->setMinimumHeight(44);
    auto* closeFailed = new QPushButton(i18n(u"general.close"_s));
    closeFailed->setObjectName(u"firstLoadClose"_s);
    closeFailed->setMinimumHeight(44);
    auto* failed = new QWidget;
    failed->setObjectName(u"firstLoadFailed"_s);
    failed->setLayout(
        ui::vbox({ui::stretch(),
                  ui::label(i18n(u"slot.load_failed"_s), ui::TextRole::Body,
                            {.objectName = u"firstLoadFailedText"_s, .alignment = Qt::AlignCenter, .pixelSize = 18}),
                  ui::hbox({ui::stretch(), retry, closeFailed, ui::stretch()}, {.spacing = 12}), ui::stretch()},
                 {.spacing = 16}));
    connect(retry, &QPushButton::clicked, m_model, &EditSlotLineModel::retryFirstLoad);
    connect(closeFailed, &QPushButton::clicked, this, [this] { reject(); });
    return failed;
}

void DialogOrderEditLineSlot::sync()
{
    using Phase = EditSlotLineModel::Phase;
    const Phase phase = m_model->phase();
    const bool busy = m_model->inProgress();
    const bool failed = phase == Phase::FirstLoadFailed;
    const bool slotStep = m_model->step() == EditSlotLineModel::Step::Slot;
    m_pages->setCurrentIndex(failed ? kFailedPage : busy ? kProgressPage : slotStep ? kSlotPage : kEndPage);
    // During the first load only the indicator shows.
    m_progressText->setVisible(phase == Phase::Saving);
    m_header->setVisible(!busy && !failed);
    closeButton()->setVisible(!busy && !failed);
    validateButton()->setVisible(!busy && !failed);
    validateButton()->setEnabled(m_model->canValidate());
    closeButton()->setText(i18n(slotStep ? u"general.cancel"_s : u"general.previous_step"_s));
    m_summary->setText(m_model->hasSlot() ? formatSkeleton(parisMidnight(m_model->day()), u"MMMMEEEEd") + u' '
                                                + startTime(m_model->slotSelected())
                                          : QString());
    m_summary->setVisible(m_model->hasSlot());

    const DaySlotsLoader* loader = m_model->loader();
    const auto state = loader->state();
    m_slotArea->setCurrentIndex(state == DaySlotsLoader::State::Loaded   ? kAreaGrid
                                : state == DaySlotsLoader::State::Failed ? kAreaFailed
                                                                         : kAreaLoading);
    if (state == DaySlotsLoader::State::Loaded && m_shownGeneration != loader->generation()) {
        m_shownGeneration = loader->generation();
        m_grid->setSlots(loader->slotList());
    }
    m_dayTitle->setText(formatSkeleton(parisMidnight(m_model->day()), u"MMMMEEEEd"));
    const QJsonObject line = m_model->choosersLine();
    if (m_attributes)
        m_attributes->setLine(line);
    m_players->setLine(line);
}

void DialogOrderEditLineSlot::onValidate() { m_model->validate(); }

void DialogOrderEditLineSlot::onClose()
{
    if (m_model->inProgress())
        return;
    if (m_model->step() == EditSlotLineModel::Step::End)
        m_model->previousStep();
    else
        reject();
}

void DialogOrderEditLineSlot::showNotFound(const QString& message)
{
    auto* text =
        ui::label(message, ui::TextRole::Body, {.objectName = u"slotNotFoundText"_s, .alignment = Qt::AlignCenter});
    auto* dialog = new SuperDialog(
        {.size = DialogSize{.width = {.share = 0.3, .atLeast = 360}, .height = {.share = 0.3, .atLeast = 200}},
         .title = SuperDialog::titleLabel(i18n(u"slot.error_occurred"_s)),
         .content = text,
         .showValidate = false},
        this);
    dialog->setObjectName(u"slotNotFoundDialog"_s);
    runFor(
        this, showDialog(dialog), [](int) {}, "slot not found message");
}

QCoro::Task<bool> DialogOrderEditLineSlot::present(QJsonObject line, bool calendar)
{
    const QString slotId = jsonToText(getIn(line, u"slot"));
    auto* dialog = new DialogOrderEditLineSlot(std::move(line), slotId, calendar, hostWindow());
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}
