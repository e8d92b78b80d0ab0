#include "ui/cash_register/cash_dialogs.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/cash_register/cash_register_models.h"
#include "domain/lookups.h"
#include "domain/payment/payment_modes.h"
#include "domain/settings.h"
#include "ui/common/app_icons.h"
#include "ui/common/date_picker.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/theme.h"
#include "ui/order/dialog_quantity_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

QPushButton* flatButton(const QString& text, const QString& objectName, Argb background, Argb color = app_colors::white)
{
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setMinimumHeight(48);
    b->setAutoDefault(false);
    ui::setButtonColors(b, background, color, {.fontWeight = 600});
    return b;
}

QDate today() { return appclock::now().toTimeZone(parisZone()).date(); }

SuperDialogOptions share(double widthShare, double heightShare)
{
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = widthShare, .minus = 48, .atLeast = 320},
                              .height = {.share = heightShare, .minus = 140, .atLeast = 240}};
    return options;
}

// A content box whose one region the dialog swaps (see bodyOf).
QWidget* swappableBody()
{
    auto* holder = new QWidget;
    holder->setObjectName(u"cashDialogBody"_s);
    holder->setLayout(ui::vbox({}));
    return holder;
}

QBoxLayout* bodyOf(QWidget* dialog)
{
    auto* holder = dialog->findChild<QWidget*>(u"cashDialogBody"_s);
    return holder ? qobject_cast<QBoxLayout*>(holder->layout()) : nullptr;
}

SuperDialogOptions movementFrame()
{
    SuperDialogOptions options = share(0.5, 0.5);
    options.title = SuperDialog::titleLabel(i18n(u"payment_location.add_movement"_s));
    options.content = swappableBody();
    // The frame's validate button moves to the confirmation (see the constructor).
    options.validateAction = [] {};
    return options;
}

// The movement is posted once the dialog is gone from nobody's stack: the dialog may be closed meanwhile.
QCoro::Task<void> sendMovement(QPointer<DialogPaymentStorageLocationMovement> dialog,
                               QPointer<cash::PaymentLocationActions> page, QJsonObject body,
                               std::function<void(const ServerAnswer&)> done)
{
    if (!page)
        co_return;
    const ServerAnswer answer = co_await page->postMovement(body);
    if (dialog)
        done(answer);
}

} // namespace

// ---- movement ----

DialogPaymentStorageLocationMovement::DialogPaymentStorageLocationMovement(cash::PaymentLocationActions* page,
                                                                           QWidget* parent)
    : SuperDialog(movementFrame(), parent), m_page(page),
      m_form(page->location(), settings::paymentStorageLocations(), paymentModesBox().get(u"list"_s).toArray())
{
    setObjectName(u"dialogPaymentStorageLocationMovement"_s);
    m_body = bodyOf(this);
    connect(this, &SuperDialog::validateClicked, this, [this] {
        if (m_form.next())
            showLast();
    });
    showFirst();
}

