#include "ui/shell/login/login_page_base.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "ui/common/label.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/theme.h"
#include "ui/shell/login/account_grid.h"
#include "ui/shell/login/login_page_state.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr int kVersionInset = 10;
} // namespace

LoginPageBase::LoginPageBase(int gridColumns, int codePixelSize, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginPage"));
    m_state = new LoginPageState(this);
    // Tiles are cut at whole rows: the list never ends across a tile.
    m_grid = new AccountGrid(m_state, gridColumns, true, this);

    m_code = ui::label(QString(), ui::TextRole::Title,
                       {.objectName = QStringLiteral("codeDisplay"),
                        .alignment = Qt::AlignCenter,
                        .pixelSize = codePixelSize,
                        .weight = QFont::Light,
                        .wordWrap = false,
                        .parent = this});
    // Keeps its height when empty, so the keypad does not jump at the first digit.
    m_code->setMinimumHeight(QFontMetrics(m_code->font()).height());

    NumericKeyboardOptions keys;
    keys.padding = QMargins(32, 20, 32, 0);
    m_keyboard = new NumericKeyboard(keys, this);

    m_version = ui::label(i18n(QStringLiteral("general.version"), {{QStringLiteral("version"), m_state->version()}}),
                          ui::TextRole::Muted,
                          {.objectName = QStringLiteral("versionLabel"), .wordWrap = false, .parent = this});
    m_version->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The physical keyboard reaches the page whenever no child takes the key.
    setFocusPolicy(Qt::StrongFocus);
    connect(m_keyboard, &NumericKeyboard::keyPressed, m_state, &LoginPageState::pressKey);
    connect(m_keyboard, &NumericKeyboard::cleared, m_state, &LoginPageState::clear);
    connect(m_state, &LoginPageState::changed, this, &LoginPageBase::refresh);
    refresh();
}

void LoginPageBase::refresh() { m_code->setText(parsePassword(m_state->code())); }

void LoginPageBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeVersion();
}

void LoginPageBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void LoginPageBase::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) // the main row and the keypad
        m_state->pressKey(QString(QChar(u'0' + (key - Qt::Key_0))));
    else if (key == Qt::Key_Escape)
        m_state->clear();
    else if (key == Qt::Key_Backspace)
        m_state->removeLastKey();
    else
        QWidget::keyPressEvent(event);
}

void LoginPageBase::placeVersion()
{
    m_version->adjustSize();
    m_version->move(width() - m_version->width() - kVersionInset, height() - m_version->height() - kVersionInset);
    m_version->raise();
}
