#pragma once
// A grid or a row of real card widgets over a JsonListModel that builds the cards of the rows in
// sight only (and a screen's worth around them), and drops those far out of sight. Cards are made by
// the factory from their record; a row whose record changes gets a new card. A factory that takes a
// parent makes the card straight in the view (the parent is the viewport): a card made elsewhere and
// moved in is styled over again with everything it holds.
//
//     auto* view = new CardGridView(model,
//                                   [](const QJsonObject& table, QWidget* parent) {
//                                       return new TableResourceCard(table, {}, parent);
//                                   },
//                                   {.columns = 7, .cellHeight = 150});

#include <QJsonObject>
#include <QListView>

#include <functional>

class JsonListModel;

struct CardGridOptions
{
    // Cards per row; 0 lays one row that scrolls sideways, each card `cellWidth` wide and as tall as
    // the view.
    int columns = 0;
    int cellWidth = 250;
    int cellHeight = 150;
    int spacing = 5;
    // A grid narrower than `columns` cells of this width shows fewer columns.
    int minCellWidth = 150;
};

class CardGridView : public QListView
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(const QJsonObject& record)>;
    using PlacedFactory = std::function<QWidget*(const QJsonObject& record, QWidget* parent)>;

    CardGridView(JsonListModel* model, Factory factory, CardGridOptions options, QWidget* parent = nullptr);
    CardGridView(JsonListModel* model, PlacedFactory factory, CardGridOptions options, QWidget* parent = nullptr);

    JsonListModel* records() const { return m_model; }
    // The card of `row`, when it is built.
    QWidget* cardAt(int row) const;
    // How many cards are built now.
    int builtCards() const;
    // Builds the cards now in sight (done on every scroll, resize and change of the rows).
    void updateCards();
    // Drops the card of `row`; a new one is made for it when it is in sight.
    void dropCard(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitCells();
    void scheduleUpdate();

    JsonListModel* m_model;
    PlacedFactory m_factory;
    CardGridOptions m_options;
    bool m_updateQueued = false;
};
