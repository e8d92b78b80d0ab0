#pragma once
// What the large dashboard bar reads once, when it is made.

class DashboardAppNavState
{
public:
    // Reads the config box now.
    DashboardAppNavState();

    // The live screen's button: the config box's `posLiveEnabled`, true when it has no value.
    bool live() const { return m_live; }

private:
    bool m_live = true;
};
