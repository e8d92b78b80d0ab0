#include "ui/catalogue/catalogue_standins.h"

#include "core/i18n.h"
#include "domain/domain_dialogs.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/super_dialog.h"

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
    dialogs.addProduct = [](QJsonObject product, bool phoneSheet) -> QCoro::Task<bool> {
        Q_UNUSED(phoneSheet);
        co_await showStandin(u"dialogAddProduct"_s, u"catalogue.add_product_title"_s, nameOf(product));
        co_return false;
    };
    dialogs.addOffers = [](QJsonObject room, QJsonObject product) -> QCoro::Task<bool> {
        const QString subject = product.isEmpty() ? nameOf(room) : nameOf(product);
        co_await showStandin(u"dialogAddOffers"_s, u"catalogue.add_offers_title"_s, subject);
        co_return false;
    };
    dialogs.addSlot = [](QJsonObject room, bool phoneSheet) -> QCoro::Task<bool> {
        Q_UNUSED(phoneSheet);
        co_await showStandin(u"dialogAddSlot"_s, u"catalogue.add_slot_title"_s, nameOf(room));
        co_return false;
    };
}

QCoro::Task<bool> presentAddPackageStandin(QJsonObject product, bool phoneSheet)
{
    Q_UNUSED(phoneSheet);
    co_await showStandin(u"dialogAddPackage"_s, u"catalogue.add_package_title"_s, nameOf(product));
    co_return false;
}

QCoro::Task<bool> presentCouponFreeStandin()
{
    co_await showStandin(u"dialogCouponFree"_s, u"catalogue.coupon_free_title"_s, QString());
    co_return false;
}

QCoro::Task<QJsonObject> presentDiscountStandin(QString title)
{
    co_await showStandin(u"dialogDiscount"_s, u"catalogue.discount_title"_s, title);
    co_return QJsonObject();
}
