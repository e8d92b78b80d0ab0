#pragma once
// The venue's resources (pagers, physical spaces, tables) in tabs of tile grids, as the assign and
// change dialogs show them. One list view with a delegate per tab; a tap reports the resource's id.

#include <QJsonArray>
#include <QListView>
#include <QSet>
#include <QString>

#include <functional>

class QStandardItemModel;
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
    void updateTileSize();

    int m_columns;
    QStandardItemModel* m_model;
};

// The tabs: one per non-empty group, with its grid.
QTabWidget* makeResourceTabs(const QList<ResourceGroup>& groups, int columns, bool largeText,
                             const std::function<void(ResourceGrid*)>& onGrid);
