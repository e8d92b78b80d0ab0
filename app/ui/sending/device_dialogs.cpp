#include "ui/sending/device_dialogs.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/sending/sending.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QSize thirtyPercent()
{
    return DialogSize{.width = {.share = 0.3, .atLeast = 320}, .height = {.share = 0.3, .atLeast = 220}}.of(
        SuperDialog::screenSize());
}

QPushButton* bigButton(char32_t glyph, const QString& key, const QString& name)
{
    auto* button = new QPushButton(app_icons::glyph(glyph) + u"\n"_s + i18n(key));
    button->setObjectName(name);
    button->setMinimumHeight(150);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setButtonColors(button, app_colors::primary, app_colors::white, {.pixelSize = 16});
    return button;
}

// A till's row: its box at the start (primary with a white tick when ticked, outlined otherwise), then
// its name; the whole row is the target of a tap.
class TillRowDelegate final : public PaintedRowDelegate
{
public:
    explicit TillRowDelegate(QObject* parent) : PaintedRowDelegate(parent, {200, 52}) {}

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        const QRect row = option.rect;
        const QRect box(row.left() + 8, row.center().y() - 11, 22, 22);
        painter.setRenderHint(QPainter::Antialiasing);
        if (ticked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(app_colors::primary));
            painter.drawRoundedRect(box, 4, 4);
            painter.setPen(Qt::white);
            painter.setFont(theme::iconFont(14));
            painter.drawText(box, Qt::AlignCenter, app_icons::glyph(icons::check));
        } else {
            painter.setPen(QPen(QColor::fromRgba(tw_colors::grey400), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
        }
        painter.setPen(Qt::white);
        QFont font = option.font;
        font.setPixelSize(16);
        painter.setFont(font);
        const QRect text = row.adjusted(box.right() + 16, 0, -8, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    }
};

} // namespace

TillTicksModel::TillTicksModel(const QJsonArray& tills, QObject* parent) : JsonListModel(parent)
{
    setKeyPath(u"reference"_s);
    setRoles({{Qt::DisplayRole, u"name"_s},
              {Qt::CheckStateRole, QString(), {}, QJsonValue(), [this](const QJsonValue& till) {
                   return QVariant(m_ticks.ticked(getInString(till, u"reference")) ? Qt::Checked : Qt::Unchecked);
               }}});
    setRecords(tills);
}

void TillTicksModel::toggle(int row)
{
    if (row < 0 || row >= count())
        return;
    const QString reference = getInString(record(row), u"reference");
    m_ticks.set(reference, !m_ticks.ticked(reference));
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {Qt::CheckStateRole});
}

// ---------------------------------------------------------------------------------------------------

DialogSendToDevice::DialogSendToDevice(const QJsonArray& tills, const QJsonObject& order, QWidget* parent)
    : DialogSendToDevice(new QListView, new TillTicksModel(tills), order, parent)
{}

namespace {
SuperDialogOptions sendToDeviceOptions(QListView* list)
{
    const QSize size = thirtyPercent();
    SuperDialogOptions options;
    options.width = size.width();
    options.height = size.height();
    options.title = SuperDialog::titleLabel(i18n(u"order.send_to_device"_s));
    options.content = list;
    options.validateLabel = i18n(u"general.send"_s);
    options.validateAction = [] {};
    return options;
}
} // namespace

DialogSendToDevice::DialogSendToDevice(QListView* list, TillTicksModel* model, const QJsonObject& order,
                                       QWidget* parent)
    : SuperDialog(sendToDeviceOptions(list), parent), m_list(list), m_model(model),
      m_orderId(getInString(order, u"_id"))
{
    setObjectName(u"dialogSendToDevice"_s);
    m_model->setParent(this);
    m_list->setObjectName(u"sendToDeviceList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new TillRowDelegate(m_list));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::setRole(m_list, "bare");
    ui::touchScroll(m_list);
    // A tap anywhere on a row ticks it: the whole row is the target, not only its box.
    connect(m_list, &QListView::clicked, m_model, [this](const QModelIndex& index) { m_model->toggle(index.row()); });
    connect(this, &SuperDialog::validateClicked, this, &DialogSendToDevice::send);
}

void DialogSendToDevice::send()
{
    const QStringList ticked = m_model->ticks().order();
    accept();
    sendOrderToDevices(m_orderId, ticked);
}

QCoro::Task<void> DialogSendToDevice::present(QJsonArray tills, QJsonObject order)
{
    co_await showDialog(new DialogSendToDevice(tills, order, hostWindow()));
}

// ---------------------------------------------------------------------------------------------------

DialogPrintToDevice::Parts DialogPrintToDevice::makeParts()
{
    Parts parts{};
    parts.send = bigButton(icons::paperPlane, u"general.send"_s, u"prepareSend"_s);
    parts.quit = bigButton(icons::doorOpen, u"order.send_and_quit"_s, u"prepareSendAndQuit"_s);
    parts.content = new QWidget;
    parts.content->setLayout(
        ui::vbox({ui::stretch(), ui::hbox({{parts.send, 1}, {parts.quit, 1}}, {.spacing = 10}), ui::stretch()}));
    return parts;
}

DialogPrintToDevice::DialogPrintToDevice(const QJsonObject& order, QWidget* parent)
    : DialogPrintToDevice(makeParts(), order, parent)
{}

namespace {
SuperDialogOptions printToDeviceOptions(QWidget* content)
{
    const QSize size = thirtyPercent();
    SuperDialogOptions options;
    options.width = std::max(size.width(), 360);
    options.height = size.height();
    options.title = SuperDialog::titleLabel(i18n(u"order.send_in_preparation"_s));
    options.content = content;
    options.showValidate = false;
    return options;
}
} // namespace

DialogPrintToDevice::DialogPrintToDevice(Parts parts, const QJsonObject& order, QWidget* parent)
    : SuperDialog(printToDeviceOptions(parts.content), parent), m_send(parts.send), m_quit(parts.quit),
      m_orderId(getInString(order, u"_id"))
{
    setObjectName(u"dialogPrintToDevice"_s);
    const auto start = [this](PreparationExit exit) {
        // The dialog is gone before the printer and the server answer: the domain reports.
        fireAndForget(sendInPreparation(m_orderId, exit), "preparation");
        accept();
    };
    connect(m_send, &QPushButton::clicked, this, [start] { start(PreparationExit::StayOnOrder); });
    connect(m_quit, &QPushButton::clicked, this, [start] { start(PreparationExit::Quit); });
    setPrimaryButton(m_send);
}

QCoro::Task<void> DialogPrintToDevice::present(QJsonObject order)
{
    co_await showDialog(new DialogPrintToDevice(order, hostWindow()));
}
