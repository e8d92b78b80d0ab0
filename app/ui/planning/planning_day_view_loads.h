#pragma once
// The load cycle the planning's day views share (timeline, departures, attendance): one load shown
// at a time (`loading()`), the newest load's answer applied and an older one dropped, a load that gave
// no answer (already reported by the client) keeping what the view shows.

#include "core/load_tag.h"
#include "core/task.h"

#include <QCoroTask>
#include <QObject>

#include <optional>
#include <utility>

class PlanningDayViewLoads
{
public:
    bool loading() const { return m_loading; }

protected:
    // Starts a load: `apply(answer)` when it answers, `failed()` when it gave none; neither once the
    // view is gone or a newer load was started.
    template <typename Answer, typename Apply, typename Failed>
    void startLoad(QObject* view, QCoro::Task<std::optional<Answer>> task, Apply apply, Failed failed, const char* what)
    {
        const LoadTag::Tag tag = m_loads.next();
        m_loading = true;
        runFor(
            view, std::move(task),
            [this, tag, apply = std::move(apply), failed = std::move(failed)](const std::optional<Answer>& answer) {
                if (!m_loads.isCurrent(tag))
                    return;
                if (answer) {
                    apply(*answer);
                    return;
                }
                m_loading = false;
                failed();
            },
            what);
    }
    // Data shown as a load's answer would be: a load still under way is dropped.
    void loadApplied()
    {
        m_loads.drop();
        m_loading = false;
    }

private:
    LoadTag m_loads;
    bool m_loading = false;
};
