#pragma once
// The desktop's barcode listener. A scanner on a desktop till is a keyboard wedge: it types the code
// as key strokes followed by Enter. The filter watches every key press of the application, collects the
// characters a barcode can hold while no text field has the focus, and on Enter hands the code to the
// same inbound handler as the terminals' scan channel. A change of focus starts a new code. It never
// swallows a key: the focused widget receives every key as well.

#include <QObject>
#include <QString>

class QApplication;
class QKeyEvent;

class ScannerKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit ScannerKeyFilter(QObject* parent = nullptr);

    // Installs one filter on the application, owned by it.
    static ScannerKeyFilter* install(QApplication& application);

    // The characters collected since the last code was sent.
    const QString& buffer() const { return m_buffer; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressed(const QKeyEvent& key, const QObject* focus);

    QString m_buffer;
};