void DialogPaymentStorageLocationMovement::showFirst()
{
    auto* form = new QWidget;
    m_date = ui::lineEdit({.objectName = u"movementDate"_s,
                           .placeholder = i18n(u"payment_location.movement_date"_s),
                           .minimumHeight = 48,
                           .readOnly = true});
    auto* dateButton = flatButton(app_icons::glyph(icons::calendar), u"movementDateButton"_s, tw_colors::grey700);
    dateButton->setFont(theme::iconFont(18));
    connect(dateButton, &QPushButton::clicked, this, [this] {
        QPointer<DialogPaymentStorageLocationMovement> self(this);
        const QDate initial = m_form.day.value_or(today());
        std::function<void(std::optional<QDate>)> picked = [self](std::optional<QDate> day) {
            if (self && day)
                self->pickDay(*day);
        };
        fireAndForget(
            [](QDate initial, std::function<void(std::optional<QDate>)> picked) -> QCoro::Task<void> {
                const std::optional<QDate> day =
                    co_await ui::pickDay(initial, ui::DayRange{QDate(2020, 1, 1), today()});
                picked(day);
            }(initial, std::move(picked)),
            "cash register: movement day");
    });

    auto* destination = new QComboBox;
    destination->setObjectName(u"movementDestination"_s);
    destination->setMinimumHeight(48);
    for (const QString& id : m_form.destinationIds)
        destination->addItem(m_form.destinationText(id, i18n(u"payment_location.disabled"_s)), id);
    destination->setCurrentIndex(destination->findData(m_form.destination));
    connect(destination, &QComboBox::activated, this, [this, destination](int index) {
        m_form.destination = destination->itemData(index).toString();
        refreshValidate();
    });

    auto* amount = ui::lineEdit({.objectName = u"movementAmount"_s,
                                 .placeholder = i18n(u"payment_location.fields.amount"_s),
                                 .minimumHeight = 48});
    amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(amount, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.amount = text;
        refreshValidate();
    });
    auto* mode = new QComboBox;
    mode->setObjectName(u"movementMode"_s);
    mode->setMinimumHeight(48);
    for (const QString& reference : m_form.modeReferences)
        mode->addItem(reference.isEmpty() ? QString() : getPaymentModeName(reference), reference);
    connect(mode, &QComboBox::activated, this, [this, mode](int index) {
        m_form.mode = mode->itemData(index).toString();
        refreshValidate();
    });
    auto* description = new QPlainTextEdit;
    description->setObjectName(u"movementDescription"_s);
    description->setPlaceholderText(i18n(u"payment_location.fields.description"_s));
    description->setMaximumHeight(110);
    connect(description, &QPlainTextEdit::textChanged, this,
            [this, description] { m_form.description = description->toPlainText(); });

    auto caption = [](const QString& key) -> QLabel* {
        return ui::label(i18n(key), ui::TextRole::Muted, {.pixelSize = 13});
    };
    form->setLayout(
        ui::vbox({caption(u"payment_location.movement_date"_s), ui::hbox({{m_date, 1}, dateButton}, {.spacing = 8}),
                  caption(u"payment_location.fields.to"_s), destination,
                  ui::hbox({{ui::vbox({caption(u"payment_location.fields.amount"_s), amount}), 1},
                            {ui::vbox({caption(u"payment_mode.single"_s), mode}), 1}},
                           {.spacing = 12}),
                  caption(u"payment_location.fields.description"_s), description, ui::stretch()},
                 {.spacing = 6}));
    ui::replaceIn(m_body, ui::scrollArea(form, {.objectName = u"movementForm"_s, .bare = true}), 1);
    refreshValidate();
}

void DialogPaymentStorageLocationMovement::pickDay(QDate day)
{
    m_form.day = day;
    if (m_date)
        m_date->setText(appLocale().toString(day, QLocale::ShortFormat));
    refreshValidate();
}

void DialogPaymentStorageLocationMovement::refreshValidate()
{
    if (validateButton())
        validateButton()->setVisible(m_form.canValidate());
}

