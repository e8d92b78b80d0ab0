#include "ui/order_dialogs/order_dialog_customer.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/by_layout.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/theme.h"
#include "ui/order_dialogs/tags_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

using namespace Qt::StringLiterals;
using Field = OrderDialogCustomerState::Field;
constexpr int kResultsMaxHeight = 350;

enum Page { MenuPage, FormPage, TagsPage, ObservationsPage };

QPushButton* menuTile(const QString& action, const QString& labelKey)
{
    auto* tile = new QPushButton;
    tile->setObjectName(u"customerMenu_"_s + action);
    tile->setAccessibleName(i18n(labelKey));
    tile->setMinimumSize(180, 120);
    ui::setRole(tile, "grey700");
    const char32_t glyph = action == u"search"             ? icons::magnifyingGlass
                           : action == u"pos_observations" ? icons::pencil
                                                           : icons::tags;
    auto* icon = new IconFontAwesome(glyph, app_colors::white, QString::fromLatin1(theme::kSolidFamily), 32);
    QLabel* text = ui::label(i18n(labelKey), ui::TextRole::OnColor, {.alignment = Qt::AlignCenter});
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile->setLayout(ui::vbox({ui::stretch(), ui::Item(icon, 0, Qt::AlignHCenter), text, ui::stretch()},
                             {.margins = {12, 12, 12, 12}, .spacing = 8}));
    return tile;
}

} // namespace

OrderDialogCustomerBase::OrderDialogCustomerBase(OrderCustomerDialogInputs inputs, int tagColumns, bool addFromEmail,
                                                 QWidget* parent)
    : OrderDialogCustomerBase(new OrderDialogCustomerState(std::move(inputs)), tagColumns, addFromEmail, parent)
{}

OrderDialogCustomerBase::OrderDialogCustomerBase(OrderDialogCustomerState* state, int tagColumns, bool addFromEmail,
                                                 QWidget* parent)
    : SuperDialog(frameOptions(SuperDialog::titleLabel(QString()), new QStackedWidget,
                               new QPushButton(i18n(u"loyalty.actions.load_informations"_s))),
                  parent),
      m_state(state)
{
    m_state->setParent(this);
    setObjectName(u"orderCustomerDialog"_s);
    // The frame owns the title, the content and the extra button; find them again by name.
    m_title = findChild<QLabel*>(u"customerDialogTitle"_s);
    m_stack = findChild<QStackedWidget*>(u"customerDialogPages"_s);
    m_loyalty = findChild<QPushButton*>(u"customerLoadLoyalty"_s);

    // Menu.
    m_parts.menu = new QWidget;
    m_parts.menu->setObjectName(u"customerMenu"_s);
    for (const auto& [action, labelKey] : m_state->menuTiles()) {
        QPushButton* tile = menuTile(action, labelKey);
        connect(tile, &QPushButton::clicked, this, [this, a = action] { m_state->setActiveAction(a); });
        m_parts.tiles.append(tile);
    }

    // Observations.
    auto* observationsPage = new QWidget;
    m_observations =
        makeInput(Field::Observations, u"customerObservations"_s, u"customer.action.pos_observations_short"_s);
    observationsPage->setLayout(
        ui::vbox({captioned(u"customer.action.pos_observations_short"_s, m_observations), ui::stretch()}));

    // Tags.
    m_tags = new TagsGrid(m_state->currentCustomerTags(), tagColumns,
                          [this](const QJsonValue& id, bool was) { m_state->tapTag(id, was); });

    m_stack->addWidget(m_parts.menu);
    m_stack->addWidget(makeForm(addFromEmail));
    m_stack->addWidget(m_tags);
    m_stack->addWidget(observationsPage);

    connect(m_loyalty, &QPushButton::clicked, m_state, &OrderDialogCustomerState::loadLoyaltyCard);
    connect(this, &SuperDialog::closeClicked, this, &OrderDialogCustomerBase::onClose);
    connect(this, &SuperDialog::validateClicked, this, &OrderDialogCustomerBase::onValidate);
    connect(m_state, &OrderDialogCustomerState::changed, this, &OrderDialogCustomerBase::refresh);
    // On a terminal the keyboard covers the lower fields: a tap anywhere in the dialog that no field
    // or button takes puts it away.
    dismissKeyboardOnTapOutside(this);
    refresh();
}

