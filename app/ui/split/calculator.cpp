#include "ui/split/calculator.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/ui_services.h"
#include "domain/payment/order_money.h"
#include "domain/payment/shown_money.h"
#include "domain/split/calculator_model.h"
#include "ui/common/app_icons.h"
#include "ui/common/bind.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/split/free_amount.h"
#include "ui/split/tool_parts.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

// The object name of a key: digits and words as they are, the signs spelt out.
QString keyName(const QString& key)
{
    static const QHash<QString, QString> signs{{u"+"_s, u"plus"_s},   {u"-"_s, u"minus"_s},   {u"*"_s, u"times"_s},
                                               {u"/"_s, u"divide"_s}, {u"%"_s, u"percent"_s}, {u"."_s, u"point"_s},
                                               {u"="_s, u"equals"_s}};
    return u"calcKey_"_s + signs.value(key, key);
}

QString keyFace(const QString& key)
{
    if (key == u"del")
        return app_icons::glyph(icons::deleteLeft); // delete-left
    if (key == u"*")
        return u"×"_s;
    if (key == u"/")
        return u"÷"_s;
    return key;
}

Argb keyColour(const QString& key)
{
    if (key == u"C")
        return theme::kClearKeyRed;
    if (key == u"=")
        return app_colors::primary;
    if (key == u"+" || key == u"-" || key == u"*" || key == u"/" || key == u"%" || key == u"del")
        return tw_colors::grey600;
    return tw_colors::grey700;
}

} // namespace

Calculator::Calculator(QWidget* parent) : QWidget(parent), m_model(new CalculatorModel(this))
{
    setObjectName(u"calculator"_s);
    m_steps = new QStackedWidget(this);
    m_steps->addWidget(buildCapture());
    setLayout(ui::vbox({m_steps}));

    connect(m_model, &CalculatorModel::changed, this, &Calculator::showModel);
    connect(m_model, &CalculatorModel::logAppended, this, &Calculator::appendLog);
    // The order's money moved under a payment step: its amount follows (the model's rule), and the
    // cashier is told when it was brought down, or why it went back to the keys.
    connect(m_model, &CalculatorModel::handOverMoved, this, [this](const QString& notice) {
        if (m_payment && m_model->handedOver())
            split_ui::followInStep(m_payment, *m_model->handedOver(), notice);
    });
    connect(m_model, &CalculatorModel::handOverWithdrawn, this,
            [](const QString& reason) { alertBanner(reason, banner_colors::red); });
    split_ui::followOrderReads(
        this,
        [this] {
            const auto* free = m_payment ? m_payment->findChild<FreeAmount*>() : nullptr;
            return free && free->paying();
        },
        [this] {
            // A read whose money cannot be read as the acts read it moves no hand-over ("15.00" is no
            // 15 cents); the charge's gate reads the order itself.
            if (const std::optional<OrderMoney> money = readableShownMoney())
                m_model->followOrder(*money);
        });
    showModel();
}