void DialogPaymentStorageLocationMovement::showLast()
{
    if (closeButton())
        closeButton()->hide();
    if (validateButton())
        validateButton()->hide();
    const qint64 cents = cash::movementAmountCents(m_form.amount).value_or(0);
    auto big = [](const QString& text, const QString& name) -> QLabel* {
        auto* l = ui::label(text, ui::TextRole::Title,
                            {.objectName = name, .alignment = Qt::AlignCenter, .pixelSize = 26, .weight = QFont::Bold});
        ui::setTextColor(l, app_colors::primary);
        return l;
    };
    m_error =
        ui::label(QString(), ui::TextRole::Error, {.objectName = u"movementError"_s, .alignment = Qt::AlignCenter});
    m_error->hide();
    auto* cancel = flatButton(i18n(u"general.cancel"_s), u"movementCancel"_s, tw_colors::grey800);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            reject();
    });
    m_confirm = flatButton(i18n(u"general.validate"_s), u"movementConfirm"_s, app_colors::primary);
    connect(m_confirm, &QPushButton::clicked, this, &DialogPaymentStorageLocationMovement::send);
    setPrimaryButton(m_confirm);
    auto* last = new QWidget;
    last->setObjectName(u"movementConfirmation"_s);
    last->setLayout(ui::vbox(
        {ui::stretch(), big(i18n(u"general.warning"_s), u"movementWarning"_s),
         ui::label(i18n(u"payment_location.confirm_movement"_s), ui::TextRole::Body, {.alignment = Qt::AlignCenter}),
         big(formatCents(cents), u"movementAmountShown"_s),
         ui::label(i18n(u"payment_location.to"_s), ui::TextRole::Body, {.alignment = Qt::AlignCenter}),
         big(getStorageLocationName(m_form.destination), u"movementDestinationShown"_s), m_error, ui::stretch(),
         ui::hbox({{cancel, 1}, {m_confirm, 1}}, {.spacing = 12})},
        {.spacing = 8}));
    m_date = nullptr;
    ui::replaceIn(m_body, last, 1);
}

void DialogPaymentStorageLocationMovement::send()
{
    if (m_busy || !m_page)
        return;
    m_busy = true;
    m_error->hide();
    m_confirm->setEnabled(false);
    // Posting: no tap beside it closes the dialog before the server has answered.
    setDismissible(false);
    QPointer<DialogPaymentStorageLocationMovement> self(this);
    std::function<void(const ServerAnswer&)> done = [self](const ServerAnswer& answer) {
        if (!self)
            return;
        self->m_busy = false;
        self->setDismissible(true);
        if (answer.accepted()) {
            self->accept();
            return;
        }
        // Refused or unanswered: the confirmation stays, to validate again or cancel.
        self->m_confirm->setEnabled(true);
        self->m_error->setText(answer.refused() ? answer.error() : answer.banner());
        self->m_error->show();
    };
    fireAndForget(sendMovement(self, m_page, m_form.body(), std::move(done)), "cash register: movement post");
}

// ---- counting keyboard ----

namespace {

Argb denominationColor(const QString& key)
{
    using namespace tw_colors;
    static const QHash<QString, Argb> colors{{u"5000"_s, orange400}, {u"2000"_s, blue400}, {u"1000"_s, red400},
                                             {u"500"_s, grey400},    {u"200"_s, amber400}, {u"100"_s, grey300},
                                             {u"50"_s, yellow300},   {u"20"_s, yellow300}, {u"10"_s, yellow300},
                                             {u"5"_s, orange600},    {u"2"_s, orange600},  {u"1"_s, orange600}};
    return colors.value(key, app_colors::white);
}

} // namespace

