#include "ui/order_dialogs/resource_dialogs.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/order/order_requests.h"
#include "domain/settings.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/order_dialogs/resource_tabs.h"

#include <QLabel>
#include <QTabWidget>

namespace {

using namespace Qt::StringLiterals;

SuperDialogOptions frameOptions(QWidget* content, double screenShare)
{
    SuperDialogOptions options;
    QLabel* title = SuperDialog::titleLabel(i18n(u"order.assign_resources"_s));
    title->setObjectName(u"resourcesTitle"_s);
    options.title = title;
    options.content = content;
    options.showValidate = false;
    options.size = DialogSize::share(screenShare);
    return options;
}

} // namespace

DialogChangeResourcesState::DialogChangeResourcesState(QObject* parent) : QObject(parent)
{
    for (const QJsonValue& used : getIn(orderBox().get(u"order"_s), u"resources_used", QJsonArray()).toArray())
        m_selected.append(getInString(used, u"resource"));
}

void DialogChangeResourcesState::tap(const QString& id)
{
    // A second tap while this tile's request runs would assign or remove it twice.
    if (id.isEmpty() || m_pending.contains(id))
        return;
    m_pending.insert(id);
    const bool remove = m_selected.contains(id);
    Q_EMIT changed();
    auto request = remove ? removeOrderResource(id) : addOrderResource(id);
    runFor(
        this, std::move(request),
        [this, id, remove](std::optional<QJsonValue> answer) {
            m_pending.remove(id);
            if (answer && (*answer)[u"success"_s].toBool()) {
                if (remove)
                    m_selected.removeAll(id);
                else
                    m_selected.append(id);
            } else if (answer) {
                alertBanner(i18n(u"general.error_occurred"_s) + u' ' + jsonToText((*answer)[u"error"_s]),
                            banner_colors::redAccent);
            }
            Q_EMIT changed();
        },
        "order resource",
        [this, id] {
            m_pending.remove(id);
            Q_EMIT changed();
        });
}

DialogResourcesBase::Built DialogResourcesBase::build(int columns, bool largeText)
{
    Built built{nullptr, {}};
    built.tabs = makeResourceTabs(groupResources(settings::resources()), columns, largeText,
                                  [&built](ResourceGrid* grid) { built.grids.append(grid); });
    return built;
}

DialogResourcesBase::DialogResourcesBase(int columns, bool largeText, double screenShare, QWidget* parent)
    : DialogResourcesBase(build(columns, largeText), screenShare, parent)
{}

DialogResourcesBase::DialogResourcesBase(Built built, double screenShare, QWidget* parent)
    : SuperDialog(frameOptions(built.tabs, screenShare), parent), m_grids(built.grids)
{}

DialogAssignResourcesBase::DialogAssignResourcesBase(int columns, bool largeText, double screenShare, QWidget* parent)
    : DialogResourcesBase(columns, largeText, screenShare, parent)
{
    setObjectName(u"assignResourcesDialog"_s);
    // A resource is to be chosen: only the dialog's own controls leave it (the change dialog closes
    // by a tap outside as any other).
    setDismissible(false);
    for (ResourceGrid* grid : std::as_const(m_grids))
        connect(grid, &ResourceGrid::tapped, this, [this](const QString& id) {
            Q_EMIT answered(id);
            accept();
        });
}

DialogChangeResourcesBase::DialogChangeResourcesBase(int columns, bool largeText, double screenShare, QWidget* parent)
    : DialogResourcesBase(columns, largeText, screenShare, parent), m_state(new DialogChangeResourcesState(this))
{
    setObjectName(u"changeResourcesDialog"_s);
    const auto mark = [this] {
        const QSet<QString> marked(m_state->selected().cbegin(), m_state->selected().cend());
        for (ResourceGrid* grid : std::as_const(m_grids))
            grid->setMarked(marked);
    };
    for (ResourceGrid* grid : std::as_const(m_grids))
        connect(grid, &ResourceGrid::tapped, m_state, &DialogChangeResourcesState::tap);
    connect(m_state, &DialogChangeResourcesState::changed, this, mark);
    mark();
}

// Phone: 70 % of the screen, two columns; large: half the screen, four columns, larger texts.
phone::DialogAssignResources::DialogAssignResources(QWidget* parent) : DialogAssignResourcesBase(2, false, 0.7, parent)
{}
phone::DialogChangeResources::DialogChangeResources(QWidget* parent) : DialogChangeResourcesBase(2, false, 0.7, parent)
{}
large::DialogAssignResources::DialogAssignResources(QWidget* parent) : DialogAssignResourcesBase(4, true, 0.5, parent)
{}
large::DialogChangeResources::DialogChangeResources(QWidget* parent) : DialogChangeResourcesBase(4, true, 0.5, parent)
{}

QCoro::Task<std::optional<QString>> OrderDialogAssignResourcesController::render()
{
    return ui::ask(
        byLayout<phone::DialogAssignResources, large::DialogAssignResources, DialogAssignResourcesBase>(hostWindow()));
}

QCoro::Task<bool> OrderDialogChangeResourcesController::render()
{
    // The changes are saved as they are made: closing is the only answer.
    auto* dialog = byLayout<phone::DialogChangeResources, large::DialogChangeResources, QDialog>(hostWindow());
    if (!dialog)
        co_return false;
    co_await showDialog(dialog);
    co_return true;
}
