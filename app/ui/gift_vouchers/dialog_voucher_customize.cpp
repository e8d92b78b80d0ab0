#include "ui/gift_vouchers/dialog_voucher_customize.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/task.h"
#include "domain/gift_vouchers/dialog_voucher_customize_state.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"
#include "ui/common/pdf_print.h"
#include "ui/common/plain_text.h"
#include "ui/common/theme.h"
#include "ui/dashboard/dashboard_stats_card.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using Field = DialogVoucherCustomizeState::Field;

namespace {

constexpr int kSelectedRole = JsonListModel::FirstUserRole;

// One voucher: its reference over whether and when it was sent; the selected one on grey 700.
class VoucherRowDelegate final : public PaintedRowDelegate
{
public:
    explicit VoucherRowDelegate(QObject* parent) : PaintedRowDelegate(parent, {200, 58}) {}

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QJsonObject voucher = record(index);
        const QRect box = option.rect.adjusted(0, 1, 0, -1);
        if (index.data(kSelectedRole).toBool())
            painter.fillRect(box, QColor::fromRgba(tw_colors::grey700));
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QRect text = box.adjusted(14, 6, -14, -6);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, getInString(voucher, u"reference"));
        font.setPixelSize(13);
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        const QString sent = getInString(voucher, u"sent_on");
        if (sent.isEmpty()) {
            painter.setPen(QColor::fromRgba(app_colors::primary));
            painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom, i18n(u"voucher.not_sent"_s));
        } else {
            painter.setPen(theme::color(app_colors::whiteOpacity50));
            painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                             i18n(u"voucher.sent_on"_s) + u' ' + dayAndTimeText(sent));
        }
    }
};

QWidget* captioned(const QString& key, QWidget* field)
{
    auto* box = new QWidget;
    box->setLayout(ui::vbox({ui::label(i18n(key), ui::TextRole::Muted, {.pixelSize = 13}), field}, {.spacing = 4}));
    return box;
}

QPushButton* paneButton(char32_t icon, const char* name, const QString& tipKey)
{
    auto* button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    ui::plainToolTip(button, i18n(tipKey));
    button->setAutoDefault(false);
    button->setFixedSize(48, 44);
    ui::setRole(button, "grey700");
    // The glyph in a label of its own: the button's look sets its own text font.
    QLabel* glyph = ui::label(app_icons::glyph(icon), ui::TextRole::Title, {.alignment = Qt::AlignCenter});
    glyph->setFont(theme::iconFont(18));
    button->setLayout(ui::vbox({glyph}));
    return button;
}

} // namespace

struct DialogVoucherCustomize::Parts
{
    QWidget* root = new QWidget;
};

DialogVoucherCustomize::DialogVoucherCustomize(QJsonObject order, QJsonObject line, const QString& initialTab,
                                               QWidget* parent)
    : DialogVoucherCustomize(new Parts, std::move(order), std::move(line), initialTab, parent)
{}