DetailCashKeyboard::DetailCashKeyboard(const QJsonObject& counts, QWidget* parent) : QWidget(parent), m_counts(counts)
{
    setObjectName(u"detailCashKeyboard"_s);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (const cash::Denomination& d : cash::denominations()) {
        auto* label = ui::label(d.label, ui::TextRole::Body,
                                {.alignment = Qt::AlignCenter, .pixelSize = 16, .weight = QFont::Bold});
        ui::setTextColor(label, denominationColor(d.key));
        auto* minus = flatButton(u"−"_s, u"cashMinus_"_s + d.key, tw_colors::grey800);
        auto* count = flatButton(u"0"_s, u"cashCount_"_s + d.key, tw_colors::grey700);
        auto* plus = flatButton(u"+"_s, u"cashPlus_"_s + d.key, tw_colors::grey800);
        for (QPushButton* b : {minus, count, plus})
            b->setFixedHeight(60);
        const QString key = d.key;
        const QString title = d.label;
        connect(minus, &QPushButton::clicked, this, [this, key] { step(key, -1); });
        connect(plus, &QPushButton::clicked, this, [this, key] { step(key, +1); });
        connect(count, &QPushButton::clicked, this, [this, key, title] {
            QPointer<DetailCashKeyboard> self(this);
            std::function<void(std::optional<QString>)> typed = [self, key](std::optional<QString> value) {
                if (self && value)
                    self->setCount(key, value->toInt());
            };
            const QString question = i18n(u"payment_location.number_cash_detail"_s, {{u"label"_s, title}});
            fireAndForget(
                [](QString question, std::function<void(std::optional<QString>)> typed) -> QCoro::Task<void> {
                    const std::optional<QString> value = co_await DialogQuantityEntry::ask(question, u"0"_s);
                    typed(value);
                }(question, std::move(typed)),
                "cash register: a count");
        });
        auto* row = new QWidget;
        row->setLayout(ui::hbox({{label, 1}, {minus, 1}, {count, 1}, {plus, 1}}, {.spacing = 4}));
        grid->addWidget(row, d.row - 1, d.column - 1);
        m_countButtons.push_back({key, count});
    }
    auto* clearKey = flatButton(u"C"_s, u"cashClear"_s, tw_colors::red400);
    clearKey->setFixedHeight(60);
    connect(clearKey, &QPushButton::clicked, this, &DetailCashKeyboard::clear);
    grid->addWidget(clearKey, 4, 1);
    setLayout(grid);
    refresh();
}

void DetailCashKeyboard::step(const QString& key, int delta)
{
    bool changed = false;
    m_counts = cash::stepCount(m_counts, key, delta, &changed);
    if (!changed)
        return;
    refresh();
    emit countsChanged(delta < 0 ? u"-"_s + key : key, m_counts);
}

void DetailCashKeyboard::setCount(const QString& key, int count)
{
    m_counts.insert(key, qMax(0, count));
    refresh();
    emit countsChanged(key, m_counts);
}

void DetailCashKeyboard::clear()
{
    m_counts = {};
    refresh();
    emit cleared();
}

void DetailCashKeyboard::refresh()
{
    for (const auto& [key, button] : m_countButtons)
        button->setText(QString::number(m_counts.value(key).toInteger()));
}

// ---- amount of one mode ----

namespace {

SuperDialogOptions detailsFrame(const cash::VerificationEntry& entry)
{
    SuperDialogOptions options = share(0.7, 0.7);
    const QString name = getPaymentModeName(entry.mode);
    auto* title = new QWidget;
    auto* left = ui::vbox({ui::label(i18n(u"payment_location.enter_details"_s), ui::TextRole::Muted, {.pixelSize = 13}),
                           ui::label(name, ui::TextRole::Title, {.pixelSize = 22, .weight = QFont::Bold})});
    auto* right =
        ui::vbox({ui::label(i18n(u"payment_location.current_amount"_s), ui::TextRole::Muted,
                            {.alignment = Qt::AlignRight, .pixelSize = 13}),
                  ui::label(formatCents(entry.amount), ui::TextRole::Title,
                            {.objectName = u"expectedAmount"_s, .alignment = Qt::AlignRight, .pixelSize = 22})});
    title->setLayout(ui::hbox({{left, 1}, {right, 1}}, {.margins = {24, 16, 24, 0}}));
    options.title = title;
    options.content = swappableBody();
    options.closeLabel = i18n(u"general.cancel"_s);
    options.validateLabel = i18n(u"payment_location.validate_amount_of"_s, {{u"mode"_s, name}}).toUpper();
    options.validateAction = [] {};
    return options;
}

} // namespace

