#pragma once
// The small keypad dialog in which a whole number is typed: a cart line's duplicates or quantity, an
// order line's quantity, the count of one cash denomination. It hands the digits back as text; the
// caller reads them.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QLabel;

// The value after one key: a digit replaces a lone "0" and is appended otherwise (at most six
// digits, so that the value always fits an integer), "C" gives "0", "back" takes the last digit off.
QString quantityEntryKey(const QString& value, const QString& key);

class DialogQuantityEntry : public SuperDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 6;

    DialogQuantityEntry(const QString& title, const QString& initialValue, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    void press(const QString& key);

    // Opens the dialog; the value validated, or nothing when it was closed otherwise.
    static QCoro::Task<std::optional<QString>> ask(QString title, QString initialValue);

private:
    QString m_value;
    QLabel* m_display = nullptr;
};