SuperDialogOptions OrderDialogCustomerBase::frameOptions(QLabel* title, QWidget* content, QPushButton* loyalty)
{
    title->setObjectName(u"customerDialogTitle"_s);
    content->setObjectName(u"customerDialogPages"_s);
    loyalty->setObjectName(u"customerLoadLoyalty"_s);
    SuperDialogOptions options;
    options.title = title;
    options.content = content;
    options.size = DialogSize{.width = {.share = 1, .minus = 40, .atMost = 760}};
    options.extraButtons = {loyalty};
    options.extraPlace = u"after"_s;
    options.validateLabel = i18n(u"general.edit"_s);
    options.closeAction = [] {};    // onClose decides: back to the menu or close
    options.validateAction = [] {}; // onValidate decides
    return options;
}

QWidget* OrderDialogCustomerBase::captioned(const QString& captionKey, QWidget* field)
{
    auto* box = new QWidget;
    box->setLayout(ui::vbox({ui::label(i18n(captionKey), ui::TextRole::Muted), field}, {.spacing = 4}));
    return box;
}

QLineEdit* OrderDialogCustomerBase::makeInput(Field field, const QString& objectName, const QString& captionKey)
{
    auto* input =
        ui::lineEdit({.objectName = objectName, .placeholder = i18n(captionKey), .readOnly = !m_state->editable()});
    connect(input, &QLineEdit::textEdited, this, [this, field](const QString& text) { m_state->setText(field, text); });
    // The strip over the on-screen keyboard names the field and repeats what is typed, which the
    // keyboard may hide.
    keyboardActionsBuildItem(input, i18n(captionKey));
    m_inputs.append({input, field});
    return input;
}

QWidget* OrderDialogCustomerBase::makeForm(bool addFromEmail)
{
    auto* page = new QWidget;

    // The customer search, left out on a locked order.
    m_searchArea = new QWidget;
    m_searchInput = ui::lineEdit(
        {.objectName = u"customerSearchInput"_s, .placeholder = i18n(u"customer.action.search_customer"_s)});
    m_found = new JsonListModel(this);
    m_found->setRoles({{Qt::DisplayRole, QString(), {}, QJsonValue(), [](const QJsonValue& customer) {
                            return QVariant(OrderDialogCustomerState::customerLine(customer));
                        }}});
    m_results = new QListView;
    m_results->setObjectName(u"customerSearchResults"_s);
    m_results->setModel(m_found);
    m_results->setMaximumHeight(kResultsMaxHeight);
    m_results->hide();
    m_addFromEmail = new QPushButton(i18n(u"customer.action.add_from_email"_s));
    m_addFromEmail->setObjectName(u"customerAddFromEmail"_s);
    m_addFromEmail->hide();
    if (!addFromEmail)
        m_addFromEmail->setEnabled(false);
    m_searchArea->setLayout(ui::vbox({captioned(u"customer.action.search_customer"_s, m_searchInput), m_results,
                                      m_addFromEmail, ui::divider(Qt::Horizontal)},
                                     {.spacing = 8}));
    m_searchArea->setVisible(m_state->offersSearch());
    m_addFromEmail->setProperty("offered", addFromEmail);

    connect(m_searchInput, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_resultsOpen = true;
        m_state->typeSearch(text);
    });
    connect(m_results, &QListView::clicked, this, [this](const QModelIndex& index) {
        const int row = index.row();
        m_resultsOpen = false;
        m_searchInput->setText(OrderDialogCustomerState::customerLine(m_state->customersList().at(row)));
        m_state->pickCustomer(row);
        refreshSearch();
    });
    connect(m_addFromEmail, &QPushButton::clicked, this, [this] {
        m_resultsOpen = false;
        m_state->addFromEmail();
    });

    m_parts.form = new QWidget;
    m_parts.familyName = makeInput(Field::FamilyName, u"customerFamilyName"_s, u"customer.fields.family_name"_s);
    m_parts.givenName = makeInput(Field::GivenName, u"customerGivenName"_s, u"customer.fields.given_name"_s);
    m_parts.emailSwitch = new QCheckBox(i18n(u"customer.action.add_email"_s));
    m_parts.emailSwitch->setObjectName(u"customerEmailSwitch"_s);
    m_parts.emailSwitch->setEnabled(m_state->editable());
    connect(m_parts.emailSwitch, &QCheckBox::toggled, m_state, &OrderDialogCustomerState::setCustomerEmailActivated);
    m_parts.email = makeInput(Field::Email, u"customerEmail"_s, u"customer.fields.email"_s);
    m_parts.email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_parts.mobile = makeInput(Field::Mobile, u"customerMobile"_s, u"customer.fields.phone_mobile"_s);
    m_parts.mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_parts.postalCode = makeInput(Field::PostalCode, u"customerPostalCode"_s, u"customer.fields.postal_code"_s);
    m_parts.postalCode->setInputMethodHints(Qt::ImhDigitsOnly);
    m_parts.source = new QComboBox;
    m_parts.source->setObjectName(u"customerSource"_s);
    m_parts.source->setEnabled(m_state->editable());
    connect(m_parts.source, &QComboBox::currentTextChanged, m_state,
            &OrderDialogCustomerState::setCustomerSourceSelected);
    m_parts.companyName = makeInput(Field::CompanyName, u"customerCompanyName"_s, u"customer.fields.company_name"_s);
    m_parts.vatNumber = makeInput(Field::CompanyVat, u"customerVatNumber"_s, u"customer.fields.vat_number"_s);

    page->setLayout(ui::vbox({m_searchArea, m_parts.form, ui::stretch()}, {.spacing = 12}));
    return page;
}

