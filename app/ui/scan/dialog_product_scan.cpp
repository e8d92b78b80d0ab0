#include "ui/scan/dialog_product_scan.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/sheet_or_dialog.h"
#include "ui/product/choice_tile.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;

struct Kind
{
    const char16_t* type;
    const char16_t* phoneKey;
    const char16_t* largeKey;
};
// Room for two lines of the kind's label.
constexpr int kKindHeight = 56;

constexpr Kind kKinds[] = {
    {u"in", u"stock.movement_in_short", u"stock.movement_in"},
    {u"out", u"stock.movement_out_short", u"stock.movement_out"},
    {u"diff", u"stock.inventary_short", u"stock.inventary"},
};

QPlainTextEdit* commentField(int lines)
{
    auto* field = new QPlainTextEdit;
    field->setObjectName(u"productScanComment"_s);
    field->setPlaceholderText(i18n(u"general.comment"_s));
    field->setFixedHeight(field->fontMetrics().lineSpacing() * lines + 16);
    return field;
}

} // namespace

ProductScanParts::ProductScanParts(DialogProductScanState* state, bool phone, QObject* parent)
    : QObject(parent), m_state(state)
{
    kinds = new QWidget;
    std::vector<ui::Item> row;
    for (const Kind& kind : kKinds) {
        const QString type = QString::fromUtf16(kind.type);
        // Three tiles share half a dialog: a long French label ("Entrée de stock") goes on two lines,
        // smaller if it must, rather than being cut at both ends.
        auto* button = new ChoiceTile(i18n(QString::fromUtf16(phone ? kind.phoneKey : kind.largeKey)));
        button->setObjectName(u"stockKind_"_s + type);
        button->setFixedHeight(kKindHeight);
        connect(button, &ChoiceTile::clicked, this, [this, type] { m_state->setStockMovementType(type); });
        m_kindButtons.insert(type, button);
        row.emplace_back(button, 1);
    }
    kinds->setLayout(ui::hbox(row, {.spacing = 8}));

    comment = commentField(phone ? 2 : 5);
    connect(comment, &QPlainTextEdit::textChanged, this, [this] { m_state->setComment(comment->toPlainText()); });
    // The on-screen keyboard covers the dialog's lower half: its strip repeats the comment.
    keyboardActionsBuildItem(comment, i18n(u"general.comment"_s));

    quantity = ui::label(QString(), ui::TextRole::Body,
                         {.objectName = u"productScanQuantity"_s,
                          .alignment = Qt::AlignRight | Qt::AlignVCenter,
                          .pixelSize = 24,
                          .weight = QFont::DemiBold,
                          .wordWrap = false});
    quantity->setFixedHeight(50);
    ui::setBox(quantity,
               {.background = app_colors::white, .radius = 5, .padding = u"0px 12px"_s, .text = app_colors::black});

    keypad = new NumericKeyboard({.validation = false, .doubleZero = false, .sound = false});
    keypad->setObjectName(u"productScanKeypad"_s);
    connect(keypad, &NumericKeyboard::keyPressed, m_state, &DialogProductScanState::pressKey);
    connect(keypad, &NumericKeyboard::cleared, m_state, &DialogProductScanState::clear);
    connect(m_state, &DialogProductScanState::changed, this, &ProductScanParts::refresh);
    refresh();
}

void ProductScanParts::refresh()
{
    quantity->setText(m_state->customLineQty());
    for (auto it = m_kindButtons.cbegin(); it != m_kindButtons.cend(); ++it)
        it.value()->setChosen(it.key() == m_state->stockMovementType());
}

namespace phone {

DialogProductScan::DialogProductScan(QJsonObject product, QWidget* parent)
    : QWidget(parent), m_state(new DialogProductScanState(std::move(product), this))
{
    setObjectName(u"productScanDialog"_s);
    auto* parts = new ProductScanParts(m_state, true, this);
    QLabel* name = ui::label(m_state->productName(), ui::TextRole::Title,
                             {.objectName = u"productScanName"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    auto* validate = new QPushButton(i18n(u"general.validate"_s));
    validate->setObjectName(u"productScanValidate"_s);
    validate->setMinimumHeight(52);
    ui::setButtonColors(validate, app_colors::primary, app_colors::white, {.fontWeight = 600});
    auto* close = new QPushButton(i18n(u"general.close"_s));
    close->setObjectName(u"productScanClose"_s);
    close->setMinimumHeight(52);
    ui::setRole(close, "grey900");
    connect(validate, &QPushButton::clicked, this, [this] {
        Q_EMIT answered(m_state->body());
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss(1);
    });
    connect(close, &QPushButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss(0);
    });
    setLayout(ui::vbox({ui::stretch(), name, ui::stretch(), parts->kinds, ui::stretch(), parts->comment, ui::stretch(),
                        parts->quantity, ui::stretch(), parts->keypad, ui::stretch(), validate, close},
                       {.margins = {16, 16, 16, 16}, .spacing = 8}));
    dismissKeyboardOnTapOutside(this);
}

QSize DialogProductScan::sizeHint() const { return {QWidget::sizeHint().width(), 100000}; }

} // namespace phone

namespace large {

namespace {
SuperDialogOptions frame(QWidget* content, const DialogProductScanState& state)
{
    SuperDialogOptions options;
    options.size = DialogSize::share(0.5);
    options.title = SuperDialog::titleLabel(u"Stock "_s + state.productName());
    options.content = content;
    options.validateAction = [] {};
    return options;
}
} // namespace

DialogProductScan::DialogProductScan(QJsonObject product, QWidget* parent)
    : DialogProductScan(new QWidget, new DialogProductScanState(std::move(product)), parent)
{}

DialogProductScan::DialogProductScan(QWidget* content, DialogProductScanState* state, QWidget* parent)
    : SuperDialog(frame(content, *state), parent), m_state(state)
{
    setObjectName(u"productScanDialog"_s);
    m_state->setParent(this);
    auto* parts = new ProductScanParts(m_state, false, this);
    auto* left = ui::vbox({parts->kinds, ui::space(25), parts->comment, ui::stretch()});
    auto* right = ui::vbox({parts->quantity, {parts->keypad, 1}}, {.spacing = 8});
    content->setLayout(ui::hbox({{left, 1}, {right, 1}}, {.spacing = 20}));
    dismissKeyboardOnTapOutside(this);
    connect(this, &SuperDialog::validateClicked, this, [this] {
        Q_EMIT answered(m_state->body());
        accept();
    });
}

} // namespace large

QCoro::Task<void> ProductScanDialogController::render(QJsonObject product)
{
    const QString id = jsonToText(getIn(product, u"_id"));
    const std::optional<QJsonObject> body =
        co_await ui::askSheetOrDialog<phone::DialogProductScan, large::DialogProductScan>(ui::SheetHeight::Window,
                                                                                          std::move(product));
    if (body)
        co_await addStockMovement(id, *body);
}
