#pragma once
// The picker of the organisation's customer tags: one tile per tag of the "tags" box, filled with the
// tag's colour when selected, outlined in it otherwise. The box's tags in a JsonListModel under a
// painted-row delegate; a tap reports the tag and whether it was selected before the tap.

#include <QJsonArray>
#include <QJsonValue>
#include <QListView>

#include <functional>

class JsonListModel;
class PaintedRowDelegate;

// Whether `selected` holds an entry whose text form is the text form of `id`.
bool hasTag(const QJsonArray& selected, const QJsonValue& id);

class TagsGrid final : public QListView
{
    Q_OBJECT
public:
    using Change = std::function<void(const QJsonValue& id, bool wasSelected)>;

    TagsGrid(QJsonArray selected, int columns, Change onChange, QWidget* parent = nullptr);

    // Shows a new selection; the catalogue is read from the box again.
    void setSelected(const QJsonArray& selected);
    int columns() const { return m_columns; }
    // The tile of the tag, for tests and pictures.
    QRect tileRect(const QJsonValue& id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    QJsonArray m_selected;
    int m_columns;
    Change m_onChange;
    JsonListModel* m_model;
    PaintedRowDelegate* m_delegate;
};