void OrderDialogCustomerBase::onClose()
{
    if (m_state->showsMenu())
        reject();
    else
        m_state->setActiveAction(QString());
}

void OrderDialogCustomerBase::onValidate()
{
    const std::optional<CustomerDialogResult> result = m_state->validate();
    if (!result)
        return;
    // Handed as the dialog closes; the opener's save starts once it is gone.
    Q_EMIT answered(*result);
    accept();
}

void OrderDialogCustomerBase::refresh()
{
    m_title->setText(i18n(m_state->titleKey()));
    if (m_state->showsMenu())
        m_stack->setCurrentIndex(MenuPage);
    else if (m_state->activeAction() == u"tags")
        m_stack->setCurrentIndex(TagsPage);
    else if (m_state->activeAction() == u"pos_observations")
        m_stack->setCurrentIndex(ObservationsPage);
    else
        m_stack->setCurrentIndex(FormPage);
    if (closeButton())
        closeButton()->setText(i18n(m_state->showsMenu() ? u"general.close"_s : u"general.back"_s));
    if (validateButton())
        validateButton()->setVisible(m_state->editable());
    m_loyalty->setVisible(m_state->offersLoyaltyCard());

    for (const auto& [input, field] : std::as_const(m_inputs))
        if (input->text() != m_state->text(field))
            input->setText(m_state->text(field));
    {
        const QSignalBlocker blockSwitch(m_parts.emailSwitch);
        m_parts.emailSwitch->setChecked(m_state->customerEmailActivated());
    }
    m_parts.email->setEnabled(m_state->customerEmailActivated());
    {
        const QSignalBlocker blockSource(m_parts.source);
        QStringList choices = m_state->allowedCustomerSource();
        if (!choices.contains(m_state->customerSourceSelected()))
            choices.append(m_state->customerSourceSelected());
        if (m_parts.source->count() != choices.size()) {
            m_parts.source->clear();
            m_parts.source->addItems(choices);
        }
        m_parts.source->setCurrentIndex(int(choices.indexOf(m_state->customerSourceSelected())));
    }
    m_tags->setSelected(m_state->currentCustomerTags());
    refreshSearch();
}

void OrderDialogCustomerBase::refreshSearch()
{
    const QJsonArray& found = m_state->customersList();
    m_found->setRecords(found);
    m_results->setVisible(m_resultsOpen && !found.isEmpty());
    m_addFromEmail->setVisible(m_resultsOpen && m_addFromEmail->isEnabled() && m_state->searchFoundNothing());
}

QCoro::Task<std::optional<CustomerDialogResult>> OrderCustomerDialogController::render(OrderCustomerDialogInputs inputs)
{
    return ui::ask(byLayout<phone::OrderDialogCustomer, large::OrderDialogCustomer, OrderDialogCustomerBase>(
        std::move(inputs), hostWindow()));
}
