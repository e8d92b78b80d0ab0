#include "ui/planning/planning_panels.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/planning/planning_page_model.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/plain_text.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

QString roomName(const QJsonValue& room)
{
    const QString display = jsonToText(getIn(room, u"pos_display_name"));
    return display.isEmpty() ? jsonToText(getIn(room, u"name")) : display;
}

bool selectedIn(const StoreSelection& selection, const QString& id)
{
    for (const auto& entry : selection)
        if (entry.first == id)
            return entry.second;
    return false;
}

QWidget* chipGrid(PlanningPageModel* model, const QString& type, int columns)
{
    const bool premises = type == u"premises";
    const QJsonArray& list = premises ? model->premises() : model->rooms();
    const StoreSelection& selection = premises ? model->selectedPremises() : model->selectedRooms();
    auto* grid = new QWidget;
    grid->setObjectName(type + u"Chips"_s);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    const QPointer<PlanningPageModel> guard(model);
    int index = 0;
    for (const QJsonValue& record : list) {
        const QString id = jsonToText(getIn(record, u"_id"));
        const bool on = selectedIn(selection, id);
        auto* chip =
            new QPushButton(ui::plainButtonText(premises ? jsonToText(getIn(record, u"name")) : roomName(record)));
        chip->setObjectName(u"chip_"_s + id);
        chip->setCheckable(true);
        chip->setChecked(on);
        const Argb color = premises ? convertToColorFromRGB(jsonToText(getIn(record, u"color")))
                                    : convertToColorFromHex(jsonToText(getIn(record, u"color")));
        ui::setButtonColors(chip, on ? color : tw_colors::grey700, app_colors::white, {.padding = 6});
        chip->setMinimumHeight(44);
        QObject::connect(chip, &QPushButton::clicked, grid, [guard, type, id] {
            if (guard)
                guard->toggleChip(type, id);
        });
        layout->addWidget(chip, index / columns, index % columns);
        ++index;
    }
    return grid;
}

QWidget* allNone(PlanningPageModel* model, const QString& type, const QString& titleKey)
{
    const QPointer<PlanningPageModel> guard(model);
    auto* all = new QPushButton(i18n(u"general.all"_s));
    all->setObjectName(type + u"All"_s);
    auto* none = new QPushButton(i18n(u"general.none"_s));
    none->setObjectName(type + u"None"_s);
    for (QPushButton* button : {all, none})
        ui::setRole(button, "link");
    QObject::connect(all, &QPushButton::clicked, all, [guard, type] {
        if (guard)
            guard->actionFilters(type, true);
    });
    QObject::connect(none, &QPushButton::clicked, none, [guard, type] {
        if (guard)
            guard->actionFilters(type, false);
    });
    auto* row = new QWidget;
    row->setLayout(
        ui::hbox({ui::label(i18n(titleKey), ui::TextRole::Title, {.pixelSize = 16, .weight = QFont::DemiBold}),
                  ui::stretch(), all, ui::label(u" / "_s, ui::TextRole::Muted), none}));
    return row;
}

} // namespace

SuperDialog* makeRoomPicker(PlanningPageModel* model)
{
    const QSize screen = SuperDialog::screenSize();
    auto* content = new QWidget;
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int index = 0;
    const int tileWidth = std::max(100, (screen.width() / 2 - 48 - 10) / 2);
    for (const QJsonValue& room : model->rooms()) {
        auto* tile = new QPushButton(ui::plainButtonText(roomName(room)));
        tile->setObjectName(u"roomTile_"_s + jsonToText(getIn(room, u"_id")));
        tile->setProperty("room", room.toObject());
        ui::setButtonColors(tile, convertToColorFromHex(jsonToText(getIn(room, u"color"))), app_colors::white,
                            {.pixelSize = 16});
        tile->setFixedHeight(int(tileWidth / 1.618));
        grid->addWidget(tile, index / 2, index % 2);
        ++index;
    }
    content->setLayout(ui::vbox({grid, ui::stretch()}));
    auto* dialog =
        new SuperDialog({.size = DialogSize::share(0.5),
                         .showTitle = false,
                         .content = ui::scrollArea(content, {.objectName = u"roomPickerScroll"_s, .bare = true}),
                         .showValidate = false},
                        hostWindow());
    dialog->setObjectName(u"roomPicker"_s);
    return dialog;
}

QCoro::Task<std::optional<QJsonObject>> pickRoom(PlanningPageModel* model)
{
    SuperDialog* dialog = makeRoomPicker(model);
    for (QPushButton* tile : dialog->findChildren<QPushButton*>())
        if (tile->objectName().startsWith(u"roomTile_"))
            QObject::connect(tile, &QPushButton::clicked, dialog, [dialog, tile] {
                dialog->setProperty("picked", tile->property("room"));
                dialog->accept();
            });
    std::function<QJsonObject()> picked = [dialog] { return dialog->property("picked").toJsonObject(); };
    co_return co_await ui::ask(dialog, std::move(picked));
}

PlanningFiltersPanel::PlanningFiltersPanel(PlanningPageModel* model, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"planningFiltersPanel"_s);
    setAttribute(Qt::WA_StyledBackground);
    ui::setBox(this, {.background = tw_colors::grey800});
    const QPointer<PlanningPageModel> guard(model);
    auto* close = new QPushButton(app_icons::glyph(icons::close));
    close->setObjectName(u"filtersClose"_s);
    close->setFont(theme::iconFont(20));
    ui::setButtonColors(close, tw_colors::grey800, app_colors::white, {.padding = 6});
    connect(close, &QPushButton::clicked, this, [guard] {
        if (guard)
            guard->setFiltersOpen(false);
    });
    std::vector<ui::Item> items{ui::hbox({ui::stretch(), close})};
    if (model->shownView() == u"flows") {
        auto* toggle = new QCheckBox;
        toggle->setObjectName(u"onlyFreeFlow"_s);
        toggle->setChecked(model->onlyAvailableFlow());
        connect(toggle, &QCheckBox::toggled, this, [guard](bool on) {
            if (guard)
                guard->setOnlyAvailableFlow(on);
        });
        items.push_back(
            ui::label(i18n(u"flow.filters"_s), ui::TextRole::Title, {.pixelSize = 18, .weight = QFont::DemiBold}));
        items.push_back(
            ui::hbox({ui::label(i18n(u"flow.only_free_flow"_s), ui::TextRole::Body), ui::stretch(), toggle}));
    } else {
        items.push_back(allNone(model, u"premises"_s, u"room.premises"_s));
        items.push_back(chipGrid(model, u"premises"_s, 2));
        items.push_back(allNone(model, u"rooms"_s, u"room.plural"_s));
        items.push_back(chipGrid(model, u"rooms"_s, 3));
    }
    items.push_back(ui::stretch());
    auto* body = new QWidget;
    body->setLayout(ui::vbox(items, {.margins = {16, 8, 16, 16}, .spacing = 12}));
    setLayout(ui::vbox({ui::scrollArea(
        body, {.objectName = u"filtersScroll"_s, .horizontal = Qt::ScrollBarAlwaysOff, .bare = true})}));
}
