#include "ui/booking_work/booking_pictures.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/documents/document_cast.h"
#include "ui/booking_work/booking_session_form.h"
#include "ui/common/app_icons.h"
#include "ui/common/badge.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/documents/server_pdf_pane.h"

#include <QPdfView>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BuildAttachmentLines::BuildAttachmentLines(const QString& selected, const QJsonArray& attachments,
                                           std::function<void(const QJsonObject&)> onSelect, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"attachmentLines"_s);
    auto* column = ui::vbox({}, {.spacing = 0});
    for (int i = 0; i < attachments.size(); ++i) {
        const QJsonObject attachment = attachments.at(i).toObject();
        if (i > 0)
            column->addWidget(ui::divider(Qt::Horizontal));
        auto* row = new QPushButton(i18n(u"booking.session_picture_number"_s, {{u"number"_s, QString::number(i + 1)}}));
        row->setObjectName(u"attachmentRow"_s);
        row->setProperty("attachmentId", getInString(attachment, u"_id"));
        const bool chosen = getInString(attachment, u"_id") == selected;
        row->setProperty("chosen", chosen);
        row->setMinimumHeight(48);
        ui::setButtonColors(row, chosen ? tw_colors::grey700 : tw_colors::grey900, app_colors::white,
                            {.pixelSize = 16});
        connect(row, &QPushButton::clicked, this, [onSelect, attachment] {
            if (onSelect)
                onSelect(attachment);
        });
        column->addWidget(row);
    }
    column->addStretch();
    setLayout(column);
}

DialogBookingAttachmentData::DialogBookingAttachmentData(QJsonObject slotData, QJsonObject booking, Page firstPage,
                                                         std::function<void()> onBack, std::function<void()> onClose,
                                                         QWidget* parent)
    : BookingWorkPage(std::move(slotData), std::move(booking), std::move(onBack), std::move(onClose), true, parent),
      m_page(firstPage), m_cast(new DocumentCast(this))
{
    setObjectName(u"attachmentsSubView"_s);
    load();
}

void DialogBookingAttachmentData::showLoaded()
{
    const QJsonArray& attachments = data().attachments;
    if (!attachments.isEmpty() && m_selected.isEmpty())
        m_selected = getInString(attachments.first(), u"_id");

    m_sessionTab = new QPushButton(i18n(u"booking.session"_s));
    m_sessionTab->setObjectName(u"sessionTab"_s);
    m_picturesTab = new QPushButton(i18n(u"booking.pictures_list"_s));
    m_picturesTab->setObjectName(u"picturesTab"_s);
    for (QPushButton* tab : {m_sessionTab, m_picturesTab})
        tab->setMinimumHeight(44);
    connect(m_sessionTab, &QPushButton::clicked, this, [this] { setPage(Page::Session); });
    connect(m_picturesTab, &QPushButton::clicked, this, [this] { setPage(Page::Pictures); });
    auto* badge = new Badge(m_picturesTab);
    badge->setObjectName(u"picturesCount"_s);
    badge->set(QString::number(attachments.size()), app_colors::primary);

    m_pageSlot = ui::vbox({});
    auto* left = new QWidget;
    left->setObjectName(u"workLeftColumn"_s);
    left->setLayout(ui::vbox({firstHeader(), ui::space(16),
                              ui::hbox({ui::Item(m_sessionTab, 1), ui::Item(m_picturesTab, 1)}, {.spacing = 4}),
                              ui::Item(m_pageSlot, 1)},
                             {.spacing = 8}));

    auto* right = new QWidget;
    right->setObjectName(u"workRightColumn"_s);
    right->setLayout(ui::vbox({ui::hbox({ui::Item(secondHeader(), 1), ui::Item(thirdHeader(), 1)}, {.spacing = 16}),
                               ui::space(16), ui::Item(picturePanel(), 1), backCloseRow()},
                              {.spacing = 8}));
    auto* columns = new QWidget;
    columns->setLayout(ui::hbox({ui::Item(left, 1), ui::Item(right, 2)}, {.margins = {12, 12, 12, 0}, .spacing = 24}));
    ui::addItems(body(), {ui::Item(columns, 1)});
    showPage();
    downloadPicture();
}

