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
    m_handlers[type].push_back(std::make_shared<const Handler>(Handler{id, std::move(fn)}));
    return Subscription(this, type, id);
}

void EventBus::remove(std::type_index type, quint64 id)
{
    auto it = m_handlers.find(type);
    if (it == m_handlers.end())
        return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& h) { return h->id == id; }), list.end());
}

std::vector<std::weak_ptr<const EventBus::Handler>> EventBus::subscribersOf(std::type_index type) const
{
    std::vector<std::weak_ptr<const Handler>> targets;
    auto it = m_handlers.find(type);
    if (it == m_handlers.end())
        return targets;
    targets.reserve(it->second.size());
    for (const auto& h : it->second)
        targets.emplace_back(h);
    return targets;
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
        for (const auto& target : pending.targets) {
            // Skips a subscription cancelled since the event was fired (also by an earlier handler of
            // this delivery); the strong reference keeps the handler alive while it cancels itself.
            if (const std::shared_ptr<const Handler> handler = target.lock())
                handler->fn(pending.event.get());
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