DialogPaymentStorageLocationAmountsDetails::DialogPaymentStorageLocationAmountsDetails(
    const cash::VerificationEntry& entry, QWidget* parent)
    : SuperDialog(detailsFrame(entry), parent), m_mode(entry.mode)
{
    setObjectName(u"dialogPaymentStorageLocationAmountsDetails"_s);
    m_entry.amount = entry.newAmount ? QString::number(*entry.newAmount) : QString();
    m_entry.counts = entry.details;
    connect(this, &SuperDialog::validateClicked, this, [this] {
        emit answered({m_entry.validatedAmount(), m_entry.counts});
        accept();
    });

    m_amount = ui::label(
        QString(), ui::TextRole::Title,
        {.objectName = u"realAmount"_s, .alignment = Qt::AlignCenter, .pixelSize = 30, .weight = QFont::Bold});
    auto* content = new QWidget;
    auto* column = ui::vbox({ui::label(i18n(u"payment_location.current_real_amount"_s), ui::TextRole::Muted,
                                       {.alignment = Qt::AlignCenter}),
                             m_amount},
                            {.spacing = 8});
    if (m_mode == u"cash"_s) {
        m_detailSide = ui::label(i18n(u"payment_location.cash_details"_s), ui::TextRole::Body);
        m_manualSide = ui::label(i18n(u"payment_location.without_details"_s), ui::TextRole::Body);
        auto* toggle = new QCheckBox;
        toggle->setObjectName(u"cashModeSwitch"_s);
        connect(toggle, &QCheckBox::clicked, this, [this] { switchMode(); });
        ui::addItems(column,
                     {ui::hbox({ui::stretch(), m_detailSide, toggle, m_manualSide, ui::stretch()}, {.spacing = 10})});
    }
    m_keys = ui::vbox({});
    column->addLayout(m_keys, 1);
    content->setLayout(column);
    ui::replaceIn(bodyOf(this), content, 1);
    rebuild();
}

void DialogPaymentStorageLocationAmountsDetails::rebuild()
{
    QWidget* keys = nullptr;
    m_cashKeys = nullptr;
    if (m_mode == u"cash"_s && m_entry.mode == cash::ModeAmount::Mode::Detail) {
        m_cashKeys = new DetailCashKeyboard(m_entry.counts);
        connect(m_cashKeys, &DetailCashKeyboard::countsChanged, this,
                [this](const QString&, const QJsonObject& counts) {
                    m_entry.count(counts);
                    refreshAmount();
                });
        connect(m_cashKeys, &DetailCashKeyboard::cleared, this, [this] {
            m_entry.clear();
            refreshAmount();
        });
        keys = m_cashKeys;
    } else {
        auto* pad = new NumericKeyboard({.doubleZero = true});
        pad->setObjectName(u"amountKeypad"_s);
        connect(pad, &NumericKeyboard::keyPressed, this, &DialogPaymentStorageLocationAmountsDetails::press);
        connect(pad, &NumericKeyboard::cleared, this, [this] { press(u"C"_s); });
        keys = pad;
    }
    if (m_detailSide) {
        ui::setSwitchSide(m_detailSide, m_entry.mode == cash::ModeAmount::Mode::Detail);
        ui::setSwitchSide(m_manualSide, m_entry.mode == cash::ModeAmount::Mode::Manual);
        if (auto* toggle = findChild<QCheckBox*>(u"cashModeSwitch"_s))
            toggle->setChecked(m_entry.mode == cash::ModeAmount::Mode::Manual);
    }
    ui::replaceIn(m_keys, keys, 1);
    refreshAmount();
}

void DialogPaymentStorageLocationAmountsDetails::press(const QString& key)
{
    m_entry.type(key);
    if (key == u"C"_s)
        m_entry.counts = {};
    refreshAmount();
}

void DialogPaymentStorageLocationAmountsDetails::switchMode()
{
    m_entry.switchMode();
    rebuild();
}

void DialogPaymentStorageLocationAmountsDetails::refreshAmount()
{
    m_amount->setText(formatCents(cash::amountTextCents(m_entry.amount)));
}

// ---- cash float step ----