DialogVoucherCustomize::DialogVoucherCustomize(Parts* parts, QJsonObject order, QJsonObject line,
                                               const QString& initialTab, QWidget* parent)
    : SuperDialog(
        [parts] {
            SuperDialogOptions options;
            options.showTitle = false;
            options.showActions = false;
            options.contentPadding = {16, 16, 16, 16};
            options.content = parts->root;
            options.size = DialogSize{.width = {.share = 0.99, .minus = 48, .atLeast = 600},
                                      .height = {.share = 0.99, .minus = 48, .atLeast = 400}};
            return options;
        }(),
        parent),
      m_state(new DialogVoucherCustomizeState(std::move(order), std::move(line), this)), m_root(parts->root)
{
    delete parts;
    setObjectName(u"voucherCustomizeDialog"_s);

    // Made from the outside in: each container is in its place before it is filled. Under the application's
    // style sheet a widget put into another is styled again with everything it holds, and this dialog is
    // opened for every gift line.
    auto* left = new QWidget(m_root);
    auto* right = new QWidget(m_root);
    // Side by side on a wide screen; on a narrow one the tabs go above the summary and the PDF.
    if (SuperDialog::screenSize().width() >= 900)
        m_root->setLayout(ui::hbox({ui::Item(left, 1), ui::Item(right, 2)}, {.spacing = 16}));
    else
        m_root->setLayout(ui::vbox({ui::Item(left, 1), ui::Item(right, 1)}, {.spacing = 16}));

    m_heading = ui::label(getInString(m_state->line(), u"product.name"), ui::TextRole::Title,
                          {.objectName = u"voucherHeading"_s, .alignment = Qt::AlignCenter, .pixelSize = 18});
    m_heading->setFixedHeight(80);
    m_heading->setAttribute(Qt::WA_StyledBackground);

    // Two tabs over their pages: the customisation, and the list with its count in a badge.
    m_tabs = new QStackedWidget(left);
    m_tabs->setObjectName(u"voucherTabs"_s);
    m_tabButtons[0] = new QPushButton(i18n(u"general.customization"_s), left);
    m_tabButtons[0]->setObjectName(u"voucherTabCustomize"_s);
    m_tabButtons[1] = new QPushButton(left);
    m_tabButtons[1]->setObjectName(u"voucherTabList"_s);
    m_badge = ui::label(u"0"_s, ui::TextRole::OnColor,
                        {.objectName = u"voucherCountBadge"_s, .alignment = Qt::AlignCenter, .pixelSize = 12});
    m_badge->setFixedSize(22, 22);
    m_badge->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(m_badge, {.background = app_colors::primary, .radius = 11});
    m_tabButtons[1]->setLayout(
        ui::hbox({ui::stretch(), ui::label(i18n(u"voucher.list"_s), ui::TextRole::Body), m_badge, ui::stretch()},
                 {.spacing = 8}));
    for (int i = 0; i < 2; ++i) {
        m_tabButtons[i]->setAutoDefault(false);
        m_tabButtons[i]->setMinimumHeight(44);
        connect(m_tabButtons[i], &QPushButton::clicked, this, [this, i] {
            m_tabs->setCurrentIndex(i);
            refresh();
        });
    }
    left->setLayout(ui::vbox(
        {m_heading, ui::hbox({ui::Item(m_tabButtons[0], 1), ui::Item(m_tabButtons[1], 1)}), ui::Item(m_tabs, 1)},
        {.spacing = 8}));
    // The customisation page's place; its fields are made when it is first shown. Opened on the list, the
    // dialog is often closed without it, and its fields are a third of the dialog's widgets.
    m_customizePage = new QWidget;
    m_tabs->addWidget(ui::scrollArea(
        m_customizePage,
        {.objectName = u"voucherCustomizeScroll"_s, .horizontal = Qt::ScrollBarAlwaysOff, .bare = true}));
    addListPage();
    if (initialTab == u"customize")
        fillCustomizePage();
    else
        m_tabs->setCurrentIndex(1);
    connect(m_tabs, &QStackedWidget::currentChanged, this, [this](int index) {
        if (index == 0 && !m_method) {
            fillCustomizePage();
            refreshCustomizePage();
        }
    });

    m_pane = new ServerPdfPane(right);
    addPaneButtons();
    auto* close = new QPushButton(i18n(u"general.close"_s), right);
    close->setObjectName(u"voucherClose"_s);
    close->setAutoDefault(false);
    ui::setRole(close, "grey700");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* summary = new QWidget(right);
    right->setLayout(ui::vbox({summary, ui::Item(m_pane, 1), ui::hbox({ui::stretch(), close})}, {.spacing = 12}));
    fillSummaryRow(summary);

    connect(m_state, &DialogVoucherCustomizeState::changed, this, &DialogVoucherCustomize::refresh);
    connect(m_state, &DialogVoucherCustomizeState::documentChanged, this, [this] {
        // A new selection loads its PDF; the same one (after a save, an e-mail, a posting) reloads.
        if (m_paneDocument == m_state->selectedVoucher()) {
            m_pane->reload();
            return;
        }
        m_paneDocument = m_state->selectedVoucher();
        m_pane->setDocument(u"gift-vouchers"_s, m_paneDocument);
    });
    refresh();
    // The line's data and vouchers come after the first frame.
    onNextTurn(this, [this] {
        runFor(
            this, m_state->loadVouchersData(), [](bool) {}, "gift voucher load");
    });
}

