#include "ui/packages/order_package_content.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/packages/package_selection_model.h"
#include "domain/packages/package_wizard.h"
#include "domain/settings.h"
#include "ui/catalogue/grid_card.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/product/linked_products.h"
#include "ui/product/product_choice_parts.h"
#include "ui/product/product_choosers.h"
#include "ui/product/quantity_selector.h"
#include "ui/slots/slot_views.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

QFrame* divider(Qt::Orientation orientation)
{
    auto* line = new QFrame;
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    ui::setTextColor(line, tw_colors::grey300);
    return line;
}

// The record the room views read: the room, its slot and the booking being built.
QJsonObject roomLine(const QJsonObject& choice)
{
    const QJsonObject slot = choice.value(u"roomSlotSelected").toObject();
    QString start = getInString(slot, u"start");
    start.replace(u' ', u'T');
    return QJsonObject{{u"room"_s, choice},
                       {u"slot"_s, slot.value(u"slotId")},
                       {u"booking"_s, QJsonObject{{u"players_category"_s, choice.value(u"roomSlotCustomerCategories")},
                                                  {u"room_attributes"_s, choice.value(u"roomSlotRoomAttributes")},
                                                  {u"start"_s, start}}}};
}

GridCardSpec tileSpec(const PackageSelectionModel& model, qsizetype item, qsizetype entry, bool phone,
                      bool displayStock)
{
    const QJsonObject record = model.entryRecord(item, entry);
    const bool selected = model.isItemProductSelected(item, entry);
    GridCardSpec card;
    card.title = PackageSelectionModel::entryTitle(record);
    if (phone && getInBool(record, u"isTypeProduct"))
        card.title = getInString(record, u"name");
    card.name = PackageSelectionModel::entryTitle(record);
    card.textColor = app_colors::white;
    card.backgroundColor = selected ? app_colors::primary : tw_colors::grey600;
    card.borderColor = card.backgroundColor;
    card.imagePath = getInString(record, u"icon_path");
    card.imageOpacity = selected ? 1.0 : 0.7;
    const QString price = getInString(record, u"first_price_formatted");
    card.showPrice = !price.isEmpty() && getInNumber(record, u"first_price.amount_charged", 0) > 0
                     && getInString(record, u"type") != u"package";
    card.price = price;
    card.showStock = getInBool(record, u"has_stock_management") && displayStock;
    card.stock = jsonToText(getIn(record, u"stock", 0));
    return card;
}

} // namespace

// ---- choice editor ----

PackageChoiceEditor::PackageChoiceEditor(PackageSelectionModel* model, bool phone, QWidget* parent)
    : QWidget(parent), m_model(model), m_phone(phone)
{
    setObjectName(u"packageChoiceEditor"_s);
    m_column = ui::vbox({}, {.spacing = 12});
    setLayout(m_column);
    sync();
}

QString PackageChoiceEditor::signature() const
{
    const QJsonObject choice = m_model->currentChoice();
    if (choice.isEmpty())
        return {};
    return QString::number(m_model->currentItem()) + u'/' + jsonToText(choice.value(u"_id")) + u'/'
           + (choice.value(u"roomSlotSelected").isObject() ? u"slot"_s : u"-"_s) + u'/'
           + (getInBool(choice, u"pos_picked_up_later") ? u"later"_s : u"now"_s);
}

void PackageChoiceEditor::sync()
{
    const QString now = signature();
    if (now != m_signature || !m_body) {
        m_signature = now;
        rebuild();
        return;
    }
    const QJsonObject choice = m_model->currentChoice();
    if (auto* attributes = m_body->findChild<OrderProductAttributes*>())
        attributes->setSelection(choice.value(u"attributes_used").toArray());
    if (auto* quantity = m_body->findChild<QuantitySelector*>())
        quantity->setValue(int(getInNumber(choice, u"quantity", 1)));
}

