#include "terminal_sim/scan_input.h"

#include "core/inbound/barcode_scan_handler.h"
#include "core/task.h"
#include "terminal_sim/terminal_simulator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <unistd.h>

namespace {

class ScanInput : public QObject
{
public:
    ScanInput(int fd, QObject* parent)
        : QObject(parent), m_fd(fd), m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    }

private:
    void readAvailable()
    {
        char chunk[512];
        const ssize_t read = ::read(m_fd, chunk, sizeof chunk);
        if (read <= 0) {
            m_notifier->setEnabled(false);
            return;
        }
        m_pending.append(chunk, qsizetype(read));
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            if (!line.isEmpty())
                deliver(line);
        }
    }

    static void deliver(const QString& code)
    {
        auto* simulator =
            QCoreApplication::instance()->findChild<TerminalSimulator*>(QString(), Qt::FindDirectChildrenOnly);
        if (simulator)
            fireAndForget(simulator->injectScan(code), "typed scan");
        else
            receiveScan(code);
    }

    int m_fd;
    QSocketNotifier* m_notifier;
    QByteArray m_pending;
};

} // namespace

void installScanInput(int fd, QObject* parent) { new ScanInput(fd, parent); }
