#pragma once
// The general configuration tab: one tile a downloaded list to reload, and the reset (asked first).

#include "core/device.h"

#include <QWidget>

class SettingsDefaultConfigPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsDefaultConfigPage(Layout layout, QWidget* parent = nullptr);
};