void PackageChoiceEditor::rebuild()
{
    // The old parts may be the very widget whose callback led here: they go once it has returned.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    m_body->setObjectName(u"packageChoiceBody"_s);
    auto* column = ui::vbox({}, {.spacing = 12});
    m_body->setLayout(column);
    m_column->addWidget(m_body);

    const QJsonObject choice = m_model->currentChoice();
    PackageSelectionModel* model = m_model;
    if (choice.isEmpty())
        return;
    if (getInBool(choice, u"isTypeProduct")) {
        if (!m_phone && getInString(choice, u"default_quantity_method") == u"calculated") {
            auto* quantity = new QuantitySelector({.value = int(getInNumber(choice, u"quantity", 1)),
                                                   .crossAxisCount = 7,
                                                   .maximum = 10,
                                                   .minimum = 1,
                                                   .firstValue = 1,
                                                   .spacing = 20});
            quantity->setObjectName(u"packageQuantity"_s);
            connect(quantity, &QuantitySelector::changed, model, &PackageSelectionModel::setQuantity);
            column->addWidget(ui::label(i18n(u"general.quantity"_s), ui::TextRole::Title, {.pixelSize = 18}));
            column->addWidget(quantity);
        }
        auto* attributes = new OrderProductAttributes(choice, choice.value(u"attributes_used").toArray(),
                                                      {.crossAxisCount = m_phone ? 3 : 4,
                                                       .containerPadding = QMargins(20, 20, 20, 20),
                                                       .showPickUpLater = !m_phone});
        attributes->setObjectName(u"packageAttributes"_s);
        connect(attributes, &OrderProductAttributes::valueTapped, model, &PackageSelectionModel::tapProductAttribute);
        // The field reports when it is left, maybe once another item's tile made its choice current.
        connect(attributes, &OrderProductAttributes::textEntered, model,
                [model, item = model->currentItem(), product = choice.value(u"_id")](const QString& attribute,
                                                                                     const QString& text) {
                    model->setProductAttributeText(item, product, attribute, text);
                });
        connect(attributes, &OrderProductAttributes::pickUpLaterChanged, model,
                &PackageSelectionModel::setPickedUpLater);
        column->addWidget(attributes);
        column->addStretch(1);
        return;
    }
    QPointer<PackageSelectionModel> guard(model);
    if (!choice.value(u"roomSlotSelected").isObject()) {
        auto* picker = new OrderRoomSlots(choice, choice.value(u"booking").toObject(), [guard](QJsonObject slot) {
            if (guard)
                guard->selectSlot(slot);
        });
        picker->setObjectName(u"packageRoomSlots"_s);
        column->addWidget(picker);
        column->addStretch(1);
        return;
    }
    const QJsonObject line = roomLine(choice);
    auto* date = new OrderRoomSlotDate(line, false, [guard] {
        if (guard)
            guard->clearSlot();
    });
    date->setObjectName(u"packageRoomSlotDate"_s);
    auto* players = new OrderRoomSlotCustomerCategories(choice, line, 4, [guard](QJsonObject counts) {
        if (guard)
            guard->setPlayers(counts);
    });
    players->setObjectName(u"packageRoomPlayers"_s);
    auto* attributes = new OrderRoomAttributes(
        line, choice,
        [guard](QJsonObject value, bool wasSelected) {
            if (guard)
                guard->tapRoomAttribute(value, wasSelected);
        },
        [guard](QString attributeId, QString text) {
            if (guard)
                guard->setRoomAttributeText(attributeId, text);
        });
    attributes->setObjectName(u"packageRoomAttributes"_s);
    column->addWidget(date);
    column->addWidget(players);
    column->addWidget(divider(Qt::Horizontal));
    column->addWidget(attributes);
    column->addStretch(1);
}

// ---- item tiles ----

