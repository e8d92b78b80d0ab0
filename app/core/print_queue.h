#pragma once
// Print jobs that arrive in bursts (a payment's two receipts, an order's QR ticket, a ticket reprinted
// from the settings) run one after the other, and a job whose key is already waiting or printing is
// dropped, so that a receipt delivered twice prints once.

#include <QSet>
#include <QString>

#include <QCoroTask>

#include <deque>
#include <functional>
#include <utility>

class PrintTaskQueue
{
public:
    // Prints one document; a failure is logged by the queue and the next job runs.
    using PrintTask = std::function<QCoro::Task<void>()>;

    // The app's one queue, made on first use.
    static PrintTaskQueue& instance();

    PrintTaskQueue() = default;
    PrintTaskQueue(const PrintTaskQueue&) = delete;
    PrintTaskQueue& operator=(const PrintTaskQueue&) = delete;

    // Completes once the job has been queued or dropped, not when it has printed.
    QCoro::Task<void> addPrintTask(QString key, PrintTask task);

    // True while a job runs.
    bool isBusy() const { return m_busy; }
    // Keys of the jobs waiting or running.
    bool hasKey(const QString& key) const { return m_keys.contains(key); }
    bool isIdle() const { return !m_busy && m_queue.empty(); }

private:
    QCoro::Task<void> processQueue();

    std::deque<std::pair<QString, PrintTask>> m_queue;
    QSet<QString> m_keys;
    bool m_busy = false;
};