void DialogVoucherCustomize::fillCustomizePage()
{
    QWidget* page = m_customizePage;
    // Made on the page shown (its tab chosen), the fields would only show on the next turn of the event
    // loop: they are made hidden and shown with it.
    const bool shown = page->isVisible();
    if (shown)
        page->hide();
    m_method = new QComboBox;
    m_method->setObjectName(u"voucherMethod"_s);
    for (const QString& method : {u"email:me"_s, u"email:to"_s, u"post:to"_s})
        m_method->addItem(i18n(DialogVoucherCustomizeState::methodKey(method)), method);
    connect(m_method, &QComboBox::activated, this,
            [this](int index) { m_state->setSelectedMethod(m_method->itemData(index).toString()); });

    const auto edit = [this](int which, const char* name) {
        QLineEdit* field = ui::lineEdit(
            {.objectName = QString::fromLatin1(name), .minimumHeight = 40, .email = which == Field::Email});
        connect(field, &QLineEdit::textEdited, m_state,
                [this, which](const QString& text) { m_state->setValue(Field(which), text); });
        m_fields.append({which, field});
        return field;
    };
    auto* message = new QPlainTextEdit;
    message->setObjectName(u"voucherFieldMessage"_s);
    message->setFixedHeight(96);
    connect(message, &QPlainTextEdit::textChanged, m_state,
            [this, message] { m_state->setValue(Field::Message, message->toPlainText()); });
    m_fields.append({Field::Message, message});

    m_postFields = new QWidget(page);
    m_postFields->setLayout(ui::vbox(
        {captioned(u"customer.fields.street"_s, edit(Field::Street, "voucherFieldStreet")),
         ui::hbox(
             {ui::Item(captioned(u"customer.fields.postal_code"_s, edit(Field::PostalCode, "voucherFieldPostalCode")),
                       1),
              ui::Item(captioned(u"customer.fields.locality"_s, edit(Field::Locality, "voucherFieldLocality")), 1)},
             {.spacing = 10})},
        {.spacing = 10}));

    m_save = new QPushButton(i18n(u"general.save_changes"_s));
    m_save->setObjectName(u"voucherSave"_s);
    m_save->setAutoDefault(false);
    m_save->setMinimumHeight(44);
    ui::setRole(m_save, "accent");
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_save->setEnabled(false);
        runFor(
            this, m_state->save(), [this](bool) { m_save->setEnabled(true); }, "gift voucher save",
            [this] { m_save->setEnabled(true); });
    });

    page->setLayout(ui::vbox(
        {m_method,
         ui::hbox({ui::Item(captioned(u"voucher.offered_by"_s, edit(Field::By, "voucherFieldBy")), 1),
                   ui::Item(captioned(u"voucher.offered_to"_s, edit(Field::To, "voucherFieldTo")), 1)},
                  {.spacing = 10}),
         captioned(u"voucher.message"_s, message),
         ui::hbox(
             {ui::Item(captioned(u"customer.fields.name"_s, edit(Field::FamilyName, "voucherFieldFamilyName")), 1),
              ui::Item(captioned(u"customer.fields.given_name"_s, edit(Field::GivenName, "voucherFieldGivenName")), 1)},
             {.spacing = 10}),
         captioned(u"voucher.offered_email"_s, edit(Field::Email, "voucherFieldEmail")), m_postFields, m_save,
         ui::stretch()},
        {.margins = {8, 12, 8, 12}, .spacing = 10}));
    if (shown)
        page->show();
}

void DialogVoucherCustomize::addListPage()
{
    m_vouchers = new JsonListModel(this);
    m_vouchers->setRoles({{.role = Qt::DisplayRole, .path = u"reference"_s},
                          {.role = kSelectedRole, .name = "selected", .convert = [this](const QJsonValue& voucher) {
                               return QVariant(!m_state->selectedVoucher().isEmpty()
                                               && jsonToText(voucher[u"_id"_s]) == m_state->selectedVoucher());
                           }}});
    m_list = new QListView(m_tabs);
    m_list->setObjectName(u"voucherList"_s);
    m_tabs->addWidget(m_list);
    m_list->setModel(m_vouchers);
    m_list->setItemDelegate(new VoucherRowDelegate(m_list));
    m_list->setSpacing(2);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::setRole(m_list, "bare");
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        const QString id = jsonToText(m_vouchers->record(index.row()).value(u"_id"_s));
        fireAndForget(m_state->selectVoucher(id), "gift voucher selection");
    });
}

