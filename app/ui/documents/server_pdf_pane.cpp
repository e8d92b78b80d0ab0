#include "ui/documents/server_pdf_pane.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/documents/document_cast.h"
#include "domain/documents/server_pdf.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/pdf_print.h"
#include "ui/common/theme.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QStackedLayout>

using namespace Qt::StringLiterals;

ServerPdfPane::ServerPdfPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"serverPdfPane"_s);
    m_stack = new QStackedLayout;
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_empty = new QWidget;
    m_empty->setObjectName(u"pdfPaneEmpty"_s);
    m_emptyText = ui::label(QString(), ui::TextRole::Muted, {.alignment = Qt::AlignCenter, .pixelSize = 18});
    m_empty->setLayout(ui::vbox({ui::stretch(), m_emptyText, ui::stretch()}));

    m_loader = new QWidget;
    m_loader->setObjectName(u"pdfPaneLoader"_s);
    m_loader->setLayout(ui::vbox({ui::stretch(), new Loader(38), ui::stretch()}));

    m_error = new QWidget;
    m_error->setObjectName(u"pdfPaneError"_s);
    m_errorText =
        ui::label(QString(), ui::TextRole::Error, {.objectName = u"pdfPaneErrorText"_s, .alignment = Qt::AlignCenter});
    auto* retry = new QPushButton(i18n(u"documents.retry"_s));
    retry->setObjectName(u"pdfPaneRetry"_s);
    connect(retry, &QPushButton::clicked, this, &ServerPdfPane::reload);
    m_error->setLayout(
        ui::vbox({ui::stretch(), m_errorText, ui::Item(retry, 0, Qt::AlignHCenter), ui::stretch()}, {.spacing = 12}));

    m_content = new QWidget;
    m_content->setObjectName(u"pdfPaneContent"_s);
    m_document = new QPdfDocument(this);
    m_view = new QPdfView;
    m_view->setObjectName(u"pdfPaneView"_s);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Dark, QColor::fromRgba(tw_colors::grey800));
    palette.setColor(QPalette::Window, QColor::fromRgba(tw_colors::grey800));
    m_view->setPalette(palette);
    m_content->setLayout(ui::vbox({ui::Item(m_view, 1)}));

    // The owner's buttons: those that always show, then the document's, shown with it.
    m_alwaysButtons = ui::hbox({}, {.spacing = 8});
    m_documentButtons = ui::hbox({}, {.spacing = 8});
    m_documentButtonBox = new QWidget;
    m_documentButtonBox->setLayout(m_documentButtons);
    m_buttonRow = new QWidget;
    m_buttonRow->setLayout(ui::hbox({ui::stretch(), m_alwaysButtons, m_documentButtonBox}, {.spacing = 8}));
    setLayout(ui::vbox({m_buttonRow, ui::Item(m_stack, 1)}, {.spacing = 8}));

    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_loader);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_content);
    m_stack->setCurrentWidget(m_empty);
    showButtons();

    connect(m_document, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status status) {
        if (m_state != State::Loading || m_bytes.isEmpty())
            return;
        if (status == QPdfDocument::Status::Ready)
            setState(State::Shown);
        else if (status == QPdfDocument::Status::Error)
            fail(i18n(u"documents.unreadable"_s));
    });
}

ServerPdfPane::~ServerPdfPane()
{
    // The document reads the buffer: closed before either goes.
    m_document->close();
}

void ServerPdfPane::setDocument(const QString& kind, const QString& id)
{
    m_kind = kind;
    m_id = id;
    m_fetch = nullptr;
    load();
}

void ServerPdfPane::setFetch(Fetch fetch)
{
    m_kind.clear();
    m_id.clear();
    m_fetch = std::move(fetch);
    load();
}

void ServerPdfPane::setEmptyText(const QString& objectName, const QString& text)
{
    m_emptyText->setObjectName(objectName);
    m_emptyText->setText(text);
}

void ServerPdfPane::reload() { load(); }

void ServerPdfPane::showBytes(const QByteArray& bytes)
{
    const LoadTag::Tag generation = m_generation.next();
    m_document->close();
    setState(State::Loading);
    arrived(generation, bytes);
}

