#pragma once
// What the PIN login screen holds, shared by its phone and large layouts: the accounts that may log in
// on this device, the selected one and the typed code. Read once when the screen is made.

#include "domain/account.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

// As many "*" as the code has characters.
QString parsePassword(const QString& code);

class LoginPageState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCodeLength = 6;

    explicit LoginPageState(QObject* parent = nullptr);

    // The accounts with a tile: those of the device's members, or every account when the device
    // lists none.
    const QJsonArray& visibleAccounts() const { return m_visible; }
    const QJsonObject& selected() const { return m_selected; }
    QString selectedId() const;
    const QString& code() const { return m_code; }
    const QString& version() const { return m_version; }
    // A code is being checked by the server: keys wait for its answer.
    bool checking() const { return m_checking; }

    void select(const QJsonObject& account);
    // A digit key: appended while the code is short; the sixth digit sends the code.
    void pressKey(const QString& key);
    // The "C" key.
    void clear();
    // Backspace on a physical keyboard: takes back the last digit.
    void removeLastKey();

Q_SIGNALS:
    void changed();

private:
    void submit();
    void finishCheck(LoginOutcome outcome);

    QJsonArray m_visible;
    QJsonObject m_selected;
    QString m_version;
    QString m_code;
    bool m_checking = false;
};
