#pragma once
// Typing on the app's keypads in a test: each space-separated label is the key "key_<label>" under
// `host`, clicked in turn ("C 3 0 0 0", "00"); a key that is missing fails the test.

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

inline void press(QWidget* host, const QString& keys)
{
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
        auto* button = host->findChild<QPushButton*>("key_" + key);
        ASSERT_TRUE(button) << key.toStdString();
        button->click();
    }
}
