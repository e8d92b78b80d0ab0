#include "ui/catalogue/catalogue_standins.h"

#include "ui/offers/dialog_order_add_offers.h"
#include "ui/product/add_product_wizard.h"
#include "ui/slots/add_slot_wizard.h"

#include "core/i18n.h"
#include "domain/domain_dialogs.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/super_dialog.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// One titled dialog with a line saying the step is coming, and only a close button.
QCoro::Task<void> showStandin(const QString& objectName, const QString& titleKey, const QString& subject)
{
    auto* content = ui::label(subject.isEmpty() ? i18n(u"catalogue.standin_coming"_s)
                                                : subject + u"\n\n"_s + i18n(u"catalogue.standin_coming"_s),
                              ui::TextRole::Muted, {.objectName = u"standinText"_s, .alignment = Qt::AlignCenter});
    content->setWordWrap(true);
    auto* dialog = new SuperDialog(
        {.width = 420, .title = SuperDialog::titleLabel(i18n(titleKey)), .content = content, .showValidate = false},
        hostWindow());
    dialog->setObjectName(objectName);
    co_await showDialog(dialog);
}

QString nameOf(const QJsonObject& record)
{
    const QString display = record.value(u"pos_display_name"_s).toString();
    return display.isEmpty() ? record.value(u"name"_s).toString() : display;
}

} // namespace

void registerCatalogueDialogs()
{
    DomainDialogs& dialogs = domainDialogs();
    dialogs.addProduct = [](QJsonObject product, bool phoneSheet) {
        return presentAddProductWizard(std::move(product), phoneSheet);
    };
    dialogs.addOffers = [](QJsonObject room, QJsonObject product) { return openOffersWizard(room, {}, product); };
    dialogs.addSlot = [](QJsonObject room, bool phoneSheet) { return openAddSlotWizard(std::move(room), phoneSheet); };
}

QCoro::Task<bool> openAddPackageStandin(QJsonObject product, bool phoneSheet)
{
    Q_UNUSED(phoneSheet);
    co_await showStandin(u"dialogAddPackage"_s, u"catalogue.add_package_title"_s, nameOf(product));
    co_return false;
}