void DialogBookingAttachmentData::setPage(Page page)
{
    if (page == m_page)
        return;
    m_page = page;
    showPage();
}

void DialogBookingAttachmentData::showPage()
{
    if (!m_pageSlot)
        return;
    m_sessionTab->setProperty("current", m_page == Page::Session);
    m_picturesTab->setProperty("current", m_page == Page::Pictures);
    ui::setButtonColors(m_sessionTab, m_page == Page::Session ? app_colors::primary : tw_colors::grey800,
                        app_colors::white);
    ui::setButtonColors(m_picturesTab, m_page == Page::Pictures ? app_colors::primary : tw_colors::grey800,
                        app_colors::white);
    QWidget* page = nullptr;
    if (m_page == Page::Session)
        page = new BuildSessionForm(m_booking, [this](const QJsonObject& saved) { m_booking = saved; });
    else
        page = new BuildAttachmentLines(m_selected, data().attachments,
                                        [this](const QJsonObject& attachment) { choose(attachment); });
    ui::replaceIn(m_pageSlot, page, 1);
}

void DialogBookingAttachmentData::choose(const QJsonObject& attachment)
{
    const QString id = getInString(attachment, u"_id");
    if (id == m_selected)
        return;
    m_selected = id;
    // The customer display goes back to its own screen before another picture is shown.
    fireAndForget(m_cast->stopIfActive(), "stop picture cast");
    showPage();
    downloadPicture();
}

QWidget* DialogBookingAttachmentData::picturePanel()
{
    m_pane = new ServerPdfPane;
    m_pane->setObjectName(u"picturePanel"_s);
    m_pane->setEmptyText(u"noPicture"_s, i18n(u"booking.no_picture"_s));
    m_pane->view()->setPageMode(QPdfView::PageMode::SinglePage);
    m_pane->view()->setZoomMode(QPdfView::ZoomMode::FitInView);
    auto* thanks =
        new QPushButton(app_icons::glyph(icons::envelope) + u"  "_s + i18n(u"booking.send_thanks_email"_s).toUpper());
    thanks->setObjectName(u"thanksButton"_s);
    thanks->setMinimumHeight(48);
    ui::setButtonColors(thanks, app_colors::primary, app_colors::white, {.pixelSize = 14, .fontWeight = 600});
    connect(thanks, &QPushButton::clicked, this, &DialogBookingAttachmentData::sendThanks);
    m_pane->addButton(thanks, ServerPdfPane::ButtonShows::Always);
    m_pane->addPrintButton(u"printPictureButton"_s, i18n(u"booking.print_picture"_s));
    m_pane->addCastButton(u"castPictureButton"_s, m_cast);
    return m_pane;
}

void DialogBookingAttachmentData::downloadPicture()
{
    const std::optional<QJsonObject> chosen = attachmentData(data().attachments, m_selected);
    const QString url = chosen ? getInString(*chosen, u"url") : QString();
    if (url.isEmpty())
        m_pane->setFetch(nullptr);
    else
        m_pane->setFetch([url] { return ::downloadPicture(url); });
}

DialogBookingAttachmentData::Picture DialogBookingAttachmentData::picture() const
{
    if (!m_pane)
        return Picture::Loading;
    switch (m_pane->state()) {
    case ServerPdfPane::State::Empty:
        return Picture::None;
    case ServerPdfPane::State::Loading:
        return Picture::Loading;
    case ServerPdfPane::State::Failed:
        return Picture::Failed;
    case ServerPdfPane::State::Shown:
        break;
    }
    return Picture::Shown;
}

const QByteArray& DialogBookingAttachmentData::pictureBytes() const
{
    static const QByteArray none;
    return m_pane ? m_pane->bytes() : none;
}

bool DialogBookingAttachmentData::castInProgress() const { return m_cast->active(); }

void DialogBookingAttachmentData::sendThanks()
{
    runFor(
        this, triggerThanks(getInString(m_booking, u"_id")),
        [](const std::optional<QJsonValue>& json) {
            const ServerAnswer answer(json);
            if (answer.accepted())
                alertBanner(i18n(u"general.send_done"_s), banner_colors::green);
            else if (answer.arrived())
                alertBanner(answer.banner(), banner_colors::redAccent);
        },
        "thanks e-mail");
}