namespace {

SuperDialogOptions floatFrame()
{
    SuperDialogOptions options = share(0.5, 0.5);
    options.title = SuperDialog::titleLabel(i18n(u"payment_location.validate_storage_location"_s));
    options.content = swappableBody();
    options.closeLabel = i18n(u"general.cancel"_s);
    options.closeAction = [] {};
    options.validateAction = [] {};
    return options;
}

QWidget* floatBox(const QStringList& lines, const QString& amount, const QString& name)
{
    auto* box = new QFrame;
    ui::setRole(box, "card");
    std::vector<ui::Item> items{ui::stretch()};
    for (const QString& line : lines)
        items.push_back(ui::label(line, ui::TextRole::Muted, {.alignment = Qt::AlignCenter}));
    items.push_back(
        ui::label(amount, ui::TextRole::Title,
                  {.objectName = name, .alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::Bold}));
    items.push_back(ui::stretch());
    box->setLayout(ui::vbox(items, {.margins = {12, 12, 12, 12}, .spacing = 6}));
    return box;
}

} // namespace

DialogPaymentStorageLocationCashFloat::DialogPaymentStorageLocationCashFloat(
    const std::vector<cash::VerificationEntry>& entries, QWidget* parent)
    : SuperDialog(floatFrame(), parent), m_adjustment(cash::floatAdjustment(entries))
{
    setObjectName(u"dialogPaymentStorageLocationCashFloat"_s);
    m_comment = new QPlainTextEdit;
    m_comment->setObjectName(u"cashFloatComment"_s);
    m_comment->setPlaceholderText(i18n(u"general.comment"_s));
    m_comment->setMaximumHeight(5 * m_comment->fontMetrics().lineSpacing() + 16);

    auto* stack = new QStackedWidget;
    stack->setObjectName(u"cashFloatSteps"_s);
    auto* observations = new QWidget;
    observations->setLayout(
        ui::vbox({ui::label(i18n(u"payment_location.validate_storage_location_confirm"_s), ui::TextRole::Title,
                            {.pixelSize = 18}),
                  ui::label(i18n(u"payment_location.validate_storage_location_warning"_s)),
                  ui::label(i18n(u"payment_location.validate_storage_location_justify"_s)), m_comment, ui::stretch()},
                 {.spacing = 10}));
    auto* floatStep = new QWidget;
    if (!m_adjustment.hasFloat) {
        floatStep->setLayout(
            ui::vbox({ui::stretch(),
                      ui::label(i18n(u"payment_location.no_cash_float_configured"_s), ui::TextRole::Body,
                                {.objectName = u"noCashFloat"_s, .alignment = Qt::AlignCenter}),
                      ui::stretch()}));
    } else {
        const qint64 d = m_adjustment.difference;
        const QString other = getStorageLocationName(m_adjustment.otherLocation);
        const QStringList third = d > 0 ? QStringList{i18n(u"payment_location.amount_to_add"_s),
                                                      i18n(u"payment_location.from"_s) + u' ' + other}
                                        : QStringList{i18n(u"payment_location.amount_to_remove"_s),
                                                      i18n(u"payment_location.to"_s) + u' ' + other};
        floatStep->setLayout(
            ui::hbox({{floatBox({i18n(u"payment_location.validate_storage_location_real_amount"_s),
                                 i18n(u"payment_location.validate_storage_location_real_amount_of_storage"_s)},
                                formatCents(m_adjustment.counted), u"cashFloatCounted"_s),
                       1},
                      {floatBox({i18n(u"payment_location.cash_float"_s), i18n(u"payment_location.configured"_s)},
                                QString::number(m_adjustment.floatUnits) + u" €"_s, u"cashFloatConfigured"_s),
                       1},
                      {floatBox(third, formatCents(d), u"cashFloatAdjustment"_s), 1}},
                     {.spacing = 12}));
    }
    stack->addWidget(observations);
    stack->addWidget(floatStep);
    ui::replaceIn(bodyOf(this), stack, 1);

    connect(this, &SuperDialog::closeClicked, this, [this] {
        if (m_floatStep) {
            m_floatStep = false;
            showStep();
        } else {
            reject();
        }
    });
    connect(this, &SuperDialog::validateClicked, this, [this] {
        if (!m_floatStep && m_adjustment.hasCash) {
            m_floatStep = true;
            showStep();
            return;
        }
        emit answered(m_comment->toPlainText());
        accept();
    });
    showStep();
}

