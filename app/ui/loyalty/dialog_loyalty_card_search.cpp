#include "ui/loyalty/dialog_loyalty_card_search.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/hardware/terminal_channels.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/loyalty/dialog_loyalty_card_search_state.h"
#include "domain/payment/loyalty.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/nav/bar_dialogs.h"
#include "ui/nav/scan_from_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <exception>

using namespace Qt::StringLiterals;
using Field = DialogLoyaltyCardSearchState::Field;

namespace {

QString titleText(const QString& key) { return i18n(key).replace(u'\n', u' '); }

SuperDialogOptions frameOptions(QLabel* title, QWidget* content, std::function<void()> close,
                                std::function<void()> validate)
{
    SuperDialogOptions options;
    options.title = title;
    options.content = content;
    options.validateLabel = i18n(u"loyalty.apply"_s);
    options.closeAction = std::move(close);
    options.validateAction = std::move(validate);
    return options;
}

} // namespace

struct DialogLoyaltyCardSearch::Parts
{
    QLabel* title = SuperDialog::titleLabel(QString());
    QWidget* content = new QWidget;
};

DialogLoyaltyCardSearch::DialogLoyaltyCardSearch(QWidget* parent) : DialogLoyaltyCardSearch(new Parts, parent) {}

DialogLoyaltyCardSearch::DialogLoyaltyCardSearch(Parts* parts, QWidget* parent)
    : SuperDialog(frameOptions(
                      parts->title, parts->content, [this] { onClose(); }, [this] { onValidate(); }),
                  parent),
      m_state(new DialogLoyaltyCardSearchState(this)), m_title(parts->title), m_content(parts->content)
{
    delete parts;
    setObjectName(u"loyaltyCardSearchDialog"_s);
    m_title->setObjectName(u"loyaltyCardSearchTitle"_s);
    m_pages = new QStackedWidget;
    m_pages->addWidget(choicePage());
    m_pages->addWidget(searchPage());
    m_pages->addWidget(createPage());
    m_content->setLayout(ui::vbox({m_pages}));
    connect(m_state, &DialogLoyaltyCardSearchState::changed, this, &DialogLoyaltyCardSearch::refresh);
    refresh();
}

QWidget* DialogLoyaltyCardSearch::choicePage()
{
    auto* page = new QWidget;
    std::vector<ui::Item> tiles;
    const std::tuple<const char*, char32_t, const char*> choices[] = {
        {"loyaltyChoiceScan", icons::qrcode, "loyalty.actions.scan"},
        {"loyaltyChoiceSearch", icons::magnifyingGlass, "loyalty.actions.search"},
        {"loyaltyChoiceCreate", icons::plus, "loyalty.actions.create"},
    };
    for (const auto& [name, icon, key] : choices) {
        auto* tile = new QPushButton;
        tile->setObjectName(QString::fromLatin1(name));
        tile->setAutoDefault(false);
        tile->setMinimumHeight(140);
        tile->setMaximumHeight(220);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        ui::setRole(tile, "grey800");
        QLabel* glyph = ui::label(app_icons::glyph(icon), ui::TextRole::Title, {.alignment = Qt::AlignCenter});
        glyph->setFont(theme::iconFont(40));
        tile->setLayout(ui::vbox({ui::stretch(), glyph,
                                  ui::label(titleText(QString::fromLatin1(key)), ui::TextRole::Title,
                                            {.alignment = Qt::AlignCenter, .pixelSize = 17}),
                                  ui::stretch()},
                                 {.margins = {8, 8, 8, 8}, .spacing = 14}));
        tiles.emplace_back(tile, 1);
        const QString which = QString::fromLatin1(key);
        connect(tile, &QPushButton::clicked, this, [this, which] {
            if (which == u"loyalty.actions.scan") {
                Q_EMIT answered({.scan = true});
                accept();
            } else {
                m_state->setActiveAction(which == u"loyalty.actions.search" ? u"search"_s : u"create"_s);
            }
        });
    }
    page->setLayout(ui::vbox({ui::stretch(), ui::hbox(tiles, {.spacing = 12}), ui::stretch()}));
    return page;
}

