#include "ui/product/bottom_sheet_edit_line.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/product/line_edit.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"
#include "ui/product/line_edit_dialogs.h"
#include "ui/product/product_choice_parts.h"
#include "ui/product/product_choosers.h"
#include "ui/product/quantity_selector.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr char32_t kCloseGlyph = 0xF00D;

// A titled placeholder for the booking views of the room slots, which come with them.
QWidget* standIn(const QString& title, const QString& name)
{
    auto* box = new QPushButton(title);
    box->setObjectName(name);
    box->setMinimumHeight(64);
    box->setStyleSheet(theme::buttonSheet(tw_colors::grey800, 0xFFFFFFFF));
    return box;
}
} // namespace

BuildBottomSheetContentEditLine::BuildBottomSheetContentEditLine(QJsonObject line, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"bottomSheetEditLine"_s);
    m_model = new EditLineSheetModel(
        std::move(line), [] { return DialogAlertQuantityMode::present(); }, this);
    auto* close = new QPushButton(QString::fromUcs4(&kCloseGlyph, 1));
    close->setObjectName(u"editSheetClose"_s);
    close->setFont(theme::iconFont(22));
    close->setFixedSize(48, 48);
    close->setFlat(true);
    m_title = ui::label(
        {}, ui::TextRole::Title,
        {.objectName = u"editSheetTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 20, .weight = QFont::DemiBold});
    auto* header = new QWidget;
    header->setFixedHeight(80);
    header->setLayout(ui::hbox({close, ui::Item(m_title, 1), ui::space(48)}));
    m_bodyBox = new QVBoxLayout;
    m_bodyBox->setContentsMargins(0, 0, 0, 0);
    setLayout(ui::vbox({header, ui::Item(m_bodyBox, 1)}, {.margins = {8, 0, 8, 12}}));
    connect(close, &QPushButton::clicked, this, &BuildBottomSheetContentEditLine::closeRequested);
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
        m_body->setStyleSheet(
            u"QWidget#editSheetBusy { background: %1; border-radius: 12px; }"_s.arg(theme::css(tw_colors::grey800)));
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
    list->setLayout(ui::vbox({quantity, attributes, ui::stretch()}, {.spacing = 12}));
    items.emplace_back(choiceScroll(list, u"editSheetScroll"_s), 1);
    editor->setLayout(ui::vbox(items, {.spacing = 10}));
    return editor;
}

QWidget* BuildBottomSheetContentEditLine::bookingEditor()
{
    auto* editor = new QWidget;
    editor->setObjectName(u"editSheetBooking"_s);
    QWidget* slotCard =
        standIn(getInString(m_model->line(), u"room.name") + u" · "_s + getInString(m_model->line(), u"booking.start"),
                u"editSheetSlotCard"_s);
    connect(qobject_cast<QPushButton*>(slotCard), &QPushButton::clicked, m_model, &EditLineSheetModel::openSlotPicker);
    editor->setLayout(ui::vbox({slotCard, standIn(u"OrderRoomSlotCustomerCategories"_s, u"editSheetPlayers"_s),
                                ui::divider(Qt::Horizontal),
                                standIn(u"OrderRoomAttributes"_s, u"editSheetRoomAttributes"_s), ui::stretch()},
                               {.spacing = 10}));
    return editor;
}

QWidget* BuildBottomSheetContentEditLine::slotPicker()
{
    auto* picker = new QWidget;
    picker->setObjectName(u"editSheetSlotPicker"_s);
    picker->setLayout(ui::vbox({standIn(u"OrderRoomSlots"_s, u"editSheetSlots"_s), ui::stretch()}));
    return picker;
}

QCoro::Task<bool> BuildBottomSheetContentEditLine::present(QJsonObject line)
{
    auto* content = new BuildBottomSheetContentEditLine(std::move(line));
    auto* sheet = new BottomSheet(content, hostWindow());
    auto changed = std::make_shared<bool>(false);
    QObject::connect(content, &BuildBottomSheetContentEditLine::closeRequested, sheet, [sheet, content, changed] {
        *changed = content->m_changed;
        sheet->dismiss(0);
    });
    co_await showBottomSheet(sheet);
    co_return *changed;
}