QWidget* Calculator::buildCapture()
{
    auto* capture = new QWidget;
    capture->setObjectName(u"calculatorCapture"_s);

    // Lines match by their text (equal texts in order): a new line is one row inserted at the end.
    m_logLines = new JsonListModel(this);
    m_logLines->setKeyPath(u"text"_s);
    m_logLines->setRoles(
        {{Qt::DisplayRole, u"text"_s}, {Qt::TextAlignmentRole, QString(), {}, QJsonValue(), [](const QJsonValue&) {
                                            return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
                                        }}});
    m_log = new QListView;
    m_log->setObjectName(u"calculatorLog"_s);
    m_log->setModel(m_logLines);
    m_log->setFixedHeight(88);
    m_log->setFrameShape(QFrame::NoFrame);
    m_log->setSelectionMode(QAbstractItemView::NoSelection);
    m_log->setFocusPolicy(Qt::NoFocus);
    m_log->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui::setRole(m_log, "mutedLog");
    m_log->setFont(theme::font(16, QFont::Light));
    ui::touchScroll(m_log);
    m_logScroll = new QPropertyAnimation(m_log->verticalScrollBar(), "value", this);
    m_logScroll->setObjectName(u"calculatorLogScroll"_s);
    m_logScroll->setDuration(kLogScrollMs);
    m_logScroll->setEasingCurve(QEasingCurve::OutCubic);

    m_operation = ui::label(QString(), ui::TextRole::Title,
                            {.objectName = u"calculatorOperation"_s,
                             .alignment = Qt::AlignRight | Qt::AlignVCenter,
                             .pixelSize = 32,
                             .wordWrap = false});
    m_operation->setMinimumHeight(44);

    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    int row = 0;
    for (const QStringList& keyRow : CalculatorModel::keyRows()) {
        int column = 0;
        for (const QString& key : keyRow) {
            auto* button = new QPushButton(keyFace(key));
            button->setObjectName(keyName(key));
            button->setFont(key == u"del" ? theme::iconFont(22) : theme::font(24));
            button->setMinimumHeight(52);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            ui::setButtonColors(button, keyColour(key), app_colors::white);
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QPushButton::clicked, this, [this, key] { m_model->press(key); });
            // "0" is twice as wide as the other keys.
            const int span = key == u"0" ? 2 : 1;
            keys->addWidget(button, row, column, 1, span);
            column += span;
        }
        ++row;
    }

    m_validate = new ButtonValidateAmount(m_model->currentDisplayedOperation(), [this] { validate(); });

    capture->setLayout(ui::vbox({m_log, m_operation, {keys, 1}, m_validate}, {.spacing = 8}));
    return capture;
}

QWidget* Calculator::buildPaymentStep()
{
    auto* step = new QWidget;
    step->setObjectName(u"calculatorPayment"_s);
    auto* back = new QPushButton(app_icons::glyph(icons::arrowLeft) + u"  "_s + i18n(u"payment.back_input"_s));
    back->setObjectName(u"calculatorBack"_s);
    back->setFlat(true);
    back->setMinimumHeight(44);
    ui::setRole(back, "leftText");
    QPointer<CalculatorModel> model(m_model);
    ui::bind(back, m_model, &CalculatorModel::backToCapture);
    const ToolPayment& handed = *m_model->handedOver();
    auto* pay = new FreeAmount(
        {.amount = QString::number(handed.amount), .basis = handed.basis, .onPaid = [model](QJsonObject payment) {
             if (model)
                 model->complete(payment);
         }});
    step->setLayout(ui::vbox({back, split_ui::stepNotice(), {pay, 1}}, {.spacing = 8}));
    return step;
}

void Calculator::showModel()
{
    m_operation->setText(m_model->currentOperation());
    m_validate->setAmountText(m_model->currentDisplayedOperation());
    const bool paying = m_model->currentStep() == u"payment";
    if (paying && !m_payment && m_model->handedOver()) {
        m_payment = buildPaymentStep();
        m_steps->addWidget(m_payment);
        m_steps->setCurrentWidget(m_payment);
    } else if (!paying && m_payment) {
        m_steps->setCurrentIndex(0);
        m_steps->removeWidget(m_payment);
        // The payment's callbacks may still be running inside it.
        m_payment->deleteLater();
        m_payment = nullptr;
    }
}

void Calculator::appendLog()
{
    QJsonArray lines;
    for (const QString& line : m_model->operationLogs())
        lines.append(QJsonObject{{u"text"_s, line}});
    m_logLines->setRecords(lines);
    // Lay the rows out now so that the scroll range already counts the new line.
    m_log->doItemsLayout();
    QScrollBar* bar = m_log->verticalScrollBar();
    m_logScroll->stop();
    m_logScroll->setStartValue(bar->value());
    m_logScroll->setEndValue(bar->maximum());
    m_logScroll->start();
}

void Calculator::validate()
{
    // Beside card payments pending that take what the result would charge, the cashier is told why
    // nothing opens.
    if (!m_model->validate(shownOrderMoney()) && !m_model->refusal().isEmpty())
        alertBanner(m_model->refusal(), banner_colors::red);
}
