#include "ui/booking_work/booking_pictures.h"

#include "core/channels/display_manager.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/booking_work/booking_session_form.h"
#include "ui/common/app_icons.h"
#include "ui/common/badge.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/pdf_print.h"
#include "ui/common/theme.h"

#include <QBuffer>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton* iconButton(const QString& name, char32_t glyph, Argb color)
{
    auto* button = new QPushButton(app_icons::glyph(glyph));
    button->setObjectName(name);
    button->setFont(theme::iconFont(18));
    button->setFixedSize(48, 40);
    button->setCursor(Qt::PointingHandCursor);
    ui::setButtonColors(button, color, 0xFFFFFFFF, {.padding = 0});
    return button;
}

} // namespace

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
        ui::setButtonColors(row, chosen ? tw_colors::grey700 : tw_colors::grey900, 0xFFFFFFFF, {.pixelSize = 16});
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
      m_page(firstPage)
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

    m_panelSlot = ui::vbox({});
    auto* right = new QWidget;
    right->setObjectName(u"workRightColumn"_s);
    right->setLayout(ui::vbox({ui::hbox({ui::Item(secondHeader(), 1), ui::Item(thirdHeader(), 1)}, {.spacing = 16}),
                               ui::space(16), ui::Item(m_panelSlot, 1), backCloseRow()},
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
    ui::setButtonColors(m_sessionTab, m_page == Page::Session ? app_colors::primary : tw_colors::grey800, 0xFFFFFFFF);
    ui::setButtonColors(m_picturesTab, m_page == Page::Pictures ? app_colors::primary : tw_colors::grey800, 0xFFFFFFFF);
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
    if (m_cast) {
        // The customer display goes back to its own screen before another picture is shown.
        m_cast = false;
        fireAndForget(DisplayManagerHelper::instance().initSecondScreen(), "stop picture cast");
    }
    showPage();
    downloadPicture();
}

void DialogBookingAttachmentData::downloadPicture()
{
    const quint64 generation = ++m_download;
    m_bytes.clear();
    const std::optional<QJsonObject> chosen = attachmentData(data().attachments, m_selected);
    const QString url = chosen ? getInString(*chosen, u"url") : QString();
    if (url.isEmpty()) {
        m_picture = Picture::None;
        showPanel();
        return;
    }
    m_picture = Picture::Loading;
    showPanel();
    runFor(
        this, ::downloadPicture(url),
        [this, generation](const std::optional<QByteArray>& bytes) {
            if (generation != m_download)
                return;
            m_picture = bytes ? Picture::Shown : Picture::Failed;
            m_bytes = bytes.value_or(QByteArray());
            showPanel();
        },
        "picture download",
        [this, generation] {
            if (generation != m_download)
                return;
            m_picture = Picture::Failed;
            showPanel();
        });
}

void DialogBookingAttachmentData::showPanel()
{
    if (!m_panelSlot)
        return;
    auto* panel = new QWidget;
    panel->setObjectName(u"picturePanel"_s);
    auto* column = ui::vbox({}, {.spacing = 8});
    panel->setLayout(column);
    if (m_picture == Picture::Loading) {
        auto* loader = new Loader(38);
        loader->setObjectName(u"pictureLoader"_s);
        ui::addItems(column, {ui::stretch(), ui::Item(loader, 0, Qt::AlignHCenter), ui::stretch()});
        ui::replaceIn(m_panelSlot, panel, 1);
        return;
    }
    auto* buttons = ui::hbox({ui::stretch()}, {.spacing = 8});
    auto* thanks =
        new QPushButton(app_icons::glyph(icons::envelope) + u"  "_s + i18n(u"booking.send_thanks_email"_s).toUpper());
    thanks->setObjectName(u"thanksButton"_s);
    thanks->setMinimumHeight(40);
    ui::setButtonColors(thanks, app_colors::primary, 0xFFFFFFFF, {.pixelSize = 14, .fontWeight = 600});
    connect(thanks, &QPushButton::clicked, this, &DialogBookingAttachmentData::sendThanks);
    buttons->addWidget(thanks);
    if (m_picture == Picture::Shown) {
        QPushButton* print = iconButton(u"printPictureButton"_s, icons::print, tw_colors::grey700);
        const QByteArray bytes = m_bytes;
        connect(print, &QPushButton::clicked, this,
                [bytes] { fireAndForget(ui::printPdf(bytes, i18n(u"booking.print_picture"_s)), "picture print"); });
        QPushButton* cast =
            iconButton(u"castPictureButton"_s, icons::tv, m_cast ? app_colors::primary : tw_colors::grey700);
        cast->setProperty("casting", m_cast);
        connect(cast, &QPushButton::clicked, this, &DialogBookingAttachmentData::toggleCast);
        buttons->addWidget(print);
        buttons->addWidget(cast);
    }
    column->addLayout(buttons);
    if (m_picture == Picture::None) {
        column->addWidget(ui::label(i18n(u"booking.no_picture"_s), ui::TextRole::Muted,
                                    {.objectName = u"noPicture"_s, .alignment = Qt::AlignCenter, .pixelSize = 18}),
                          1);
    } else if (m_picture == Picture::Failed) {
        auto* retry = new QPushButton(i18n(u"general.retry"_s));
        retry->setObjectName(u"pictureRetryButton"_s);
        ui::setRole(retry, "accent");
        connect(retry, &QPushButton::clicked, this, &DialogBookingAttachmentData::downloadPicture);
        column->addStretch();
        column->addWidget(ui::label(i18n(u"booking.picture_failed"_s), ui::TextRole::Body,
                                    {.objectName = u"pictureFailed"_s, .alignment = Qt::AlignCenter}));
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch();
    } else {
        // The panel owns the document before the view: the document closes (and tells the view) while
        // the view still stands; the document owns its buffer.
        m_document = new QPdfDocument(panel);
        m_buffer = new QBuffer(m_document);
        m_buffer->setData(m_bytes);
        m_buffer->open(QIODevice::ReadOnly);
        m_document->load(m_buffer);
        auto* view = new QPdfView;
        view->setObjectName(u"pictureView"_s);
        view->setDocument(m_document);
        view->setZoomMode(QPdfView::ZoomMode::FitInView);
        column->addWidget(view, 1);
    }
    ui::replaceIn(m_panelSlot, panel, 1);
}

void DialogBookingAttachmentData::toggleCast()
{
    if (m_cast) {
        m_cast = false;
        showPanel();
        fireAndForget(DisplayManagerHelper::instance().initSecondScreen(), "stop picture cast");
        return;
    }
    m_cast = true;
    showPanel();
    runFor(
        this, DisplayManagerHelper::showPdf(m_bytes), [] {}, "picture cast",
        [this] {
            // No customer display (or it refused): the button must not stay lit.
            m_cast = false;
            showPanel();
            alertBanner(i18n(u"booking.cast_failed"_s), banner_colors::redAccent);
        });
}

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
