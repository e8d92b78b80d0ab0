#pragma once
// Where the camera scan's pictures come from: the device's camera (Qt Multimedia) or a picture source
// that plays PNG files in a loop (the tests, and the demo's stand-in camera). A source runs between
// start() and stop(); it reports frames, or once that it has no camera.

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVideoFrame>

#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QTimer;
class QVideoSink;

class FrameSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void frameArrived(const QVideoFrame& frame);
    void unavailable();
};

class CameraFrameSource final : public FrameSource
{
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject* parent = nullptr);
    ~CameraFrameSource() override;

    void start() override;
    void stop() override;

private:
    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
    QVideoSink* m_sink = nullptr;
};

class PictureFrameSource final : public FrameSource
{
    Q_OBJECT
public:
    // `files` are played one after the other every `intervalMs`, from the first again after the last.
    explicit PictureFrameSource(QStringList files, int intervalMs = 200, QObject* parent = nullptr);

    void start() override;
    void stop() override;

private:
    void next();

    QList<QImage> m_pictures;
    QTimer* m_timer;
    qsizetype m_index = 0;
};

namespace frame_sources {

// The source the camera scan opens with: the one tests set, else the picture source of the files named
// by POS_CAMERA_PICTURES (paths separated by ':', or a folder of PNG files; each opening starts one
// file further), else the camera.
std::unique_ptr<FrameSource> make();

// Tests (and the demo) choose the source; reset to the default with the seams.
void setFactory(std::function<std::unique_ptr<FrameSource>()> factory);

// The PNG files of `spec`: a folder's PNG files in name order, or the ':'-separated paths.
QStringList pictureFiles(const QString& spec);

} // namespace frame_sources
