#include "ui/sending/notify_dialog.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/sending/sending.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// The round bullet before each row: radius 5, in the primary colour.
class Bullet final : public QWidget
{
public:
    Bullet() { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(app_colors::primary));
        painter.drawEllipse(rect());
    }
};

QLayout* bulletRow(const QString& text)
{
    return ui::hbox({{new Bullet, 0, Qt::AlignVCenter}, ui::space(15), ui::label(text, ui::TextRole::Body)});
}

SuperDialogOptions notifyOptions()
{
    auto* content = new QWidget;
    content->setObjectName(u"notifyContent"_s);
    auto* question = ui::label(i18n(u"order.confirm_notify"_s), ui::TextRole::Body,
                               {.objectName = u"notifyQuestion"_s, .pixelSize = 18});
    content->setLayout(ui::vbox({ui::stretch(), question, ui::space(35), bulletRow(i18n(u"order.notify_booking"_s)),
                                 bulletRow(i18n(u"order.notify_gift_voucher"_s)), bulletRow(u"..."_s), ui::stretch()},
                                {.spacing = 8}));
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 340}, .height = {.share = 0.3, .atLeast = 220}};
    options.title = SuperDialog::titleLabel(i18n(u"order.notify"_s));
    options.content = content;
    options.validateAction = [] {};
    return options;
}

} // namespace

DialogNotify::DialogNotify(QWidget* parent)
    : SuperDialog(notifyOptions(), parent), m_orderId(getInString(orderBox().get(u"order"_s), u"_id"))
{
    setObjectName(u"dialogNotify"_s);
    connect(this, &SuperDialog::validateClicked, this, [this] {
        fireAndForget(notifyCustomer(m_orderId), "customer notification");
        accept();
    });
}

QCoro::Task<void> DialogNotify::present() { co_await showDialog(new DialogNotify(hostWindow())); }
