#include "ui/cash_register/dialog_amounts.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/cash_register/cash_register_models.h"
#include "domain/lookups.h"
#include "domain/payment/payment_modes.h"
#include "ui/cash_register/cash_dialog_parts.h"
#include "ui/cash_register/dialog_amounts_details.h"
#include "ui/cash_register/dialog_cash_float.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;
using namespace cash_dialogs;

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
