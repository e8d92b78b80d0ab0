#pragma once
// The terminal reports tab: the last payments and the reconciliation, asked of the card terminal.
// The report comes back later as a terminal result, which the large layouts print.

#include "core/device.h"

#include <QWidget>

class SettingsPaymentLocationReports : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPaymentLocationReports(Layout layout, QWidget* parent = nullptr);
};
