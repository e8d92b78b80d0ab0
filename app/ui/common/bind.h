#pragma once
// A click that starts a model's action while the model lives:
//
//     ui::bind(cartButton, model, &OrderScreenModel::toggleCart);
//     ui::bind(send, model, [](OrderScreenModel* m) { fireAndForget(m->print(), "print"); });
//
// The model is the connection's context: once it is gone the click does nothing, with no guard to copy
// into each lambda.

#include <QAbstractButton>
#include <QMetaObject>
#include <QObject>

#include <functional>

namespace ui {

template <typename Model, typename Action>
QMetaObject::Connection bind(QAbstractButton* button, Model* model, Action action)
{
    return QObject::connect(button, &QAbstractButton::clicked, model, [model, action] { std::invoke(action, model); });
}

} // namespace ui