void DialogPaymentStorageLocationCashFloat::showStep()
{
    if (auto* stack = findChild<QStackedWidget*>(u"cashFloatSteps"_s))
        stack->setCurrentIndex(m_floatStep ? 1 : 0);
    closeButton()->setText(i18n(m_floatStep ? u"general.back"_s : u"general.cancel"_s));
    validateButton()->setText(
        i18n(!m_floatStep && m_adjustment.hasCash ? u"general.next_step"_s : u"general.validate"_s));
}

// ---- the check ----

namespace {

SuperDialogOptions amountsFrame()
{
    SuperDialogOptions options = share(0.99, 0.99);
    options.title = SuperDialog::titleLabel(i18n(u"payment_location.verify_storage_location"_s));
    options.content = swappableBody();
    options.validateLabel = i18n(u"payment_location.validate_storage_location"_s);
    options.validateAction = [] {};
    return options;
}

QCoro::Task<void> runCheck(QPointer<DialogPaymentStorageLocationAmounts> dialog,
                           QPointer<cash::PaymentLocationActions> page, std::vector<cash::VerificationEntry> entries,
                           std::function<void(std::optional<QString>)> observed, std::function<void(bool)> done)
{
    auto* step = new DialogPaymentStorageLocationCashFloat(entries);
    const std::optional<QString> observations = co_await ui::ask(step);
    if (!dialog)
        co_return;
    observed(observations);
    if (!observations || !page)
        co_return;
    const ServerAnswer answer = co_await page->postVerification(cash::verificationMap(entries), *observations);
    if (dialog)
        done(answer.accepted());
}

QCoro::Task<void> askEntry(cash::VerificationEntry entry,
                           std::function<void(const DialogPaymentStorageLocationAmountsDetails::Answer&)> entered)
{
    auto* dialog = new DialogPaymentStorageLocationAmountsDetails(entry);
    const auto answer = co_await ui::ask(dialog);
    if (answer)
        entered(*answer);
}

} // namespace

DialogPaymentStorageLocationAmounts::DialogPaymentStorageLocationAmounts(cash::PaymentLocationActions* page,
                                                                         QWidget* parent)
    : SuperDialog(amountsFrame(), parent), m_page(page),
      m_entries(cash::buildVerification(page->location(), paymentModesBox().get(u"list"_s).toArray()))
{
    setObjectName(u"dialogPaymentStorageLocationAmounts"_s);
    auto* rows = new QWidget;
    m_rows = ui::vbox({}, {.spacing = 0});
    rows->setLayout(m_rows);
    ui::replaceIn(bodyOf(this), ui::scrollArea(rows, {.objectName = u"amountRows"_s, .bare = true}), 1);
    connect(this, &SuperDialog::validateClicked, this, &DialogPaymentStorageLocationAmounts::validate);
    rebuildRows();
}

void DialogPaymentStorageLocationAmounts::enter(int index, const QString& amount, const QJsonObject& details)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    m_entries[size_t(index)].newAmount = cash::amountTextCents(amount);
    m_entries[size_t(index)].details = details;
    rebuildRows();
}

