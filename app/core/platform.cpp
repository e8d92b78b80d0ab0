#include "core/platform.h"

#include <QStandardPaths>

QString Platform::documentsFolder() const
{
    if (!m_profile.documentsFolder.isEmpty())
        return m_profile.documentsFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

Platform& platform()
{
    static Platform instance;
    return instance;
}
