#pragma once
// One in-process publish-subscribe bus. Events are plain structs; a subscriber hears the events of one
// type, delivered on a later turn of the event loop, in the order they were fired. An event goes to the
// subscribers there were when it was fired: a screen built after an event does not hear it. A
// subscription is a move-only handle: when its owner is destroyed the handler is gone, even for events
// already queued.

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class EventBus;

class Subscription
{
public:
    Subscription() = default;
    Subscription(EventBus* bus, std::type_index type, quint64 id);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    void cancel();
    bool active() const { return m_id != 0 && m_bus; }

private:
    QPointer<EventBus> m_bus;
    std::type_index m_type = typeid(void);
    quint64 m_id = 0;
};

class EventBus : public QObject
{
    Q_OBJECT
public:
    explicit EventBus(QObject* parent = nullptr);

    template <typename Event>
    void fire(Event event)
    {
        std::vector<std::weak_ptr<const Handler>> targets = subscribersOf(typeid(Event));
        if (targets.empty())
            return; // nobody to hear it, now or later
        m_queue.push_back({std::make_shared<const Event>(std::move(event)), std::move(targets)});
        scheduleDelivery();
    }

    template <typename Event>
    [[nodiscard]] Subscription subscribe(std::function<void(const Event&)> handler)
    {
        auto erased = [h = std::move(handler)](const void* e) { h(*static_cast<const Event*>(e)); };
        return add(typeid(Event), std::move(erased));
    }

    // Subscription bound to a QObject: ends when `context` is destroyed.
    template <typename Event>
    void subscribe(QObject* context, std::function<void(const Event&)> handler)
    {
        auto sub = std::make_shared<Subscription>(subscribe<Event>(std::move(handler)));
        // The connection owns the subscription and is dropped with either end.
        QObject::connect(context, &QObject::destroyed, this, [sub] { sub->cancel(); });
    }

    int subscriberCount(std::type_index type) const;

private:
    friend class Subscription;
    struct Handler
    {
        quint64 id;
        std::function<void(const void*)> fn;
    };
    struct Pending
    {
        std::shared_ptr<const void> event;
        // The subscribers at firing time. The bus holds the only strong references: a subscription
        // cancelled before delivery has expired here.
        std::vector<std::weak_ptr<const Handler>> targets;
    };

    Subscription add(std::type_index type, std::function<void(const void*)> fn);
    void remove(std::type_index type, quint64 id);
    std::vector<std::weak_ptr<const Handler>> subscribersOf(std::type_index type) const;
    void scheduleDelivery();
    void deliver();

    std::unordered_map<std::type_index, std::vector<std::shared_ptr<const Handler>>> m_handlers;
    std::deque<Pending> m_queue;
    quint64 m_nextId = 1;
    bool m_scheduled = false;
};

// The app-wide bus, made at start-up before any screen.
EventBus& eventBus();
void registerEventBus(EventBus* bus);
