#include "ui/shell/main_window.h"

#include "core/routing/routes.h"
#include "ui/common/banner_host.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_layer.h"
#include "ui/common/toast_host.h"
#include "ui/shell/pages.h"

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("POS"));
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("pageArea"));
    auto* layout = new QVBoxLayout(m_area);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_area);
    m_banner = new BannerHost(this);
    setUiServices(this);
}

MainWindow::~MainWindow()
{
    if (&uiServices() == this)
        setUiServices(nullptr);
}

void MainWindow::keepScreenSize(QSize size)
{
    // A fixed size is the window's own minimum and maximum: no layout's minimum can raise it.
    setFixedSize(size);
}

void MainWindow::showBanner(const QString& text, Argb color) { m_banner->showBanner(text, color); }

void MainWindow::navigate(const QString& route)
{
    const std::optional<QString> target = resolveRoute(route);
    if (!target) {
        qWarning("navigation to unknown route %s ignored", qPrintable(route));
        return;
    }
    // The new route replaces the whole stack: dialogs and sheets opened over the old page go too.
    const auto open = DialogLayer::of(this)->dialogs();
    for (QWidget* dialog : open) {
        if (auto* shown = qobject_cast<QDialog*>(dialog))
            shown->reject();
        else if (auto* sheet = qobject_cast<BottomSheet*>(dialog))
            sheet->dismiss(0);
    }
    m_route = *target;
    replacePage(buildPage(*target));
    Q_EMIT routeChanged(m_route);
}

void MainWindow::setRootPage(QWidget* page)
{
    m_route.clear();
    replacePage(page);
}

void MainWindow::replacePage(QWidget* page)
{
    if (m_page) {
        m_page->hide();
        m_page->deleteLater(); // the old page may be the caller of this navigation
    }
    m_page = page;
    m_area->layout()->addWidget(page);
    page->show();
    m_banner->raise();
}

void MainWindow::closeTopDialog()
{
    const auto open = DialogLayer::of(this)->dialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (auto* dialog = qobject_cast<QDialog*>(*it)) {
            dialog->reject();
            return;
        }
    }
}