PackageItemTiles::PackageItemTiles(PackageSelectionModel* model, bool phone, QWidget* parent)
    : QWidget(parent), m_model(model), m_phone(phone)
{
    setObjectName(u"packageItemTiles"_s);
    m_displayStock = settings::displayProductStock();
    const int columns = phone ? 3 : 4;
    auto* column = ui::vbox({}, {.margins = {8, 8, 8, 8}, .spacing = 10});
    for (qsizetype i = 0; i < model->itemCount(); ++i) {
        const QString index = QString::number(i);
        QLabel* heading = ui::label(getInString(model->item(i), u"name"), ui::TextRole::Title,
                                    {.objectName = u"packageItemName_"_s + index,
                                     .alignment = Qt::AlignCenter,
                                     .pixelSize = 18,
                                     .weight = QFont::DemiBold});
        QPushButton* edit = nullptr;
        if (!phone) {
            edit = new QPushButton(app_icons::glyph(icons::penToSquare));
            edit->setObjectName(u"packageEditIcon_"_s + index);
            edit->setFont(theme::iconFont(18));
            edit->setFlat(true);
            edit->setFixedSize(36, 36);
            edit->setCursor(Qt::PointingHandCursor);
            connect(edit, &QPushButton::clicked, model, [model, i] { model->editItem(i); });
        }
        m_editIcons.append(edit);
        column->addLayout(ui::hbox({ui::space(36), ui::Item(heading, 1), edit ? ui::Item(edit) : ui::space(36)}));
        auto* grid = new QGridLayout;
        grid->setSpacing(8);
        QList<GridCard*> row;
        const qsizetype entries = model->entriesOf(i).size();
        for (qsizetype e = 0; e < entries; ++e) {
            auto* card = new GridCard(tileSpec(*model, i, e, phone, m_displayStock));
            card->setObjectName(u"packageTile_"_s + index + u'_' + QString::number(e));
            card->setMinimumHeight(phone ? 72 : 90);
            QPointer<PackageItemTiles> self(this);
            card->setOnTap([self, card, i, e] {
                if (!self || !self->m_model->tileTapActive(i, e))
                    return;
                runFor(
                    self, confirmTap(card->card()),
                    [self, i, e](bool go) {
                        if (!go || !self)
                            return;
                        self->m_model->pick(i, e);
                        Q_EMIT self->picked(i, e);
                    },
                    "package tile");
            });
            grid->addWidget(card, int(e / columns), int(e % columns));
            row.append(card);
        }
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c, 1);
        column->addLayout(grid);
        m_tiles.append(row);
    }
    column->addStretch(1);
    setLayout(column);
    sync();
}

GridCard* PackageItemTiles::tile(qsizetype item, qsizetype entry) const
{
    if (item < 0 || item >= m_tiles.size() || entry < 0 || entry >= m_tiles.at(item).size())
        return nullptr;
    return m_tiles.at(item).at(entry);
}

void PackageItemTiles::sync()
{
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        for (qsizetype e = 0; e < m_tiles.at(i).size(); ++e)
            m_tiles.at(i).at(e)->setCard(tileSpec(*m_model, i, e, m_phone, m_displayStock));
        if (QPushButton* edit = m_editIcons.at(i))
            edit->setVisible(m_model->hasChoice(i));
    }
}

// ---- large content ----

