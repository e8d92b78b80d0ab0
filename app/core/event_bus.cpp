#include "core/event_bus.h"

#include <QMetaObject>

#include <algorithm>

Subscription::Subscription(EventBus* bus, std::type_index type, quint64 id) : m_bus(bus), m_type(type), m_id(id) {}

Subscription::Subscription(Subscription&& other) noexcept : m_bus(other.m_bus), m_type(other.m_type), m_id(other.m_id)
{
    other.m_id = 0;
    other.m_bus = nullptr;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_bus = other.m_bus;
        m_type = other.m_type;
        m_id = other.m_id;
        other.m_id = 0;
        other.m_bus = nullptr;
    }
    return *this;
}

Subscription::~Subscription() { cancel(); }

void Subscription::cancel()
{
    if (m_bus && m_id != 0)
        m_bus->remove(m_type, m_id);
    m_id = 0;
    m_bus = nullptr;
}

EventBus::EventBus(QObject* parent) : QObject(parent) {}

Subscription EventBus::add(std::type_index type, std::function<void(const void*)> fn)
{
    const quint64 id = m_nextId++;
    m_handlers[type].push_back({id, std::move(fn)});
    return Subscription(this, type, id);
}

void EventBus::remove(std::type_index type, quint64 id)
{
    auto it = m_handlers.find(type);
    if (it == m_handlers.end())
        return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Handler& h) { return h.id == id; }), list.end());
}

int EventBus::subscriberCount(std::type_index type) const
{
    auto it = m_handlers.find(type);
    return it == m_handlers.end() ? 0 : int(it->second.size());
}

void EventBus::scheduleDelivery()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &EventBus::deliver, Qt::QueuedConnection);
}

void EventBus::deliver()
{
    m_scheduled = false;
    // Only what was fired before this turn is delivered now; events fired by a handler wait for the
    // next turn, after the current delivery.
    std::deque<Pending> batch;
    batch.swap(m_queue);
    for (const Pending& pending : batch) {
        auto it = m_handlers.find(pending.type);
        if (it == m_handlers.end())
            continue;
        // A handler may cancel subscriptions (its own or others'): walk a snapshot of ids and skip
        // every handler that is gone by the time its turn comes.
        std::vector<quint64> ids;
        ids.reserve(it->second.size());
        for (const Handler& h : it->second)
            ids.push_back(h.id);
        for (quint64 id : ids) {
            auto& list = m_handlers[pending.type];
            auto h = std::find_if(list.begin(), list.end(), [id](const Handler& x) { return x.id == id; });
            if (h == list.end())
                continue;
            auto fn = h->fn; // the handler may remove itself while running
            fn(pending.event.get());
        }
    }
}

namespace {
QPointer<EventBus> g_bus;
}

void registerEventBus(EventBus* bus) { g_bus = bus; }

EventBus& eventBus()
{
    if (!g_bus)
        g_bus = new EventBus(); // lives for the whole process, like the registered one
    return *g_bus;
}
