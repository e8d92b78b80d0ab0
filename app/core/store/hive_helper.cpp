#include "core/store/hive_helper.h"

#include "core/clock.h"
#include "core/platform.h"

#include <QDir>

#include <algorithm>

const QStringList& HiveHelper::boxNames()
{
    static const QStringList names{QStringLiteral("config"),
                                   QStringLiteral("log"),
                                   QStringLiteral("account"),
                                   QStringLiteral("nepting"),
                                   QStringLiteral("order"),
                                   QStringLiteral("cart"),
                                   QStringLiteral("devices"),
                                   QStringLiteral("products"),
                                   QStringLiteral("payments"),
                                   QStringLiteral("premises"),
                                   QStringLiteral("rooms"),
                                   QStringLiteral("paymentModes"),
                                   QStringLiteral("customerCategories"),
                                   QStringLiteral("productCategories"),
                                   QStringLiteral("priceCategories"),
                                   QStringLiteral("attributes"),
                                   QStringLiteral("attributeValues"),
                                   QStringLiteral("tags"),
                                   QStringLiteral("templates"),
                                   QStringLiteral("floorPlans"),
                                   QStringLiteral("gridLayouts"),
                                   QStringLiteral("resources"),
                                   QStringLiteral("coupons")};
    return names;
}

QString HiveHelper::storeFolder()
{
    const QString documents = platform().documentsFolder();
    return platform().isDesktop() ? QDir(documents).filePath(QStringLiteral("pos")) : documents;
}

void HiveHelper::init() { init(storeFolder()); }

void HiveHelper::init(const QString& folder)
{
    BoxStore::instance().init(folder);
    openBoxes();
}

void HiveHelper::openBoxes()
{
    for (const QString& name : boxNames())
        setOpenBoxes(name);
}

void HiveHelper::setOpenBoxes(const QString& name)
{
    Box* box = BoxStore::instance().open(name);
    m_opened.insert(name, box);
    // Secrets are rewritten at every start (configuration file, login, terminal login): they never
    // need to survive a restart, so they never touch the disk.
    if (name == u"account" || name == u"nepting")
        box->setMemoryOnly(QStringLiteral("token"));
    if (name == u"config")
        box->setMemoryOnly(QStringLiteral("API_KEY"));
}

void HiveHelper::closeBoxes()
{
    for (auto it = m_opened.begin(); it != m_opened.end();) {
        if (it.key() == u"config" || it.key() == u"log") {
            ++it;
            continue;
        }
        BoxStore::instance().close(it.key());
        it = m_opened.erase(it);
    }
}

void HiveHelper::clearBoxes(bool all)
{
    for (const QString& name : boxNames()) {
        if (!all && (name == u"config" || name == u"log"))
            continue;
        Box& emptied = box(name);
        if (!all && name == u"nepting") {
            QStringList others = emptied.keys();
            for (const QString& awaited : awaited_terminal_answers::keys())
                others.removeAll(awaited);
            emptied.removeAll(others);
            continue;
        }
        emptied.clear();
    }
}

const QStringList& awaited_terminal_answers::keys()
{
    // With them, the card payments and refunds this till handed to a terminal (followed_payments), so
    // that one still pending after a start reads as to check.
    static const QStringList all{refunds,        cardPrintClosings, cardSale,    cardSaleResult,
                                 settledResults, actsInDoubt,       actsClaimed, QStringLiteral("terminal_hand_overs")};
    return all;
}

qint64 awaited_terminal_answers::answerTimeLeft(const QJsonObject& request, std::chrono::milliseconds limit)
{
    const QJsonValue sentAt = request.value(QStringLiteral("sentAt"));
    if (!sentAt.isDouble())
        return 0;
    const qint64 elapsed = appclock::now().toMSecsSinceEpoch() - sentAt.toInteger();
    return limit.count() - std::max<qint64>(elapsed, 0);
}

bool awaited_terminal_answers::clampSentAt(QJsonObject& request)
{
    const QJsonValue sentAt = request.value(QStringLiteral("sentAt"));
    const qint64 now = appclock::now().toMSecsSinceEpoch();
    if (!sentAt.isDouble() || sentAt.toInteger() <= now)
        return false;
    request.insert(QStringLiteral("sentAt"), double(now));
    return true;
}

bool awaited_terminal_answers::withinAnswerLimit(const QJsonObject& request, std::chrono::milliseconds limit)
{
    return answerTimeLeft(request, limit) > 0;
}

void HiveHelper::clearBox(const QString& name) noexcept
{
    if (Box* b = BoxStore::instance().box(name))
        b->clear();
}

Box& HiveHelper::box(const QString& name) const
{
    Box* b = BoxStore::instance().box(name);
    if (!b)
        throw StoreError(QStringLiteral("the box %1 is not open").arg(name).toStdString());
    return *b;
}

namespace {
Box& named(const char16_t* name)
{
    static HiveHelper helper;
    return helper.box(QString::fromUtf16(name));
}
} // namespace

Box& configBox() { return named(u"config"); }
Box& logBox() { return named(u"log"); }
Box& accountBox() { return named(u"account"); }
Box& neptingBox() { return named(u"nepting"); }
Box& orderBox() { return named(u"order"); }
Box& cartBox() { return named(u"cart"); }
Box& devicesBox() { return named(u"devices"); }
Box& productsBox() { return named(u"products"); }
Box& paymentBox() { return named(u"payments"); }
Box& premisesBox() { return named(u"premises"); }
Box& roomsBox() { return named(u"rooms"); }
Box& paymentModesBox() { return named(u"paymentModes"); }
Box& customerCategoriesBox() { return named(u"customerCategories"); }
Box& productCategoriesBox() { return named(u"productCategories"); }
Box& priceCategoriesBox() { return named(u"priceCategories"); }
Box& attributesBox() { return named(u"attributes"); }
Box& attributeValuesBox() { return named(u"attributeValues"); }
Box& tagsBox() { return named(u"tags"); }
Box& templatesBox() { return named(u"templates"); }
Box& floorPlansBox() { return named(u"floorPlans"); }
Box& gridLayoutsBox() { return named(u"gridLayouts"); }
Box& couponsBox() { return named(u"coupons"); }
