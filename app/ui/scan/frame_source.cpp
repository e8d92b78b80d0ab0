#include "ui/scan/frame_source.h"

#include "core/seams.h"
#include "ui/scan/code_reader.h"

#include <QCamera>
#include <QDir>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoSink>

namespace {

std::function<std::unique_ptr<FrameSource>()>& factory()
{
    static std::function<std::unique_ptr<FrameSource>()> current;
    return current;
}

const bool kRegistered = registerSeamReset([] { factory() = nullptr; });

} // namespace

CameraFrameSource::CameraFrameSource(QObject* parent) : FrameSource(parent) {}

CameraFrameSource::~CameraFrameSource() { stop(); }

void CameraFrameSource::start()
{
    if (m_camera)
        return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        Q_EMIT unavailable();
        return;
    }
    m_camera = new QCamera(device, this);
    m_session = new QMediaCaptureSession(this);
    m_sink = new QVideoSink(this);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &FrameSource::frameArrived);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error) {
        if (error != QCamera::NoError)
            Q_EMIT unavailable();
    });
    m_camera->start();
}

void CameraFrameSource::stop()
{
    if (!m_camera)
        return;
    m_camera->stop();
    m_session->setCamera(nullptr);
    m_session->setVideoSink(nullptr);
    delete m_sink;
    delete m_session;
    delete m_camera;
    m_sink = nullptr;
    m_session = nullptr;
    m_camera = nullptr;
}

PictureFrameSource::PictureFrameSource(QStringList files, int intervalMs, QObject* parent)
    : FrameSource(parent), m_timer(new QTimer(this))
{
    for (const QString& file : files) {
        QImage picture(file);
        if (!picture.isNull())
            m_pictures.append(picture);
    }
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &PictureFrameSource::next);
}

void PictureFrameSource::start()
{
    if (m_pictures.isEmpty()) {
        QTimer::singleShot(0, this, [this] { Q_EMIT unavailable(); });
        return;
    }
    m_index = 0;
    m_timer->start();
    QTimer::singleShot(0, this, &PictureFrameSource::next);
}

void PictureFrameSource::stop() { m_timer->stop(); }

void PictureFrameSource::next()
{
    if (m_pictures.isEmpty())
        return;
    const QImage& picture = m_pictures.at(m_index % m_pictures.size());
    ++m_index;
    Q_EMIT frameArrived(code_reader::lumaFrame(picture));
}

namespace frame_sources {

std::unique_ptr<FrameSource> make()
{
    if (factory())
        return factory()();
    const QString spec = qEnvironmentVariable("POS_CAMERA_PICTURES");
    if (!spec.isEmpty()) {
        // Each opening starts one picture further, so a folder of codes offers them in turn.
        static qsizetype openings = 0;
        QStringList files = pictureFiles(spec);
        if (!files.isEmpty()) {
            const qsizetype first = openings++ % files.size();
            files = files.mid(first) + files.mid(0, first);
        }
        return std::make_unique<PictureFrameSource>(files);
    }
    return std::make_unique<CameraFrameSource>();
}

void setFactory(std::function<std::unique_ptr<FrameSource>()> made) { factory() = std::move(made); }

QStringList pictureFiles(const QString& spec)
{
    if (QFileInfo(spec).isDir()) {
        QStringList files;
        const QDir dir(spec);
        for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
            files.append(dir.filePath(name));
        return files;
    }
    return spec.split(u':', Qt::SkipEmptyParts);
}

} // namespace frame_sources
