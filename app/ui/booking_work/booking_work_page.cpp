#include "ui/booking_work/booking_work_page.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "ui/booking_detail/booking_detail_blocks.h"
#include "ui/booking_detail/header_blocks.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BookingWorkPage::BookingWorkPage(QJsonObject slotData, QJsonObject booking, std::function<void()> onBack,
                                 std::function<void()> onClose, bool withAttachments, QWidget* parent)
    : QWidget(parent), m_booking(std::move(booking)), m_slotData(std::move(slotData)), m_onBack(std::move(onBack)),
      m_onClose(std::move(onClose)), m_withAttachments(withAttachments), m_body(ui::vbox({}))
{
    setLayout(m_body);
}

void BookingWorkPage::load()
{
    auto* loader = new Loader(38);
    loader->setObjectName(u"workLoader"_s);
    ui::clearLayout(m_body);
    ui::addItems(m_body, {ui::stretch(), ui::Item(loader, 0, Qt::AlignHCenter), ui::stretch()});
    runFor(
        this, loadBookingWork(m_booking, m_withAttachments),
        [this](const std::optional<BookingWorkData>& data) {
            if (!data) {
                showFailure();
                return;
            }
            m_data = *data;
            ui::clearLayout(m_body);
            showLoaded();
        },
        "booking work load", [this] { showFailure(); });
}

void BookingWorkPage::showFailure()
{
    QWidget* failure = booking_blocks::loadFailure([this] { load(); });
    ui::clearLayout(m_body);
    ui::addItems(m_body, {ui::Item(failure, 1), backCloseRow()});
}

QWidget* BookingWorkPage::firstHeader() const
{
    return new BookedDialogFirstHeaderBlock(m_data.room, m_slotData, 24, 12);
}

QWidget* BookingWorkPage::secondHeader() const { return new BookedDialogSecondHeaderBlock(m_booking); }

QWidget* BookingWorkPage::thirdHeader() const
{
    return new BookedDialogThirdHeaderBlock(m_data.order, m_data.leftToPay, 24, 12, m_data.leftToPayFormatted,
                                            m_data.alreadyPaidFormatted);
}

QWidget* subViewBackCloseRow(std::function<void()> onBack, std::function<void()> onClose,
                             const QList<QWidget*>& leading)
{
    auto* back = new QPushButton(i18n(u"planning.back_booking"_s));
    back->setObjectName(u"subViewBackButton"_s);
    ui::setButtonColors(back, tw_colors::grey700, app_colors::white, {.pixelSize = 16});
    auto* close = new QPushButton(i18n(u"general.close"_s));
    close->setObjectName(u"subViewCloseButton"_s);
    ui::setButtonColors(close, tw_colors::grey800, app_colors::white, {.pixelSize = 16});
    QObject::connect(back, &QPushButton::clicked, back, [onBack] {
        if (onBack)
            onBack();
    });
    QObject::connect(close, &QPushButton::clicked, close, [onClose] {
        if (onClose)
            onClose();
    });
    auto* line = ui::hbox({ui::stretch()}, {.margins = {0, 4, 8, 4}, .spacing = 8});
    for (QWidget* widget : leading)
        line->addWidget(widget);
    line->addWidget(back);
    line->addWidget(close);
    auto* row = new QWidget;
    row->setObjectName(u"backCloseRow"_s);
    row->setLayout(line);
    return row;
}

QWidget* BookingWorkPage::backCloseRow() { return subViewBackCloseRow(m_onBack, m_onClose); }
