#pragma once
// TEMPORARY copy of the shared hand-over signature, replaced by the real one when main is merged.
#include "core/events.h"

#include <QCoroTask>
#include <QString>

struct CartHandOverResult
{
    enum class Status { Done, Failed, AlreadyRunning };
    Status status = Status::Done;
    QString error;
    bool ok() const { return status == Status::Done; }
};

QCoro::Task<CartHandOverResult> handOverCart(CartSave save);
