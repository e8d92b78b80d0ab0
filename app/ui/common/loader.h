#pragma once
// The loading mark shown while a screen or a list waits for data: one still glyph, centred across the
// full width, in the surrounding icon colour.

#include "ui/common/icons.h"

#include <QWidget>

class Loader : public QWidget
{
    Q_OBJECT
public:
    // The light set's loader glyph is not in the free font we ship; its spinner stands in.
    static constexpr char32_t kGlyph = icons::spinner;

    explicit Loader(int size = 38, QWidget* parent = nullptr);
};
