#pragma once
// The camera scan: a dialog of 70 % of the window without title, the camera's picture fitted in its box
// and a close button. Frames are read one at a time on the UI thread; a frame that arrives while one is
// being read waits, and only the newest waiting one is read (the others are dropped). The first code
// with a text closes the dialog, once, and is its answer. Without a camera the box says so. The camera
// runs only while the dialog is open.
//
//     const std::optional<QString> code = co_await DialogScan::ask();

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QImage>
#include <QVideoFrame>

#include <memory>
#include <optional>

class FrameSource;
class QLabel;

// The fitted picture of the camera, or the message that there is none.
class CameraView final : public QWidget
{
    Q_OBJECT
public:
    explicit CameraView(QWidget* parent = nullptr);

    void setPicture(QImage picture);
    void setUnavailable();
    bool unavailable() const { return m_unavailable; }
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_unavailable = false;
    QLabel* m_message;
};

class DialogScan final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogScan(std::unique_ptr<FrameSource> source, QWidget* parent = nullptr);
    ~DialogScan() override;

    CameraView* view() const { return m_view; }
    int framesRead() const { return m_read; }
    int framesDropped() const { return m_dropped; }

    // Opens it over the window with the default frame source; the code, or nothing when closed.
    static QCoro::Task<std::optional<QString>> ask();

Q_SIGNALS:
    void answered(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DialogScan(CameraView* view, std::unique_ptr<FrameSource> source, QWidget* parent);
    void onFrame(const QVideoFrame& frame);
    void readPending();

    CameraView* m_view;
    std::unique_ptr<FrameSource> m_source;
    std::optional<QVideoFrame> m_pending;
    bool m_readScheduled = false;
    bool m_done = false;
    int m_read = 0;
    int m_dropped = 0;
};
