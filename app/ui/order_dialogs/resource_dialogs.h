#pragma once
// The resource dialogs: assigning one resource to an order about to be created, and changing the
// resources of the current order (each tap assigns or removes at once).
//
//     const std::optional<QString> resource = co_await OrderDialogAssignResourcesController::render();
//     co_await createOrder(resource);
//
//     if (co_await OrderDialogChangeResourcesController::render())
//         co_await refreshCurrentOrder(currentOrderId());

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

class ResourceGrid;

// The change dialog's rules: the order's resources marked, a tap assigns or removes, a tile whose
// request runs ignores taps.
class DialogChangeResourcesState final : public QObject
{
    Q_OBJECT
public:
    // Reads the current order's "resources_used".
    explicit DialogChangeResourcesState(QObject* parent = nullptr);

    const QStringList& selected() const { return m_selected; }
    bool pending(const QString& id) const { return m_pending.contains(id); }
    void tap(const QString& id);

Q_SIGNALS:
    void changed();

private:
    QStringList m_selected;
    QSet<QString> m_pending;
};

class DialogResourcesBase : public SuperDialog
{
    Q_OBJECT
public:
    QList<ResourceGrid*> grids() const { return m_grids; }

protected:
    DialogResourcesBase(int columns, bool largeText, double screenShare, QWidget* parent);

    QList<ResourceGrid*> m_grids;

private:
    struct Built
    {
        QWidget* tabs;
        QList<ResourceGrid*> grids;
    };
    static Built build(int columns, bool largeText);
    DialogResourcesBase(Built built, double screenShare, QWidget* parent);
};

class DialogAssignResourcesBase : public DialogResourcesBase
{
    Q_OBJECT
Q_SIGNALS:
    // The dialog's answer: the tapped resource, emitted once as the dialog closes.
    void answered(const QString& id);

protected:
    DialogAssignResourcesBase(int columns, bool largeText, double screenShare, QWidget* parent);
};

class DialogChangeResourcesBase : public DialogResourcesBase
{
    Q_OBJECT
public:
    DialogChangeResourcesState* state() const { return m_state; }

protected:
    DialogChangeResourcesBase(int columns, bool largeText, double screenShare, QWidget* parent);

private:
    DialogChangeResourcesState* m_state;
};

namespace phone {
class DialogAssignResources final : public DialogAssignResourcesBase
{
    Q_OBJECT
public:
    explicit DialogAssignResources(QWidget* parent = nullptr);
};
class DialogChangeResources final : public DialogChangeResourcesBase
{
    Q_OBJECT
public:
    explicit DialogChangeResources(QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class DialogAssignResources final : public DialogAssignResourcesBase
{
    Q_OBJECT
public:
    explicit DialogAssignResources(QWidget* parent = nullptr);
};
class DialogChangeResources final : public DialogChangeResourcesBase
{
    Q_OBJECT
public:
    explicit DialogChangeResources(QWidget* parent = nullptr);
};
} // namespace large

class OrderDialogAssignResourcesController
{
public:
    // Opens the layout's dialog of the configured resources and completes once it has closed: with the
    // tapped resource's id, or nothing (closed, or a model without a layout, where nothing opens).
    static QCoro::Task<std::optional<QString>> render();
};

class OrderDialogChangeResourcesController
{
public:
    // Opens the layout's dialog over the current order and completes once it has closed: true then
    // (the caller fetches the order again), false on a model without a layout (nothing opened).
    static QCoro::Task<bool> render();
};
