#include "ui/shell/scanner_key_filter.h"

#include "core/inbound/barcode_scan_handler.h"
#include "runner_core.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

// Whether typing into `focus` is typing text: the scanner's characters then belong to the field.
bool isTextField(const QObject* focus)
{
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return true;
    // An editable combo box keeps the focus itself and passes the keys to its line edit.
    const auto* combo = qobject_cast<const QComboBox*>(focus);
    return combo && combo->isEditable();
}

} // namespace

ScannerKeyFilter::ScannerKeyFilter(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("scannerKeyFilter"));
    // A scanner types its whole code into one focus. What the user typed before the focus moved (a
    // PIN on the login page, a stray key on the last screen) is no part of the next code.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(application, &QApplication::focusChanged, this, [this] { m_buffer.clear(); });
}

ScannerKeyFilter* ScannerKeyFilter::install(QApplication& application)
{
    auto* filter = new ScannerKeyFilter(&application);
    application.installEventFilter(filter);
    return filter;
}

bool ScannerKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches the application's filters once for every receiver on its way: first its
    // window, then the focused widget and, while ignored, each parent. Only the window's delivery is
    // counted; it happens exactly once per key stroke, and the window knows where the key goes next.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        keyPressed(*static_cast<QKeyEvent*>(event), static_cast<QWindow*>(watched)->focusObject());
    return false;
}

void ScannerKeyFilter::keyPressed(const QKeyEvent& key, const QObject* focus)
{
    if (isTextField(focus))
        return;
    const QString text = key.text();
    // The characters a barcode can hold are the Windows runner's; anything else a scanner types is left
    // out of the code.
    if (text.size() == 1 && runner::isBarcodeCharacter(text.front().unicode())) {
        m_buffer.append(text);
        return;
    }
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !m_buffer.isEmpty()) {
        // Handled on the next turn, once the Enter itself has reached the focused widget: the scan
        // may well replace the screen that widget belongs to.
        QTimer::singleShot(0, this, [code = std::exchange(m_buffer, QString())] { receiveScan(code); });
    }
}
