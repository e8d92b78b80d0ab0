#include "ui/order/dialog_quantity_entry.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/numeric_keyboard.h"

#include <QLabel>
#include <QPushButton>

QString quantityEntryKey(const QString& value, const QString& key)
{
    if (key == u"C")
        return QStringLiteral("0");
    if (key == u"back") {
        const QString shorter = value.left(value.size() - 1);
        return shorter.isEmpty() ? QStringLiteral("0") : shorter;
    }
    if (key.size() != 1 || !key.at(0).isDigit())
        return value;
    if (value == u"0")
        return key;
    if (value.size() >= DialogQuantityEntry::kMaxDigits)
        return value;
    return value + key;
}

namespace {
QWidget* makeContent()
{
    auto* content = new QWidget;
    auto* display =
        ui::label(QString(), ui::TextRole::Title,
                  {.objectName = QStringLiteral("quantityValue"), .alignment = Qt::AlignCenter, .pixelSize = 24});
    auto* keyboard = new NumericKeyboard(NumericKeyboardOptions{});
    keyboard->setObjectName(QStringLiteral("quantityKeyboard"));
    content->setLayout(ui::vbox({display, {keyboard, 1}}, {.spacing = 12}));
    return content;
}
} // namespace

DialogQuantityEntry::DialogQuantityEntry(const QString& title, const QString& initialValue, QWidget* parent)
    : SuperDialog(
        [&] {
            QWidget* content = makeContent();
            return SuperDialogOptions{
                .size = DialogSize{.width = {.share = 0.3, .atLeast = 300}, .height = {.share = 0.5, .atLeast = 320}},
                .title = SuperDialog::titleLabel(title),
                .content = content,
                .closeLabel = i18n(QStringLiteral("general.cancel"))};
        }(),
        parent),
      m_value(initialValue)
{
    setObjectName(QStringLiteral("dialogQuantityEntry"));
    // The parts were made for the base's frame, before this object's members existed.
    auto* keyboard = findChild<NumericKeyboard*>(QStringLiteral("quantityKeyboard"));
    m_display = findChild<QLabel*>(QStringLiteral("quantityValue"));
    m_display->setText(m_value);
    connect(keyboard, &NumericKeyboard::keyPressed, this, [this](const QString& key) { press(key); });
    connect(keyboard, &NumericKeyboard::cleared, this, [this] { press(QStringLiteral("C")); });
    connect(keyboard, &NumericKeyboard::erased, this, [this] { press(QStringLiteral("back")); });
}

void DialogQuantityEntry::press(const QString& key)
{
    m_value = quantityEntryKey(m_value, key);
    m_display->setText(m_value);
}

QCoro::Task<std::optional<QString>> DialogQuantityEntry::ask(QString title, QString initialValue)
{
    auto* dialog = new DialogQuantityEntry(title, initialValue, hostWindow());
    const auto read = [dialog] { return dialog->value(); };
    co_return co_await ui::ask(dialog, read);
}
