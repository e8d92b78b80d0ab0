#pragma once
// Builders to declare a widget's layout in one block:
//
//     setLayout(ui::vbox({title, ui::stretch(), ui::hbox({closeButton, validateButton}, {.spacing = 8})},
//                        {.margins = {24, 20, 24, 24}}));
//
// Items are widgets, layouts, stretches and fixed spaces, each with an optional stretch factor and
// alignment.

#include <QBoxLayout>
#include <QMargins>
#include <QWidget>

#include <vector>

namespace ui {

struct Item
{
    Item(QWidget* w, int stretchFactor = 0, Qt::Alignment align = {})
        : widget(w), stretch(stretchFactor), alignment(align)
    {}
    Item(QLayout* l, int stretchFactor = 0) : layout(l), stretch(stretchFactor) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int stretch = 0;
    Qt::Alignment alignment;
    int space = -1;         // a fixed space of that many pixels
    bool isStretch = false; // an empty stretch of factor `stretch`

private:
    friend Item stretch(int);
    friend Item space(int);
    Item() = default;
};

// An empty stretch that takes `factor` shares of the free space.
Item stretch(int factor = 1);
// A fixed empty space.
Item space(int pixels);

struct BoxOptions
{
    QMargins margins{0, 0, 0, 0};
    int spacing = 0;
};

// The items are added in order; nullptr widgets and layouts are skipped so that optional parts can
// be written inline (`showTitle ? title : nullptr`).
QVBoxLayout* vbox(const std::vector<Item>& items, BoxOptions options = {});
QHBoxLayout* hbox(const std::vector<Item>& items, BoxOptions options = {});
// Adds the items to an existing box layout.
void addItems(QBoxLayout* box, const std::vector<Item>& items);

// How clearLayout disposes of the widgets it takes out.
enum class Dispose {
    // Hidden and out of their parent at once, deleted on the next turn: safe when one of them (a button
    // whose click rebuilds the region) is still on the stack.
    Later,
    // Deleted at once, for widgets that have nothing of theirs on the stack (labels, tiles rebuilt
    // from a model's signal).
    Now,
};

struct ClearOptions
{
    Dispose dispose = Dispose::Later;
    // Widgets that only leave the layout: the caller puts them back.
    std::vector<QWidget*> keep = {};
};

// Empties a region: spacers and nested layouts go, widgets go as `options` says.
//
//     ui::clearLayout(m_rows, {.dispose = ui::Dispose::Now});
void clearLayout(QLayout* layout, const ClearOptions& options = {});
// Swaps a slot's content: empties it (as clearLayout) and puts `widget` in it with `stretch`; a null
// widget leaves the slot empty.
void replaceIn(QBoxLayout* slot, QWidget* widget, int stretch = 0, const ClearOptions& options = {});

} // namespace ui
