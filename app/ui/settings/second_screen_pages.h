#pragma once
// The customer display's three tabs (large layouts): the idle mode, the pictures and the video.

#include <QWidget>

class SettingsManageScreenPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsManageScreenPage(QWidget* parent = nullptr);

private:
    void redraw();
    QString m_current;
};

class SettingsManageScreenImagesPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsManageScreenImagesPage(QWidget* parent = nullptr);
};

class SettingsManageScreenVideosPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsManageScreenVideosPage(QWidget* parent = nullptr);
};
