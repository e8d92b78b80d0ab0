#include "ui/scan/dialog_scan.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/scan/code_reader.h"
#include "ui/scan/frame_source.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

using namespace Qt::StringLiterals;

CameraView::CameraView(QWidget* parent)
    : QWidget(parent),
      m_message(ui::label(i18n(u"scan.no_camera"_s), ui::TextRole::Body,
                          {.objectName = u"cameraUnavailable"_s, .alignment = Qt::AlignCenter, .pixelSize = 18}))
{
    setObjectName(u"cameraView"_s);
    m_message->hide();
    setLayout(ui::vbox({{m_message, 1}}));
}

void CameraView::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    update();
}

void CameraView::setUnavailable()
{
    m_unavailable = true;
    m_picture = QImage();
    m_message->show();
    update();
}

void CameraView::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole picture, as large as the box allows without cropping.
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_picture);
}

namespace {

SuperDialogOptions frame(QWidget* content)
{
    SuperDialogOptions options;
    options.size = DialogSize::share(0.7);
    options.showTitle = false;
    options.content = content;
    options.showValidate = false;
    return options;
}

} // namespace

DialogScan::DialogScan(std::unique_ptr<FrameSource> source, QWidget* parent)
    : DialogScan(new CameraView, std::move(source), parent)
{}

DialogScan::DialogScan(CameraView* view, std::unique_ptr<FrameSource> source, QWidget* parent)
    : SuperDialog(frame(view), parent), m_view(view), m_source(std::move(source))
{
    setObjectName(u"dialogScan"_s);
    if (!m_source) {
        m_view->setUnavailable();
        return;
    }
    connect(m_source.get(), &FrameSource::frameArrived, this, &DialogScan::onFrame);
    connect(m_source.get(), &FrameSource::unavailable, m_view, &CameraView::setUnavailable);
}

DialogScan::~DialogScan()
{
    if (m_source)
        m_source->stop();
}

void DialogScan::showEvent(QShowEvent* event)
{
    SuperDialog::showEvent(event);
    if (m_source && !m_done)
        m_source->start();
}

void DialogScan::hideEvent(QHideEvent* event)
{
    if (m_source)
        m_source->stop();
    SuperDialog::hideEvent(event);
}

void DialogScan::onFrame(const QVideoFrame& frame)
{
    if (m_done)
        return;
    if (m_pending)
        ++m_dropped; // a newer frame replaces the one still waiting
    m_pending = frame;
    if (m_readScheduled)
        return;
    m_readScheduled = true;
    QTimer::singleShot(0, this, &DialogScan::readPending);
}

void DialogScan::readPending()
{
    m_readScheduled = false;
    if (m_done || !m_pending)
        return;
    const QVideoFrame frame = *m_pending;
    m_pending.reset();
    ++m_read;
    m_view->setPicture(code_reader::frameImage(frame));
    const std::optional<QString> code = code_reader::readFrame(frame);
    if (!code)
        return;
    // One code per opening: later frames and a second detection are ignored.
    m_done = true;
    if (m_source)
        m_source->stop();
    Q_EMIT answered(*code);
    accept();
}

QCoro::Task<std::optional<QString>> DialogScan::ask()
{
    co_return co_await ui::ask(new DialogScan(frame_sources::make(), hostWindow()));
}
