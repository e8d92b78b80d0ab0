#include "ui/packages/dialog_order_edit_line_package.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/lookups.h"
#include "domain/packages/package_wizard.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/packages/order_package_content.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

SuperDialogOptions editorOptions()
{
    SuperDialogOptions options;
    options.showTitle = false;
    options.contentPadding = QMargins(12, 12, 12, 0);
    options.size = DialogSize::wizard();
    options.content = new QWidget;
    options.content->setObjectName(u"editorContent"_s);
    options.closeLabel = i18n(u"general.cancel"_s);
    options.validateLabel = i18n(u"general.validate_selection"_s);
    options.validateAction = [] {};
    return options;
}

} // namespace

DialogOrderEditLinePackage::DialogOrderEditLinePackage(QJsonObject packageLine, QWidget* parent)
    : SuperDialog(editorOptions(), parent)
{
    setObjectName(u"dialogOrderEditLinePackage"_s);
    const QJsonObject package = getProduct(packageLine.value(u"package")).toObject();
    QJsonArray items;
    if (!package.isEmpty())
        items = prepareEditItems(package, packageLine, packages::catalogueFromBoxes());
    m_model = new PackageSelectionModel(package, items, false, this);

    QLabel* title = ui::label(
        getInString(package, u"name"), ui::TextRole::Title,
        {.objectName = u"editorTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::DemiBold});
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    m_message = ui::label({}, ui::TextRole::Body,
                          {.objectName = u"packageMessage"_s, .alignment = Qt::AlignCenter, .pixelSize = 15});
    ui::setTextColor(m_message, alert_colors::text);
    m_message->hide();
    m_pages = new QStackedWidget;
    m_pages->addWidget(new OrderPackageContent(m_model, nullptr));
    auto* progress = new QWidget;
    progress->setObjectName(u"packageProgressPage"_s);
    progress->setLayout(ui::vbox({ui::stretch(),
                                  ui::label(i18n(u"package.edit_in_progress"_s), ui::TextRole::Muted,
                                            {.alignment = Qt::AlignCenter, .pixelSize = 16}),
                                  new Loader(38), ui::stretch()},
                                 {.spacing = 16}));
    m_pages->addWidget(progress);
    findChild<QWidget*>(u"editorContent"_s)
        ->setLayout(ui::vbox({title, line, m_message, ui::Item(m_pages, 1)}, {.spacing = 8}));
    connect(this, &SuperDialog::validateClicked, this, &DialogOrderEditLinePackage::onValidate);
}

void DialogOrderEditLinePackage::setBusy(bool busy)
{
    m_pages->setCurrentIndex(busy ? 1 : 0);
    closeButton()->setVisible(!busy);
    validateButton()->setVisible(!busy);
}

void DialogOrderEditLinePackage::onValidate()
{
    // Nothing changed: nothing to send.
    if (!m_model->touched()) {
        accept();
        return;
    }
    const PackageEditPlan plan = planPackageEdit(*m_model, orderBox().get(u"id"_s));
    if (!plan.refusal.isEmpty()) {
        m_message->setText(plan.refusal);
        m_message->show();
        return;
    }
    m_message->hide();
    setBusy(true);
    runFor(
        this, sendPackageEdit(plan.requests),
        [this](const std::optional<QString>& failure) {
            if (!failure) {
                accept();
                return;
            }
            setBusy(false);
            m_message->setText(*failure);
            m_message->show();
        },
        "edit package", [this] { setBusy(false); });
}

QCoro::Task<bool> DialogOrderEditLinePackage::present(QJsonObject packageLine)
{
    auto* dialog = new DialogOrderEditLinePackage(std::move(packageLine), hostWindow());
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}