QWidget* DialogLoyaltyCardSearch::searchPage()
{
    auto* page = new QWidget;
    auto* input = ui::lineEdit({.objectName = u"loyaltySearchInput"_s,
                                .placeholder = i18n(u"loyalty.actions.search_short"_s),
                                .minimumHeight = 44,
                                .clearButton = true});
    keyboardActionsBuildItem(input, i18n(u"search.single"_s));
    connect(input, &QLineEdit::textEdited, m_state, &DialogLoyaltyCardSearchState::typeSearch);

    m_cards = new JsonListModel(this);
    m_cards->setKeyPath(u"uuid"_s);
    m_cards->setRoles({{.role = Qt::DisplayRole, .convert = [](const QJsonValue& card) {
                            return QVariant(loyalty::cardLine(card.toObject()));
                        }}});
    m_list = new QListView;
    m_list->setObjectName(u"loyaltySearchResults"_s);
    m_list->setModel(m_cards);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setSpacing(6);
    m_list->setFont(theme::font(15));
    ui::setRole(m_list, "bare");
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_pickedLine = index.data(Qt::DisplayRole).toString();
        m_state->pickCard(index.row());
    });
    m_picked = ui::label(QString(), ui::TextRole::Title, {.objectName = u"loyaltyPickedCard"_s, .pixelSize = 16});
    page->setLayout(
        ui::vbox({ui::label(i18n(u"loyalty.actions.search_short"_s), ui::TextRole::Muted), input, m_list, m_picked},
                 {.spacing = 8}));
    return page;
}

QLineEdit* DialogLoyaltyCardSearch::field(int which, const QString& objectName)
{
    auto* edit = ui::lineEdit({.objectName = objectName, .minimumHeight = 40, .email = which == Field::Email});
    connect(edit, &QLineEdit::textChanged, m_state,
            [this, which](const QString& text) { m_state->setValue(Field(which), text); });
    m_fields.append({which, edit});
    return edit;
}

