#pragma once
// "/update-available": offers to download and open the newest installer, or to go on with the
// installed version. While the installer downloads, a ring and a percentage show the progress.

#include "core/update/app_update.h"

#include <QWidget>

class ProgressRing;
class QLabel;
class QPushButton;

class UpdateAvailablePage : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateAvailablePage(QWidget* parent = nullptr);

    bool downloading() const { return m_downloading; }
    double progress() const { return m_progress; }
    const InstallerFile& installer() const { return m_installer; }

    // "42.5%": the progress in percent with one decimal.
    static QString percentText(double progress);

private:
    void download();
    void setDownloading(bool downloading);
    void setProgress(double progress);

    InstallerFile m_installer;
    bool m_downloading = false;
    double m_progress = 0;

    QPushButton* m_downloadButton;
    QPushButton* m_laterButton;
    ProgressRing* m_ring;
    QLabel* m_percent;
};

// The page builder of "/update-available".
QWidget* buildUpdateAvailablePage();