void DialogPaymentStorageLocationAmounts::rebuildRows()
{
    ui::clearLayout(m_rows);
    std::vector<ui::Item> items;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const cash::VerificationEntry& e = m_entries[i];
        auto* row = new QPushButton;
        row->setObjectName(u"amountRow_"_s + e.mode);
        row->setFlat(true);
        row->setMinimumHeight(84);
        row->setAutoDefault(false);
        row->setEnabled(!e.autoValidation);
        ui::setRole(row, "grey900");
        const std::optional<QJsonObject> mode = getPaymentMode(e.mode);
        auto* tile = ui::label(getPaymentModeName(e.mode), ui::TextRole::OnColor,
                               {.alignment = Qt::AlignCenter, .pixelSize = 15, .weight = QFont::Bold});
        tile->setFixedSize(140, 64);
        ui::setBox(tile, {.background = convertToColorFromRGB(mode ? mode->value(u"color"_s).toString() : QString()),
                          .radius = 8});
        const bool entered = e.newAmount.has_value();
        const bool equal = entered && *e.newAmount == e.amount;
        auto* expected = ui::label(i18n(u"payment_location.current_amount"_s) + u" : "_s + formatCents(e.amount));
        auto* real = ui::label(i18n(u"payment_location.current_real_amount"_s) + u" : "_s
                                   + (entered ? formatCents(*e.newAmount) : i18n(u"payment_location.to_validate"_s)),
                               ui::TextRole::Body, {.objectName = u"realAmount_"_s + e.mode});
        const Argb tone = !entered ? tw_colors::red400 : equal ? tw_colors::green600 : tw_colors::amber500;
        ui::setTextColor(real, tone);
        auto* mark = ui::label(app_icons::glyph(entered ? icons::circleCheck : icons::circleXmark), ui::TextRole::Body,
                               {.objectName = u"mark_"_s + e.mode, .alignment = Qt::AlignCenter});
        mark->setFont(theme::iconFont(34));
        ui::setTextColor(mark, tone);
        row->setLayout(ui::hbox({tile, {ui::vbox({expected, real}, {.spacing = 4}), 1}, mark},
                                {.margins = {12, 10, 12, 10}, .spacing = 16}));
        const int index = int(i);
        connect(row, &QPushButton::clicked, this, [this, index] { openEntry(index); });
        if (i > 0)
            items.push_back(ui::divider(Qt::Horizontal));
        items.push_back(row);
    }
    items.push_back(ui::stretch());
    ui::addItems(m_rows, items);
}

void DialogPaymentStorageLocationAmounts::openEntry(int index)
{
    if (m_busy || index < 0 || index >= int(m_entries.size()) || m_entries[size_t(index)].autoValidation)
        return;
    QPointer<DialogPaymentStorageLocationAmounts> self(this);
    std::function<void(const DialogPaymentStorageLocationAmountsDetails::Answer&)> entered =
        [self, index](const DialogPaymentStorageLocationAmountsDetails::Answer& answer) {
            if (self)
                self->enter(index, answer.amount, answer.details);
        };
    fireAndForget(askEntry(m_entries[size_t(index)], std::move(entered)), "cash register: amount of a mode");
}

void DialogPaymentStorageLocationAmounts::validate()
{
    if (m_busy)
        return;
    if (!cash::allEntered(m_entries)) {
        alertBanner(i18n(u"payment_location.validate_storage_location_warning_not_validated"_s), banner_colors::red);
        return;
    }
    QPointer<DialogPaymentStorageLocationAmounts> self(this);
    std::function<void(std::optional<QString>)> observed = [self](std::optional<QString> observations) {
        if (!self || !observations)
            return;
        // Posting: the dialog stays open and busy until the server answers.
        self->m_observations = *observations;
        self->m_busy = true;
        self->setDismissible(false);
        self->validateButton()->setEnabled(false);
        self->closeButton()->setEnabled(false);
    };
    std::function<void(bool)> done = [self](bool recorded) {
        if (!self)
            return;
        self->m_busy = false;
        self->setDismissible(true);
        self->validateButton()->setEnabled(true);
        self->closeButton()->setEnabled(true);
        if (recorded)
            self->accept();
    };
    fireAndForget(runCheck(self, m_page, m_entries, std::move(observed), std::move(done)), "cash register: check");
}
