#include "domain/payment/followed_payments.h"

#include "core/seams.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>

#include <utility>

namespace {

struct Followed
{
    int count = 0;
    QList<std::function<void()>> waiting;
    // Bumped by every reset, so that a run posted before it does nothing after it.
    int epoch = 0;
};

Followed& followed()
{
    static Followed state;
    return state;
}

const bool kRegistered = registerSeamReset([] {
    followed().count = 0;
    followed().waiting.clear();
    ++followed().epoch;
});

// The actions waiting run on a later turn: the attempt that ended is still unwinding.
void runWaitingLater()
{
    const int epoch = followed().epoch;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [epoch] {
            Followed& state = followed();
            if (state.epoch != epoch || state.count > 0)
                return;
            const QList<std::function<void()>> actions = std::exchange(state.waiting, {});
            for (const std::function<void()>& action : actions)
                if (action)
                    action();
        },
        Qt::QueuedConnection);
}

} // namespace

FollowedCardPayment::FollowedCardPayment() : m_epoch(followed().epoch) { ++followed().count; }

FollowedCardPayment::~FollowedCardPayment()
{
    Followed& state = followed();
    // One held across a reset (a test's leftover) counts for nothing after it.
    if (state.epoch != m_epoch)
        return;
    if (state.count > 0 && --state.count == 0 && !state.waiting.isEmpty())
        runWaitingLater();
}

bool cardPaymentFollowed() { return followed().count > 0; }

void afterFollowedCardPayments(std::function<void()> action)
{
    Followed& state = followed();
    state.waiting.append(std::move(action));
    if (state.count == 0)
        runWaitingLater();
}
