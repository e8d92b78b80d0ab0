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

} // namespace ui