void DialogVoucherCustomize::fillSummaryRow(QWidget* row)
{
    const QJsonObject& line = m_state->line();
    const QJsonValue players = getIn(line, u"price.room_players", QJsonValue());
    auto* selling = new DashboardStatsCard(formatCents(centsOf(getIn(line, u"price.amount_charged"), 0)),
                                           i18n(u"voucher.selling_price"_s).toUpper(), row);
    selling->setObjectName(u"voucherSellingPrice"_s);
    auto* playersCard = new DashboardStatsCard(players.isNull() || players.isUndefined() ? u"-"_s : jsonToText(players),
                                               i18n(u"booking.players"_s), row);
    playersCard->setObjectName(u"voucherPlayers"_s);
    auto* amount = new DashboardStatsCard(formatCents(centsOf(getIn(line, u"price.voucher_amount"), 0)),
                                          i18n(u"voucher.amount"_s).toUpper(), row);
    amount->setObjectName(u"voucherAmount"_s);
    m_sendMode = new DashboardStatsCard(QString(), i18n(u"voucher.send_mode"_s).toUpper(), row);
    m_sendMode->setObjectName(u"voucherSendMode"_s);
    // Four boxes 80 high: the figures a little smaller than a dashboard's, the send mode's text smaller still.
    for (DashboardStatsCard* box : {selling, playersCard, amount, m_sendMode}) {
        box->setFixedHeight(80);
        box->findChild<QLabel*>(u"statsValue"_s)->setFont(theme::font(box == m_sendMode ? 17 : 24, QFont::DemiBold));
        box->findChild<QLabel*>(u"statsLabel"_s)->setFont(theme::font(12));
    }
    row->setLayout(
        ui::hbox({ui::Item(selling, 1), ui::Item(playersCard, 1), ui::Item(amount, 1), ui::Item(m_sendMode, 2)},
                 {.spacing = 10}));
}

void DialogVoucherCustomize::addPaneButtons()
{
    auto* print = paneButton(icons::print, "voucherPrint", u"voucher.print"_s);
    m_cast = paneButton(icons::tv, "voucherCast", u"voucher.cast"_s);
    auto* email = paneButton(icons::envelope, "voucherEmail", u"voucher.email"_s);
    auto* post = paneButton(icons::truck, "voucherPost", u"voucher.confirm_post"_s);
    connect(print, &QPushButton::clicked, this, &DialogVoucherCustomize::runPrint);
    connect(m_cast, &QPushButton::clicked, this, &DialogVoucherCustomize::runCast);
    connect(email, &QPushButton::clicked, this, &DialogVoucherCustomize::askEmail);
    connect(post, &QPushButton::clicked, this, &DialogVoucherCustomize::askPosting);
    for (QPushButton* button : {print, m_cast, email, post})
        m_pane->addButton(button);
}

void DialogVoucherCustomize::refresh()
{
    const QJsonObject category = m_state->productCategory();
    ui::setBox(m_heading, {.background = convertToColorFromHex(getInString(category, u"color")), .radius = 6});
    m_badge->setText(QString::number(m_state->vouchers().size()));
    for (int i = 0; i < 2; ++i)
        ui::setButtonColors(m_tabButtons[i], i == m_tabs->currentIndex() ? tw_colors::grey700 : tw_colors::grey900,
                            app_colors::white);
    m_vouchers->setRecords(m_state->vouchers());
    m_list->viewport()->update();
    const QString method = m_state->selectedMethod();
    m_sendMode->setValue(i18n(DialogVoucherCustomizeState::methodKey(method)));
    ui::setButtonColors(m_cast, m_state->castInProgress() ? app_colors::primary : tw_colors::grey700,
                        app_colors::white);
    refreshCustomizePage();
}

