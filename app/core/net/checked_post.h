#pragma once
// The steps a request that must be taken ends with, beside `ServerAnswer`: an answer that came and was
// not accepted puts its `banner()` in a banner (no answer at all was reported by the client already),
// and the caller stops unless it was accepted.
//
//     const ServerAnswer saved = co_await checkedPost(u"/bookings/save"_s, body);
//     if (!saved.accepted())
//         co_return false;

#include "core/colors.h"
#include "core/net/server_answer.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

// Shows the banner of an answer that came and was not accepted; whether it was accepted.
bool acceptedElseBanner(const ServerAnswer& answer, Argb color = banner_colors::red);

// Posts `body` to `path` with the user client (baseApi()) and reads the answer, its refusal shown as
// acceptedElseBanner() does.
QCoro::Task<ServerAnswer> checkedPost(QString path, QJsonValue body, Argb color = banner_colors::red);
