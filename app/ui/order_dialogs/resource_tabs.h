#pragma once
// The venue's resources (pagers, physical spaces, tables) in tabs of tile grids, as the assign and
// change dialogs show them. Per tab, the group's resources in a JsonListModel under a painted-row
// delegate; a tap reports the resource's id.

#include <QJsonArray>
#include <QListView>
#include <QSet>
#include <QString>

#include <functional>

class JsonListModel;
class PaintedRowDelegate;
class QTabWidget;

struct ResourceGroup
{
    QString type; // "pager", "physical-space", "table"
    QJsonArray resources;
};

// The config box's "resources" grouped by type in the order pager, physical space, table; each
// group keeps the configured order; empty groups and other types are left out.
QList<ResourceGroup> groupResources(const QJsonValue& resources);

class ResourceGrid final : public QListView
{
    Q_OBJECT
public:
    ResourceGrid(const QString& type, const QJsonArray& resources, int columns, bool largeText,
                 QWidget* parent = nullptr);

    // The ids drawn in the primary colour.
    void setMarked(const QSet<QString>& ids);
    QRect tileRect(const QString& id) const;

Q_SIGNALS:
    void tapped(const QString& id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_columns;
    QSet<QString> m_marked;
    JsonListModel* m_model;
    PaintedRowDelegate* m_delegate;
};

// The tabs: one per non-empty group, with its grid.
QTabWidget* makeResourceTabs(const QList<ResourceGroup>& groups, int columns, bool largeText,
                             const std::function<void(ResourceGrid*)>& onGrid);