OrderPackageContent::OrderPackageContent(PackageSelectionModel* model, AddPackageWizardModel* wizard, QWidget* parent)
    : QWidget(parent), m_model(model), m_wizard(wizard)
{
    setObjectName(u"orderPackageContent"_s);
    m_summaryRow = new QWidget;
    m_summaryRow->setObjectName(u"packageSummary"_s);
    m_summaryRow->setLayout(ui::hbox({}, {.margins = {8, 4, 8, 4}, .spacing = 14}));
    auto* summaryScroll = ui::scrollArea(m_summaryRow, {.objectName = u"packageSummaryScroll"_s, .touch = false});
    summaryScroll->setFixedHeight(64);
    summaryScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_tiles = new PackageItemTiles(model, false);
    m_customTitle = ui::label({}, ui::TextRole::Title,
                              {.objectName = u"packageCustomTitle"_s,
                               .alignment = Qt::AlignCenter,
                               .pixelSize = 20,
                               .weight = QFont::DemiBold});
    m_editor = new PackageChoiceEditor(model, false);
    auto* customColumn = new QWidget;
    customColumn->setLayout(ui::vbox({m_editor}, {.margins = {8, 0, 8, 8}}));
    auto* itemsPage = new QWidget;
    itemsPage->setObjectName(u"packageItemsPage"_s);
    auto* customPanel = new QWidget;
    customPanel->setLayout(
        ui::vbox({m_customTitle, ui::Item(choiceScroll(customColumn, u"packageCustomScroll"_s), 1)}, {.spacing = 8}));
    itemsPage->setLayout(ui::hbox(
        {ui::Item(choiceScroll(m_tiles, u"packageItemsScroll"_s), 1), divider(Qt::Vertical), ui::Item(customPanel, 1)},
        {.spacing = 8}));

    m_pages = new QStackedWidget;
    m_pages->setObjectName(u"packagePages"_s);
    m_pages->addWidget(itemsPage);
    auto* linkedPage = new QWidget;
    linkedPage->setObjectName(u"packageLinkedPage"_s);
    if (m_wizard && m_wizard->hasLinkedProducts()) {
        m_linked = new LinkedProducts(m_wizard->linkedProductsSelected(), u"list"_s);
        m_linked->setObjectName(u"packageLinkedProducts"_s);
        auto* scroll = choiceScroll(m_linked, u"packageLinkedScroll"_s);
        scroll->setMinimumWidth(420);
        linkedPage->setLayout(ui::hbox({ui::stretch(), ui::Item(scroll, 2), ui::stretch()}));
        AddPackageWizardModel* owner = m_wizard;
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

    setLayout(ui::vbox({summaryScroll, divider(Qt::Horizontal), ui::Item(m_pages, 1)}, {.spacing = 6}));
    connect(m_model, &PackageSelectionModel::changed, this, &OrderPackageContent::sync);
    if (m_wizard)
        connect(m_wizard, &AddPackageWizardModel::changed, this, &OrderPackageContent::sync);
    sync();
}

void OrderPackageContent::sync()
{
    // The summary strip: every chosen item's name over its description.
    QLayout* row = m_summaryRow->layout();
    ui::clearLayout(row, {.dispose = ui::Dispose::Now}); // plain labels: nothing of theirs is on the stack here
    for (qsizetype i = 0; i < m_model->itemCount(); ++i) {
        const QJsonObject choice = m_model->choice(i);
        if (choice.isEmpty())
            continue;
        const QString index = QString::number(i);
        auto* part = new QWidget;
        part->setLayout(ui::vbox(
            {ui::label(getInString(choice, u"name"), ui::TextRole::Body,
                       {.objectName = u"packageSummaryName_"_s + index,
                        .pixelSize = 15,
                        .weight = QFont::DemiBold,
                        .wordWrap = false}),
             ui::label(PackageSelectionModel::choiceDescription(choice), ui::TextRole::Muted,
                       {.objectName = u"packageSummaryText_"_s + index, .pixelSize = 13, .wordWrap = false})}));
        row->addWidget(part);
        row->addWidget(divider(Qt::Vertical));
    }
    static_cast<QBoxLayout*>(row)->addStretch(1);

    const bool linkedStep = m_wizard && m_wizard->step() == AddPackageWizardModel::Step::LinkedProducts;
    m_pages->setCurrentIndex(linkedStep ? 1 : 0);
    const QJsonObject current = m_model->currentChoice();
    m_customTitle->setText(current.isEmpty() ? i18n(u"general.customization"_s) : getInString(current, u"name"));
    m_tiles->sync();
    m_editor->sync();
    if (m_linked && m_wizard)
        m_linked->setSelections(m_wizard->linkedProductsSelected());
}
