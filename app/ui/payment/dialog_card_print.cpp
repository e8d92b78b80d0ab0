#include "ui/payment/dialog_card_print.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/payment/payment_record.h"
#include "domain/payment/shown_money.h"
#include "ui/common/app_icons.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

// The free icon font has no cancel mark of the pro set; its rectangle-xmark stands in.

QPushButton* bigButton(char32_t glyph, const QString& text, const QString& name, Argb background)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setMinimumHeight(72);
    ui::setButtonColors(button, background, app_colors::white);
    auto* icon = new QLabel(app_icons::glyph(glyph));
    icon->setFont(theme::iconFont(20));
    auto* caption =
        ui::label(text, ui::TextRole::Title, {.pixelSize = 18, .weight = QFont::DemiBold, .wordWrap = false});
    for (QLabel* part : {icon, caption}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::setBox(part, {.background = app_colors::transparent, .text = app_colors::white});
    }
    button->setLayout(
        ui::hbox({ui::stretch(), icon, caption, ui::stretch()}, {.margins = {16, 0, 16, 0}, .spacing = 12}));
    // A button leaves its layout out of its size hint: the icon and the caption give its width.
    button->setMinimumWidth(button->layout()->sizeHint().width());
    return button;
}

} // namespace

CardPrintContent::CardPrintContent(QJsonObject payment, Layout layout, QWidget* parent)
    : QWidget(parent), m_payment(std::move(payment)), m_layout(layout), m_state(Payment(m_payment).cents)
{
    setObjectName(u"cardPrintContent"_s);
    m_paymentId = jsonToText(m_payment.value(u"_id"_s));

    // Choice step.
    m_fill =
        bigButton(icons::euroSign, i18n(u"payment.card_print_fill_amount"_s), u"cardPrintFill"_s, tw_colors::grey700);
    m_cancel = bigButton(icons::rectangleXmark, i18n(u"payment.card_print_cancel"_s).toUpper(), u"cardPrintCancel"_s,
                         tw_colors::emerald500);
    if (m_layout == Layout::Large) {
        const int width = SuperDialog::screenSize().width() * 35 / 100;
        m_fill->setFixedWidth(width);
        m_cancel->setFixedWidth(width);
    }
    m_choice = new QWidget;
    // On the phone the buttons span the dialog; on the large layout each is centred at its fixed width.
    const Qt::Alignment centred = m_layout == Layout::Large ? Qt::AlignHCenter : Qt::Alignment();
    m_choice->setLayout(
        ui::vbox({ui::stretch(), {m_fill, 0, centred}, {m_cancel, 0, centred}, ui::stretch()}, {.spacing = 16}));

    // Amount step.
    auto* back = new QPushButton(app_icons::glyph(icons::chevronLeft));
    back->setObjectName(u"cardPrintBack"_s);
    back->setFont(theme::iconFont(20));
    back->setFixedSize(56, 56);
    ui::setRole(back, "grey800");
    m_display = ui::label(
        QString(), ui::TextRole::Title,
        {.objectName = u"cardPrintDisplay"_s, .alignment = Qt::AlignRight | Qt::AlignVCenter, .pixelSize = 30});
    m_keys = new NumericKeyboard({.validation = true,
                                  .validationLabel = i18n(u"payment.card_print_validate"_s),
                                  .validationColor = app_colors::primary,
                                  .doubleZero = true});
    m_amountStep = new QWidget;
    m_amountStep->setLayout(ui::vbox({ui::hbox({back, {m_display, 1}}, {.spacing = 8}), {m_keys, 1}}, {.spacing = 8}));

    m_steps = new QStackedWidget;
    m_steps->addWidget(m_choice);
    m_steps->addWidget(m_amountStep);

    m_waiting = ui::label(i18n(u"payment.card_print_waiting"_s), ui::TextRole::Muted,
                          {.objectName = u"cardPrintWaiting"_s, .alignment = Qt::AlignCenter});
    m_refused =
        ui::label(QString(), ui::TextRole::Body, {.objectName = u"cardPrintRefused"_s, .alignment = Qt::AlignCenter});
    ui::setTextColor(m_refused, banner_colors::red);
    m_refused->setWordWrap(true);
    m_retry = new QPushButton(i18n(u"general.retry"_s));
    m_retry->setObjectName(u"cardPrintRetry"_s);
    m_retry->setMinimumHeight(48);
    ui::setButtonColors(m_retry, tw_colors::grey700, app_colors::primary);

    setLayout(ui::vbox({{m_steps, 1}, m_waiting, m_refused, m_retry}, {.spacing = 10}));

    connect(m_fill, &QPushButton::clicked, this, [this] { m_state.setStep(CardPrintState::Step::Payment); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { send(0); });
    connect(back, &QPushButton::clicked, this, [this] { m_state.setStep(CardPrintState::Step::Choice); });
    connect(m_keys, &NumericKeyboard::keyPressed, this, [this](const QString& key) { m_state.press(key); });
    connect(m_keys, &NumericKeyboard::cleared, this, [this] { m_state.clear(); });
    connect(m_keys, &NumericKeyboard::validated, this, &CardPrintContent::validate);
    connect(&m_state, &CardPrintState::changed, this, &CardPrintContent::refresh);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        m_retry->setEnabled(false);
        runFor(
            this, CardPrintRecorder::instance().retry(m_paymentId), [this](bool) { refresh(); }, "card imprint retry",
            [this] { refresh(); });
    });

    CardPrintRecorder& recorder = CardPrintRecorder::instance();
    connect(&recorder, &CardPrintRecorder::waitingChanged, this, &CardPrintContent::refresh);
    connect(&recorder, &CardPrintRecorder::refused, this, [this](const QString& paymentId, const QString& message) {
        if (paymentId != m_paymentId)
            return;
        m_refusal = message;
        refresh();
    });
    connect(&recorder, &CardPrintRecorder::recorded, this, [this](const QString& paymentId, const QJsonObject& update) {
        if (paymentId == m_paymentId)
            Q_EMIT updated(update);
    });
    refresh();
}

