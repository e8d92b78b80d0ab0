#pragma once
// Numbers the loads of one screen or model so that only the newest one's answer is applied:
//
//     const LoadTag::Tag tag = m_loads.next();
//     runFor(this, load(), [this, tag](const auto& answer) {
//         if (!m_loads.isCurrent(tag))
//             return; // a newer load was started, or the shown data was replaced since
//         ...
//     }, "what");
//
// `drop()` makes the load under way stale without starting another (data shown by other means, a
// screen closing); `current()` is the newest tag, for a view that remembers which load it showed.

#include <QtGlobal>

class LoadTag
{
public:
    using Tag = quint64;

    // A new load's tag; every earlier tag is stale from now on.
    Tag next() { return ++m_current; }
    // Whether `tag` is still the newest load's.
    bool isCurrent(Tag tag) const { return tag == m_current; }
    // The load under way, if any, is dropped.
    void drop() { ++m_current; }
    Tag current() const { return m_current; }

private:
    Tag m_current = 0;
};
