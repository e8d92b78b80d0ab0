#include "ui/shell/login/login_page_state.h"

#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/settings.h"

QString parsePassword(const QString& code) { return QString(code.size(), u'*'); }

LoginPageState::LoginPageState(QObject* parent) : QObject(parent)
{
    const QJsonArray accounts = settings::accounts();
    const QJsonArray members = devicesBox().get(QStringLiteral("device_members")).toArray();
    m_version = settings::version();

    for (const QJsonValue& account : accounts) {
        if (!account.isObject())
            continue;
        if (!members.isEmpty() && !members.contains(account.toObject().value(QStringLiteral("_id"))))
            continue;
        m_visible.append(account);
    }

    // The user still stored is preselected, but only through a tile: a code must never go out under
    // an account the user cannot see on the screen.
    const QJsonValue storedId = getIn(accountBox().get(QStringLiteral("user")), u"_id", QJsonValue());
    for (const QJsonValue& account : std::as_const(m_visible)) {
        if (!storedId.isNull() && account.toObject().value(QStringLiteral("_id")) == storedId) {
            m_selected = account.toObject();
            break;
        }
    }
    if (m_selected.isEmpty() && !m_visible.isEmpty())
        m_selected = m_visible.first().toObject();
}

QString LoginPageState::selectedId() const { return jsonToText(m_selected.value(QStringLiteral("_id"))); }

void LoginPageState::select(const QJsonObject& account)
{
    if (m_checking)
        return;
    m_selected = account;
    m_code.clear();
    Q_EMIT changed();
}

void LoginPageState::pressKey(const QString& key)
{
    // Keys typed while a code is checked would send it again, or change it under the answer.
    if (m_checking || m_selected.isEmpty())
        return;
    if (m_code.size() < kCodeLength) {
        m_code.append(key);
        Q_EMIT changed();
    }
    if (m_code.size() >= kCodeLength)
        submit();
}

void LoginPageState::clear()
{
    if (m_checking)
        return;
    m_code.clear();
    Q_EMIT changed();
}

void LoginPageState::removeLastKey()
{
    if (m_checking || m_code.isEmpty())
        return;
    m_code.chop(1);
    Q_EMIT changed();
}

void LoginPageState::submit()
{
    m_checking = true;
    Q_EMIT changed();
    const QString username = jsonToText(getIn(m_selected, u"username"));
    // A successful login has replaced the screen by now: only a screen still shown hears the outcome.
    runFor(
        this, loginWithCode(username, m_code), [this](LoginOutcome outcome) { finishCheck(outcome); }, "PIN login",
        // The keys must not stay locked.
        [this] { finishCheck(LoginOutcome::Failed); });
}

void LoginPageState::finishCheck(LoginOutcome outcome)
{
    m_checking = false;
    // A refused code is typed again from the start.
    if (outcome == LoginOutcome::Refused)
        m_code.clear();
    Q_EMIT changed();
}
