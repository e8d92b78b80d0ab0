#include "ui/order_dialogs/dialog_order_comment_state.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/order/order_settings.h"
#include "domain/orders/html_entities.h"

#include <stdexcept>

namespace {
using namespace Qt::StringLiterals;
} // namespace

DialogOrderCommentState::DialogOrderCommentState(QJsonObject order, QObject* parent)
    : QObject(parent), m_order(std::move(order))
{
    m_tabs = {
        {u"comment"_s, u"order.fields.public_observations"_s, !publicObservations().isEmpty()},
        {u"booking_comment"_s, u"booking.observations"_s, false},
        {u"order_comment"_s, u"order.fields.observations"_s,
         !observations().isEmpty() || getInBool(m_order, u"has_comment")},
    };
    for (const QJsonValue& line : getIn(m_order, u"lines", QJsonArray()).toArray()) {
        const QJsonValue booking = line[u"booking"_s];
        const bool present =
            booking.isObject() ? !booking.toObject().isEmpty() : booking.isString() && !booking.toString().isEmpty();
        if (!present)
            continue;
        const QString title = getInString(line, u"room.name") + u" - "_s + getInString(line, u"booking_description");
        const QString text = decodeHtmlEntities(getInString(line, u"booking.observations"));
        if (!text.isEmpty())
            m_tabs[1].hasComment = true;
        m_bookings.append({title, text});
    }
}

QString DialogOrderCommentState::publicObservations() const
{
    return decodeHtmlEntities(getInString(m_order, u"public_observations"));
}

QString DialogOrderCommentState::observations() const
{
    return decodeHtmlEntities(getInString(m_order, u"observations"));
}

void DialogOrderCommentState::setActiveTab(const QString& tab)
{
    m_activeTab = tab;
    Q_EMIT changed();
    if (tab == u"order_comment")
        loadComments();
}

void DialogOrderCommentState::loadComments()
{
    const LoadTag::Tag generation = m_generation.next();
    ++m_listingsStarted;
    m_comments.reset();
    Q_EMIT changed();
    runFor(
        this, listOrderComments(getInString(m_order, u"_id")),
        [this, generation](std::optional<QJsonArray> comments) {
            if (!m_generation.isCurrent(generation))
                return;
            m_comments = comments;
            // A thread with comments marks the booking tab, as the server's own screens do.
            if (comments && !comments->isEmpty())
                m_tabs[1].hasComment = true;
            Q_EMIT changed();
        },
        "order comments");
}

void DialogOrderCommentState::send(const QString& text)
{
    if (text.isEmpty() || m_sending)
        return;
    m_sending = true;
    Q_EMIT changed();
    runFor(
        this, createOrderComment(getInString(m_order, u"_id"), text),
        [this](bool sent) {
            m_sending = false;
            if (sent) {
                Q_EMIT commentSent();
                loadComments();
            } else {
                Q_EMIT changed();
            }
        },
        "order comment",
        [this] {
            m_sending = false;
            Q_EMIT changed();
        });
}

QString DialogOrderCommentState::commentHeader(const QJsonObject& comment)
{
    const QString name = getInString(comment, u"sender.user.name.full");
    const std::optional<QDateTime> when = instantOf(getIn(comment, u"created_on"));
    if (!when)
        return name; // no date to show: the author alone
    return name + u" Le "_s + formatSkeleton(*when, u"yMd") + u' ' + formatSkeleton(*when, u"jm");
}
