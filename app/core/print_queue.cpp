#include "core/print_queue.h"

#include "core/log.h"
#include "core/task.h"

#include <QJsonObject>

namespace {
QJsonObject keyMetadata(const QString& key) { return QJsonObject{{QStringLiteral("key"), key}}; }
} // namespace

PrintTaskQueue& PrintTaskQueue::instance()
{
    static PrintTaskQueue queue;
    return queue;
}

QCoro::Task<void> PrintTaskQueue::addPrintTask(QString key, PrintTask task)
{
    // Testing the keys and appending happen in one go on the UI thread, with no suspension in between:
    // two requests for the same key in quick succession can only ever queue one job.
    pushLog(QStringLiteral("DEBUG-POS: ADD PROCESS QUEUE"), keyMetadata(key));
    if (m_keys.contains(key)) {
        pushLog(QStringLiteral("DEBUG-POS: ALREADY EXIST KEY QUEUE"), keyMetadata(key));
        co_return;
    }
    m_queue.emplace_back(key, std::move(task));
    m_keys.insert(key);
    fireAndForget(processQueue(), "print queue");
    co_return;
}

QCoro::Task<void> PrintTaskQueue::processQueue()
{
    // A job added while another runs is taken by the loop already running.
    if (m_busy || m_queue.empty())
        co_return;
    m_busy = true;
    while (!m_queue.empty()) {
        auto [key, task] = std::move(m_queue.front());
        m_queue.pop_front();
        pushLog(QStringLiteral("DEBUG-POS: PROCESS QUEUE"), keyMetadata(key));
        try {
            if (!task)
                throw std::runtime_error("empty print task");
            co_await task();
        } catch (...) {
            // A failing job is skipped, never retried; the jobs behind it still print.
            pushLog(QStringLiteral("DEBUG-POS: ERROR PROCESS QUEUE"), keyMetadata(key));
        }
        m_keys.remove(key);
    }
    m_busy = false;
}
