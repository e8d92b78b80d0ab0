#pragma once
// A request the server answers only once a person has finished with a device (the hand-over of a
// payment to one of the server's card terminals: the answer comes when the customer has finished at
// it). It may take longer than the client's deadline (`requestTimeout()`), which stays for every other
// request.

#include "core/net/http_client.h"

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <chrono>

// As sendRequest, with `timeout` bounding the whole request in place of `requestTimeout()`.
QCoro::Task<HttpResult> sendRequestWithin(HttpRequest request, std::chrono::milliseconds timeout);

// As the user client's postForResult (its token, its base address, a failure reported once), bounded
// by `timeout`.
QCoro::Task<HttpResult> postForResultWithin(QString path, QJsonValue body, HeaderList extraHeaders,
                                            std::chrono::milliseconds timeout);
