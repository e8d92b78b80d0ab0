#include "ui/common/layout.h"

#include <algorithm>

namespace ui {

Item stretch(int factor)
{
    Item item;
    item.isStretch = true;
    item.stretch = factor;
    return item;
}

Item space(int pixels)
{
    Item item;
    item.space = pixels;
    return item;
}

void addItems(QBoxLayout* box, const std::vector<Item>& items)
{
    for (const Item& item : items) {
        if (item.isStretch)
            box->addStretch(item.stretch);
        else if (item.space >= 0)
            box->addSpacing(item.space);
        else if (item.widget)
            box->addWidget(item.widget, item.stretch, item.alignment);
        else if (item.layout)
            box->addLayout(item.layout, item.stretch);
    }
}

namespace {
template <typename Box>
Box* build(const std::vector<Item>& items, const BoxOptions& options)
{
    auto* box = new Box;
    box->setContentsMargins(options.margins);
    box->setSpacing(options.spacing);
    addItems(box, items);
    return box;
}
} // namespace

QVBoxLayout* vbox(const std::vector<Item>& items, BoxOptions options) { return build<QVBoxLayout>(items, options); }
QHBoxLayout* hbox(const std::vector<Item>& items, BoxOptions options) { return build<QHBoxLayout>(items, options); }

void clearLayout(QLayout* layout, const ClearOptions& options)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* nested = item->layout()) {
            clearLayout(nested, options);
        } else if (QWidget* widget = item->widget();
                   widget && std::find(options.keep.begin(), options.keep.end(), widget) == options.keep.end()) {
            if (options.dispose == Dispose::Now) {
                delete widget;
            } else {
                widget->hide();
                widget->setParent(nullptr);
                widget->deleteLater();
            }
        }
        // A nested layout is its own item.
        delete item;
    }
}

void replaceIn(QBoxLayout* slot, QWidget* widget, int stretch, const ClearOptions& options)
{
    clearLayout(slot, options);
    if (widget)
        slot->addWidget(widget, stretch);
}

} // namespace ui