void ServerPdfPane::addButton(QWidget* button, ButtonShows shows)
{
    (shows == ButtonShows::Always ? m_alwaysButtons : m_documentButtons)->addWidget(button);
    showButtons();
}

void ServerPdfPane::showButtons()
{
    const bool document = m_state == State::Shown && m_documentButtons->count() > 0;
    m_documentButtonBox->setVisible(document);
    m_buttonRow->setVisible(document || m_alwaysButtons->count() > 0);
}

QPushButton* ServerPdfPane::makeIconButton(const QString& objectName, char32_t glyph)
{
    auto* button = new QPushButton(app_icons::glyph(glyph));
    button->setObjectName(objectName);
    button->setFont(theme::iconFont(20));
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    // No padding: the kit's 20px sides would leave the glyph no room in a 48px square.
    ui::setButtonColors(button, tw_colors::grey700, app_colors::white, {.padding = 0});
    return button;
}

QPushButton* ServerPdfPane::addPrintButton(const QString& objectName, const QString& title)
{
    QPushButton* button = makeIconButton(objectName, icons::print);
    connect(button, &QPushButton::clicked, this, [this, title] {
        // Errors of the print step are its own to show; nothing more happens here.
        fireAndForget(ui::printPdf(m_bytes, title), "print a server document");
    });
    addButton(button);
    return button;
}

QPushButton* ServerPdfPane::addCastButton(const QString& objectName, DocumentCast* cast)
{
    QPushButton* button = makeIconButton(objectName, icons::tv);
    const auto paint = [button](bool active) {
        ui::setButtonColors(button, active ? app_colors::primary : tw_colors::grey700, app_colors::white,
                            {.padding = 0});
        button->setProperty("castActive", active);
    };
    paint(cast->active());
    connect(cast, &DocumentCast::changed, button, paint);
    connect(button, &QPushButton::clicked, cast, [this, cast] {
        if (cast->active())
            fireAndForget(cast->stop(), "stop the document on the customer display");
        else
            fireAndForget(cast->start(m_bytes), "document on the customer display");
    });
    addButton(button);
    return button;
}

void ServerPdfPane::load()
{
    const LoadTag::Tag generation = m_generation.next();
    m_document->close();
    m_bytes.clear();
    if (!m_fetch && (m_id.isEmpty() || m_kind.isEmpty())) {
        setState(State::Empty);
        return;
    }
    setState(State::Loading);
    runFor(
        this, m_fetch ? m_fetch() : fetchServerPdf(m_kind, m_id),
        [this, generation](std::optional<QByteArray> bytes) { arrived(generation, std::move(bytes)); },
        "server document",
        [this, generation] {
            if (m_generation.isCurrent(generation))
                fail(i18n(u"documents.load_failed"_s));
        });
}

void ServerPdfPane::arrived(quint64 generation, std::optional<QByteArray> bytes)
{
    // Only the newest load shows.
    if (!m_generation.isCurrent(generation))
        return;
    if (!bytes) {
        fail(i18n(u"documents.load_failed"_s));
        return;
    }
    if (!ui::looksLikePdf(*bytes)) {
        fail(ui::notPdfMessage(*bytes));
        return;
    }
    m_bytes = std::move(*bytes);
    delete m_buffer;
    m_buffer = new QBuffer(this);
    m_buffer->setData(m_bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer);
    if (m_state != State::Loading)
        return;
    if (m_document->status() == QPdfDocument::Status::Ready)
        setState(State::Shown);
    else if (m_document->status() == QPdfDocument::Status::Error)
        fail(i18n(u"documents.unreadable"_s));
}

void ServerPdfPane::fail(const QString& message)
{
    m_bytes.clear();
    m_errorText->setText(message);
    setState(State::Failed);
}

void ServerPdfPane::setState(State state)
{
    const bool ended = m_state == State::Loading && (state == State::Shown || state == State::Failed);
    m_state = state;
    switch (state) {
    case State::Empty:
        m_stack->setCurrentWidget(m_empty);
        break;
    case State::Loading:
        m_stack->setCurrentWidget(m_loader);
        break;
    case State::Failed:
        m_stack->setCurrentWidget(m_error);
        break;
    case State::Shown:
        m_stack->setCurrentWidget(m_content);
        break;
    }
    showButtons();
    if (ended)
        emit loaded(state == State::Shown);
}
