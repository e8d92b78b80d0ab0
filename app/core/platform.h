#pragma once
// What the app runs on, as decided by the host: a desktop (no native channel side, model "WINDOWS")
// or a terminal whose native side answers the platform channels. Domain code asks this profile, never
// the compile-time OS, whether it is on a desktop.

#include <QString>

struct PlatformProfile
{
    bool desktop = true;
    // Documents folder of the app (the store and the configuration file live there).
    QString documentsFolder;
    // Android-only facts a terminal's native side reports; empty on a desktop.
    QString brand;
    // The system's release ("10" for Android 10), reported in the device metadata.
    QString osVersion;
};

class Platform
{
public:
    bool isDesktop() const { return m_profile.desktop; }
    QString documentsFolder() const;
    const PlatformProfile& profile() const { return m_profile; }
    void setProfile(PlatformProfile profile) { m_profile = std::move(profile); }

private:
    PlatformProfile m_profile;
};

Platform& platform();
