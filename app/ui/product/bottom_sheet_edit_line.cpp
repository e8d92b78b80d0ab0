#include "ui/product/bottom_sheet_edit_line.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"
#include "domain/product/line_edit.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_header.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/product/line_edit_dialogs.h"
#include "ui/product/product_choice_parts.h"
#include "ui/product/product_choosers.h"
#include "ui/product/quantity_selector.h"
#include "ui/slots/slot_views.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// line's own copy.
QJsonObject lineRoom(const QJsonObject& line)
{
    const QJsonValue catalogued = getRoom(getIn(line, u"room"));
    return catalogued.isObject() ? catalogued.toObject() : getIn(line, u"room").toObject();
}
} // namespace

QList<QPair<QString, int>> BuildBottomSheetContentEditLine::playerCounts(const QJsonObject& change)
{
    // The categories come in the order staff know them (the customer categories list), the ones it
    // does not list after them.
    QJsonObject counts = getIn(change, u"players").toObject();
    QList<QPair<QString, int>> ordered;
    for (const QJsonValue& category : customerCategoriesBox().get(u"list"_s).toArray()) {
        const QString id = getInString(category, u"_id");
        if (!counts.contains(id))
            continue;
        ordered.append({id, int(countOf(counts.value(id), 0))});
        counts.remove(id);
    }
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        ordered.append({it.key(), int(countOf(it.value(), 0))});
    return ordered;
}

BuildBottomSheetContentEditLine::BuildBottomSheetContentEditLine(QJsonObject line, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"bottomSheetEditLine"_s);
    m_model = new EditLineSheetModel(
        std::move(line), [] { return DialogAlertQuantityMode::present(); }, this);
    QPushButton* close = ui::closeButton(u"editSheetClose"_s);
    m_title = ui::label(
        {}, ui::TextRole::Title,
        {.objectName = u"editSheetTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 20, .weight = QFont::DemiBold});
    auto* header = new QWidget;
    header->setFixedHeight(80);
    header->setLayout(ui::dialogHeader(m_title, close, {.centred = true, .closeFirst = true}));
    m_bodyBox = new QVBoxLayout;
    m_bodyBox->setContentsMargins(0, 0, 0, 0);
    setLayout(ui::vbox({header, ui::Item(m_bodyBox, 1)}, {.margins = {8, 0, 8, 12}}));
    connect(close, &QPushButton::clicked, this, [this] {
        Q_EMIT answered(m_changed);
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss(0);
    });
    connect(m_model, &EditLineSheetModel::changed, this, [this] {
        m_changed = m_changed || m_model->busy();
        rebuild();
    });
    rebuild();
}

void BuildBottomSheetContentEditLine::rebuild()
{
    m_title->setText(m_model->title());
    if (m_body) {
        m_bodyBox->removeWidget(m_body);
        m_body->deleteLater();
        m_body = nullptr;
    }
    if (m_model->busy()) {
        m_body = new QWidget;
        m_body->setObjectName(u"editSheetBusy"_s);
        m_body->setAttribute(Qt::WA_StyledBackground);
        ui::setBox(m_body, {.background = tw_colors::grey800, .radius = 12});
        m_body->setLayout(ui::vbox({ui::stretch(), new Loader(38), ui::stretch()}));
    } else {
        switch (m_model->kind()) {
        case line_edit::LineKind::Product:
            m_body = productEditor();
            break;
        case line_edit::LineKind::Booking:
            m_body = m_model->slotPickerOpen() ? slotPicker() : bookingEditor();
            break;
        case line_edit::LineKind::Other:
            m_body = new QWidget;
            break;
        }
    }
    m_bodyBox->addWidget(m_body, 1);
}

QWidget* BuildBottomSheetContentEditLine::productEditor()
{
    const QJsonObject& line = m_model->line();
    const QJsonObject catalogue = m_model->catalogueProduct();
    auto* editor = new QWidget;
    editor->setObjectName(u"editSheetProduct"_s);
    std::vector<ui::Item> items;
    if (!getInBool(catalogue, u"use_dynamic_price")) {
        auto* prices = new OrderProductPrices(catalogue, getIn(line, u"price").toObject(), false, 3);
        connect(prices, &OrderProductPrices::selected, m_model, &EditLineSheetModel::changePrice);
        items.emplace_back(prices);
    }
    auto* list = new QWidget;
    auto* quantity = new QuantitySelector({.value = int(getInNumber(line, u"quantity", 0)), .crossAxisCount = 3});
    connect(quantity, &QuantitySelector::changed, m_model, &EditLineSheetModel::changeQuantity);
    auto* attributes =
        new OrderProductAttributes(getIn(line, u"product").toObject(), getIn(line, u"product_attributes").toArray(),
                                   {.crossAxisCount = 3, .containerPadding = {10, 0, 10, 0}});
    connect(attributes, &OrderProductAttributes::valueTapped, m_model, &EditLineSheetModel::tapAttribute);
    connect(attributes, &OrderProductAttributes::textEntered, m_model, &EditLineSheetModel::typeAttribute);
    list->setLayout(ui::vbox({quantity, attributes, ui::stretch()}, {.spacing = 12}));
    items.emplace_back(choiceScroll(list, u"editSheetScroll"_s), 1);
    editor->setLayout(ui::vbox(items, {.spacing = 10}));
    return editor;
}

QWidget* BuildBottomSheetContentEditLine::bookingEditor()
{
    const QJsonObject line = m_model->line();
    const QJsonObject room = lineRoom(line);
    QPointer<EditLineSheetModel> model(m_model);
    auto* editor = new QWidget;
    editor->setObjectName(u"editSheetBooking"_s);
    // The order line's start is an instant, shown in the venue's zone.
    auto* slotCard = new OrderRoomSlotDate(line, true, [model] {
        if (model)
            model->openSlotPicker();
    });
    auto* players = new OrderRoomSlotCustomerCategories(room, line, 4, [model](QJsonObject change) {
        if (model)
            model->changePlayers(playerCounts(change));
    });
    auto* attributes = new OrderRoomAttributes(
        line, room,
        [model](QJsonObject value, bool wasSelected) {
            if (model)
                model->chooseRoomAttribute(value, wasSelected);
        },
        [model](QString attributeId, QString text) {
            if (model)
                model->typeRoomAttribute(attributeId, text);
        },
        3, QMargins(10, 0, 10, 0));
    auto* list = new QWidget;
    list->setLayout(ui::vbox({players, ui::divider(Qt::Horizontal), attributes, ui::stretch()}, {.spacing = 12}));
    editor->setLayout(
        ui::vbox({slotCard, ui::Item(choiceScroll(list, u"editSheetBookingScroll"_s), 1)}, {.spacing = 10}));
    return editor;
}

QWidget* BuildBottomSheetContentEditLine::slotPicker()
{
    QPointer<EditLineSheetModel> model(m_model);
    auto* picker = new QWidget;
    picker->setObjectName(u"editSheetSlotPicker"_s);
    // No booking given: the picker starts on today and marks no slot.
    auto* dayPicker = new OrderRoomSlots(lineRoom(m_model->line()), QJsonObject(), [model](QJsonObject slot) {
        if (model)
            model->changeSlot(slot);
    });
    picker->setLayout(ui::vbox({ui::Item(dayPicker, 1)}));
    return picker;
}

QCoro::Task<bool> BuildBottomSheetContentEditLine::present(QJsonObject line)
{
    auto* content = new BuildBottomSheetContentEditLine(std::move(line));
    const std::optional<bool> changed = co_await ui::ask(new BottomSheet(content, hostWindow()), content);
    co_return changed.value_or(false);
}
