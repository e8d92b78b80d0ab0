#pragma once
// The ticket tab: one tile that fetches the ticket texts and logo again.

#include "core/device.h"

#include <QWidget>

class SettingsTicketConfigPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsTicketConfigPage(Layout layout, QWidget* parent = nullptr);
};