void CardPrintContent::validate()
{
    bool tooHigh = false;
    const std::optional<qint64> cents = m_state.validated(&tooHigh);
    if (tooHigh) {
        alertBanner(i18n(u"payment.card_print_warning_amount"_s, {{u"amount"_s, paymentAmountText(m_payment)}}),
                    banner_colors::red);
        return;
    }
    if (cents)
        send(*cents);
}

void CardPrintContent::send(qint64 cents)
{
    CardPrintRecorder& recorder = CardPrintRecorder::instance();
    if (recorder.waiting(m_paymentId) || recorder.hasUnrecordedResult(m_paymentId))
        return;
    m_refusal.clear();
    runFor(
        this, recorder.sendClosing(m_payment, cents, m_layout), [this](CardPrintRecorder::SendOutcome) { refresh(); },
        "card imprint closing");
    refresh();
}

void CardPrintContent::refresh()
{
    const CardPrintRecorder& recorder = CardPrintRecorder::instance();
    const bool waiting = recorder.waiting(m_paymentId);
    const bool unrecorded = recorder.hasUnrecordedResult(m_paymentId);
    m_steps->setCurrentWidget(m_state.step() == CardPrintState::Step::Choice ? m_choice : m_amountStep);
    m_display->setText(m_state.display());
    // Nothing more is sent while a closing waits for its result or a result waits to be recorded.
    const bool locked = waiting || unrecorded;
    m_fill->setEnabled(!locked);
    m_cancel->setEnabled(!locked);
    m_keys->setEnabled(!locked);
    m_waiting->setVisible(waiting);
    m_refused->setVisible(unrecorded);
    m_refused->setText(m_refusal.isEmpty() ? i18n(u"payment.card_print_refused"_s) : m_refusal);
    m_retry->setVisible(unrecorded);
    m_retry->setEnabled(unrecorded);
}

// ---------------------------------------------------------------------------------------------------

namespace {

SuperDialogOptions cardPrintOptions(QWidget* content, QSize size)
{
    return {.width = size.width(),
            .height = size.height(),
            .title = SuperDialog::titleLabel(i18n(u"payment.card_print"_s)),
            .content = content,
            .showValidate = false};
}

} // namespace

DialogCardPrintFrame::DialogCardPrintFrame(QJsonObject payment, std::function<void(QJsonObject)> onUpdate,
                                           Layout layout, QSize size, QWidget* parent)
    : SuperDialog(cardPrintOptions(new CardPrintContent(std::move(payment), layout), size), parent)
{
    setObjectName(u"dialogCardPrint"_s);
    auto* content = findChild<CardPrintContent*>();
    connect(content, &CardPrintContent::updated, this, [this, onUpdate](const QJsonObject& update) {
        accept();
        if (onUpdate)
            onUpdate(update);
    });
}

namespace phone {
DialogCardPrint::DialogCardPrint(QJsonObject payment, std::function<void(QJsonObject)> onUpdate, QWidget* parent)
    : DialogCardPrintFrame(
        std::move(payment), std::move(onUpdate), Layout::Phone,
        DialogSize{.width = {.share = 0.99, .minus = 48}, .height = {.share = 0.99, .minus = 140}}.of(
            SuperDialog::screenSize()),
        parent)
{}
} // namespace phone

namespace large {
DialogCardPrint::DialogCardPrint(QJsonObject payment, std::function<void(QJsonObject)> onUpdate, QWidget* parent)
    : DialogCardPrintFrame(std::move(payment), std::move(onUpdate), Layout::Large,
                           DialogSize{.width = {.share = 0.5}, .height = {.share = 0.6}}.of(SuperDialog::screenSize()),
                           parent)
{}
} // namespace large

QCoro::Task<void> OrderPaymentDialogCardPrintController::render(QJsonObject payment,
                                                                std::function<void(QJsonObject)> onUpdate)
{
    co_await showDialogByLayout<phone::DialogCardPrint, large::DialogCardPrint>(payment, onUpdate, hostWindow());
}
