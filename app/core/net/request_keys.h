#pragma once
// Request keys. A post that acts carries a key ("Idempotency-Key") that a server may keep with its first
// answer: the same key again gets that answer back instead of a second act. A post whose answer never
// came may still have acted, so the same post validated again carries the same key; an answer that
// came (accepted or refused) retires its key, and the next post, however alike, is a new act (a key
// store that binds a key to its first body would refuse another body under it). The key is a second
// guard only: the server is not known to honour it, so a keyed post still goes once (see
// maySendAgain), and an answer that never came is settled by reading what the post acts on
// (domain/order/acts_in_doubt.h, which keeps the key of each act in doubt itself).

#include "core/net/http_client.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>

inline constexpr char kRequestKeyHeader[] = "Idempotency-Key";

// The header that carries `key`.
HeaderList requestKeyHeader(const QByteArray& key);
// Whether `headers` carry a request key (a non-empty "Idempotency-Key", the name in any case).
bool carriesRequestKey(const HeaderList& headers);

// The keys of one kind of post, by content: what makes two posts the same act (for a payment, its map
// less the moment and the till it was sent from).
class RequestKeys
{
public:
    // The key the next post of `content` carries: the one its last post went out with while no post
    // of that content was accepted since, else a new one.
    QByteArray keyFor(const QJsonObject& content);
    // The outcome of a post of `content`: an answer that came, accepted or refused, retires its key.
    void settled(const QJsonObject& content, bool answered);

private:
    QHash<QByteArray, QByteArray> m_keys; // the content's digest -> its key
};
