#include "ui/slots/slot_views.h"

#include "ui/common/label.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Titled placeholders until the slot views are built: each says what it will show.
namespace {
void placeholder(QWidget* self, const QString& name, const QString& text)
{
    self->setObjectName(name);
    auto* layout = new QVBoxLayout(self);
    layout->addWidget(ui::label(text, ui::TextRole::Muted, {.objectName = u"standinText"_s}));
}
} // namespace

OrderRoomSlotDate::OrderRoomSlotDate(QJsonObject line, bool startIsUtc, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(line);
    Q_UNUSED(startIsUtc);
    Q_UNUSED(onTap);
    placeholder(this, u"orderRoomSlotDate"_s, u"Slot card"_s);
}

OrderRoomSlots::OrderRoomSlots(QJsonObject room, QJsonObject booking, std::function<void(QJsonObject)> onSelect,
                               QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(room);
    Q_UNUSED(booking);
    Q_UNUSED(onSelect);
    placeholder(this, u"orderRoomSlots"_s, u"Day slot picker"_s);
}

OrderRoomSlotCustomerCategories::OrderRoomSlotCustomerCategories(QJsonObject room, QJsonObject line, int crossAxisCount,
                                                                 std::function<void(QJsonObject)> onChange,
                                                                 QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(room);
    Q_UNUSED(line);
    Q_UNUSED(crossAxisCount);
    Q_UNUSED(onChange);
    placeholder(this, u"orderRoomSlotCustomerCategories"_s, u"Players per category"_s);
}

OrderRoomAttributes::OrderRoomAttributes(QJsonObject line, QJsonObject room,
                                         std::function<void(QJsonObject, bool)> onValueTap,
                                         std::function<void(QString, QString)> onText, int crossAxisCount,
                                         QMargins padding, QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(line);
    Q_UNUSED(room);
    Q_UNUSED(onValueTap);
    Q_UNUSED(onText);
    Q_UNUSED(crossAxisCount);
    setContentsMargins(padding);
    placeholder(this, u"orderRoomAttributes"_s, u"Room attributes"_s);
}