void DialogVoucherCustomize::refreshCustomizePage()
{
    // Not made yet: it follows the state when it is.
    if (!m_method)
        return;
    const QString method = m_state->selectedMethod();
    {
        const QSignalBlocker block(m_method);
        m_method->setCurrentIndex(std::max(0, m_method->findData(method)));
    }
    m_postFields->setVisible(method.contains(u"post"));
    if (m_state->loaded())
        fillFieldsOnce();
}

void DialogVoucherCustomize::fillFieldsOnce()
{
    if (m_filled)
        return;
    m_filled = true;
    for (const auto& [which, widget] : std::as_const(m_fields)) {
        const QSignalBlocker block(widget);
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->setText(m_state->value(Field(which)));
        else if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
            text->setPlainText(m_state->value(Field(which)));
    }
}

void DialogVoucherCustomize::runPrint()
{
    const auto print = [](QPointer<DialogVoucherCustomizeState> state) -> QCoro::Task<void> {
        if (!state)
            co_return;
        const QString title = getInString(state->line(), u"product.name");
        const std::optional<QByteArray> bytes = co_await state->selectedPdf();
        if (bytes)
            co_await ui::printPdf(*bytes, title);
    };
    fireAndForget(print(QPointer<DialogVoucherCustomizeState>(m_state)), "gift voucher print");
}

void DialogVoucherCustomize::runCast()
{
    if (m_state->castInProgress())
        fireAndForget(m_state->stopCast(), "gift voucher display");
    else
        fireAndForget(m_state->cast(), "gift voucher display");
}

void DialogVoucherCustomize::askEmail()
{
    // The field when the page was made (its text and the state's go together), else the state's value.
    QString offered = m_state->value(Field::Email);
    for (const auto& [which, widget] : std::as_const(m_fields))
        if (which == Field::Email)
            offered = static_cast<QLineEdit*>(widget)->text();
    auto* field = ui::lineEdit({.objectName = u"voucherEmailAddress"_s,
                                .text = DialogVoucherCustomizeState::emailProposal(offered, m_state->order()),
                                .minimumHeight = 40,
                                .email = true});
    auto* content = new QWidget;
    content->setLayout(ui::vbox({ui::label(i18n(u"voucher.send_by_email"_s), ui::TextRole::Body),
                                 captioned(u"customer.fields.email"_s, field), ui::stretch()},
                                {.spacing = 10}));
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(i18n(u"general.send_by_email"_s));
    options.content = content;
    options.validateLabel = i18n(u"general.send"_s);
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 320}, .height = {.share = 0.3, .atLeast = 160}};
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(u"voucherEmailDialog"_s);
    const auto flow = [](QPointer<DialogVoucherCustomizeState> state, SuperDialog* dialog,
                         QLineEdit* field) -> QCoro::Task<void> {
        const auto read = [field] { return field->text(); };
        const std::optional<QString> address = co_await ui::ask(dialog, read);
        if (address && state)
            co_await state->sendByEmail(*address);
    };
    fireAndForget(flow(QPointer<DialogVoucherCustomizeState>(m_state), dialog, field), "gift voucher e-mail");
}

void DialogVoucherCustomize::askPosting()
{
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(i18n(u"order.ship_product"_s));
    options.content =
        ui::label(i18n(u"order.confirm_ship_product"_s), ui::TextRole::Body, {.alignment = Qt::AlignCenter});
    options.closeLabel = i18n(u"general.no"_s);
    options.validateLabel = i18n(u"general.yes"_s);
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(u"voucherPostDialog"_s);
    const auto flow = [](QPointer<DialogVoucherCustomizeState> state, SuperDialog* dialog) -> QCoro::Task<void> {
        const auto yesRead = [] { return true; };
        const std::optional<bool> yes = co_await ui::ask(dialog, yesRead);
        if (yes && state)
            co_await state->confirmPosting();
    };
    fireAndForget(flow(QPointer<DialogVoucherCustomizeState>(m_state), dialog), "gift voucher posting");
}

QCoro::Task<void> DialogVoucherCustomize::present(QJsonObject order, QJsonObject line, QString initialTab)
{
    co_await showDialog(new DialogVoucherCustomize(std::move(order), std::move(line), initialTab, hostWindow()));
}
