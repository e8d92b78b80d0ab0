#include "core/net/one_pass_body.h"

#include <algorithm>
#include <cstring>

OnePassBody::OnePassBody(QByteArray bytes, QObject* parent) : QIODevice(parent), m_bytes(std::move(bytes))
{
    // Unbuffered: every byte read is one the reader took, so "nothing read" means nothing sent.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool OnePassBody::reset() { return m_read == 0 && !m_bytes.isEmpty(); }

qint64 OnePassBody::bytesAvailable() const { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

bool OnePassBody::atEnd() const { return m_read >= m_bytes.size() && QIODevice::bytesAvailable() == 0; }

qint64 OnePassBody::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min<qint64>(maxSize, m_bytes.size() - m_read);
    if (count <= 0)
        return -1;
    std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
    m_read += count;
    return count;
}
