#pragma once
// The badge tab (large layouts): waits for the user's badge and records it as theirs. It hears scanned
// badges only while it is shown.

#include "core/event_bus.h"

#include <QWidget>

#include <functional>

class SettingsNfcTagConfigPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsNfcTagConfigPage(std::function<void()> backToMenu, QWidget* parent = nullptr);

private:
    Subscription m_nfcTags;
};