QWidget* DialogLoyaltyCardSearch::createPage()
{
    auto* page = new QWidget;
    m_switch = new QCheckBox(i18n(u"loyalty.actions.activate"_s));
    m_switch->setObjectName(u"loyaltyExistingCardSwitch"_s);
    connect(m_switch, &QCheckBox::toggled, m_state, &DialogLoyaltyCardSearchState::setAddExistCard);

    struct FieldEntry
    {
        int which;
        const char* labelKey;
        const char* name;
        bool required;
    };
    const FieldEntry entries[] = {
        {Field::Reference, "loyalty.fields.reference", "loyaltyFieldReference", false},
        {Field::FamilyName, "customer.fields.family_name", "loyaltyFieldFamilyName", true},
        {Field::GivenName, "customer.fields.given_name", "loyaltyFieldGivenName", true},
        {Field::Birthday, "customer.fields.birthday", "loyaltyFieldBirthday", false},
        {Field::Email, "customer.fields.email", "loyaltyFieldEmail", true},
        {Field::Phone, "customer.fields.phone_mobile", "loyaltyFieldPhone", false},
        {Field::Street, "customer.fields.street", "loyaltyFieldStreet", false},
        {Field::PostalCode, "customer.fields.postal_code", "loyaltyFieldPostalCode", false},
        {Field::Locality, "customer.fields.locality", "loyaltyFieldLocality", false},
    };
    // The keyboard toolbar's labels: the address field is announced as the address.
    const QHash<int, QString> toolbarKeys{{Field::Street, u"customer.fields.address"_s}};
    QHash<int, QWidget*> boxes;
    for (const FieldEntry& entry : entries) {
        const QString key = QString::fromLatin1(entry.labelKey);
        QLineEdit* edit = field(entry.which, QString::fromLatin1(entry.name));
        if (entry.which == Field::Birthday)
            edit->setInputMask(u"99/99/9999;_"_s);
        if (entry.which == Field::Reference || entry.which == Field::PostalCode)
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
        if (entry.which == Field::Phone)
            edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        keyboardActionsBuildItem(edit, i18n(toolbarKeys.value(entry.which, key)));
        auto* box = new QWidget;
        box->setLayout(ui::vbox(
            {ui::label(i18n(key) + (entry.required ? u" *"_s : QString()), ui::TextRole::Muted, {.pixelSize = 13}),
             edit},
            {.spacing = 4}));
        boxes.insert(entry.which, box);
    }

    auto* scan = new QPushButton(i18n(u"scan.single"_s));
    scan->setObjectName(u"loyaltyScanNumber"_s);
    scan->setAutoDefault(false);
    ui::setRole(scan, "accent");
    connect(scan, &QPushButton::clicked, this, &DialogLoyaltyCardSearch::scanCardNumber);
    m_numberRow = new QWidget;
    m_numberRow->setLayout(
        ui::hbox({ui::Item(ui::vbox({ui::label(i18n(u"loyalty.actions.scan_or_enter"_s), ui::TextRole::Body), scan},
                                    {.spacing = 6}),
                           1),
                  ui::Item(boxes[Field::Reference], 1)},
                 {.spacing = 16}));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    const int rows[3][3] = {{Field::FamilyName, Field::GivenName, Field::Birthday},
                            {Field::Email, Field::Phone, -1},
                            {Field::Street, Field::PostalCode, Field::Locality}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (rows[r][c] >= 0)
                grid->addWidget(boxes[rows[r][c]], r, c);
    page->setLayout(ui::vbox({m_switch, m_numberRow, grid, ui::stretch()}, {.spacing = 12}));
    return page;
}

void DialogLoyaltyCardSearch::refresh()
{
    const QString action = m_state->activeAction();
    const int index = action == u"search" ? 1 : action == u"create" ? 2 : 0;
    m_pages->setCurrentIndex(index);
    m_title->setText(titleText(m_state->titleKey()));
    closeButton()->setText(i18n(index == 0 ? u"general.close"_s : u"general.back"_s));
    validateButton()->setVisible(index != 0);
    validateButton()->setText(i18n(index == 2 ? u"loyalty.actions.activate_and_apply"_s : u"loyalty.apply"_s));
    const bool busy = m_state->busy();
    validateButton()->setEnabled(!busy);
    closeButton()->setEnabled(!busy);
    m_pages->setEnabled(!busy);

    m_cards->setRecords(m_state->loyaltyCardsList());
    m_picked->setText(m_state->selectedLoyaltyCard().isEmpty() ? QString() : m_pickedLine);
    {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(m_state->addExistCard());
    }
    m_numberRow->setVisible(m_state->addExistCard());
    for (const auto& [which, edit] : std::as_const(m_fields)) {
        // A scanned number reaches the field from the state; typed texts are already there.
        if (which == Field::Reference && edit->text() != m_state->value(Field::Reference)) {
            const QSignalBlocker block(edit);
            edit->setText(m_state->value(Field::Reference));
        }
    }

    const QSize screen = SuperDialog::screenSize();
    // The form takes the whole width; the other screens half of it, nearly all of a narrow phone's.
    const bool narrow = screen.width() < 900;
    const int width = index == 2 || narrow ? int(screen.width() * (index == 2 ? 0.99 : 0.9)) - 48 : screen.width() / 2;
    m_content->setFixedSize(std::max(width, 280), std::max(int(screen.height() * (narrow ? 0.4 : 0.5)), 240));
    adjustSize();
}

void DialogLoyaltyCardSearch::onClose()
{
    if (m_state->activeAction().isEmpty()) {
        reject();
        return;
    }
    m_state->setActiveAction(QString());
}

void DialogLoyaltyCardSearch::onValidate()
{
    if (m_state->activeAction().isEmpty())
        return;
    if (m_state->activeAction() == u"search") {
        if (m_state->selectedLoyaltyCard().isEmpty())
            return;
        Q_EMIT answered({.uuid = m_state->selectedLoyaltyCard()});
        accept();
        return;
    }
    if (!m_state->createFormComplete()) {
        alertBanner(i18n(u"loyalty.fields_warning"_s), banner_colors::redAccent);
        return;
    }
    // Kept open and busy until the server has the card: a refusal leaves every typed text in place.
    runFor(
        this, m_state->create(),
        [this](std::optional<QString> uuid) {
            if (!uuid) {
                if (!m_state->createError().isEmpty())
                    alertBanner(m_state->createError(), banner_colors::red);
                return;
            }
            Q_EMIT answered({.uuid = *uuid});
            accept();
        },
        "loyalty card creation");
}

void DialogLoyaltyCardSearch::scanCardNumber()
{
    const auto read = [](QPointer<DialogLoyaltyCardSearchState> state) -> QCoro::Task<void> {
        QString code;
        if (isVirtualDevice()) {
            const std::optional<QString> typed = co_await askScannedCode();
            if (!typed)
                co_return;
            code = *typed;
        } else {
            try {
                code = co_await scanner_channel::launchScanner();
            } catch (const std::exception& e) {
                pushLog(u"loyalty card number: the rear camera failed"_s,
                        QJsonObject{{u"error"_s, QString::fromUtf8(e.what())}});
                co_return;
            }
        }
        if (state && !code.isEmpty())
            state->readScanResult(code);
    };
    fireAndForget(read(QPointer<DialogLoyaltyCardSearchState>(m_state)), "loyalty card number scan");
}

QCoro::Task<void> LoyaltyCardSearchDialogController::render()
{
    if (currentLayout() == Layout::None)
        co_return;
    const std::optional<LoyaltyCardSearchAnswer> answer = co_await ui::ask(new DialogLoyaltyCardSearch(hostWindow()));
    if (!answer)
        co_return;
    if (answer->scan)
        co_await scanFromBar();
    else
        co_await associateLoyaltyCard(answer->uuid);
}
