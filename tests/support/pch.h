#pragma once
// Precompiled header of the tests: the Qt, QCoro and test headers almost every test file includes. The app's
// layers have their own (POS_PCH_HEADERS in app/CMakeLists.txt).
#include <QByteArray>
#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
