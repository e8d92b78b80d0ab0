#pragma once
// The one pane that shows a document the server renders as PDF (invoices, tickets, gift vouchers,
// booking documents and pictures): bytes from GET <kind>/<id>/pdf or from the owner's fetch, loads
// tagged so that only the newest shows, the loader from a change of document until its bytes arrive,
// then the owner's buttons over the viewer. A failed or unreadable document shows its error with a
// retry button, never an endless loader. It loads on explicit triggers only (setDocument, setFetch,
// reload), never on repaint; an empty id or fetch requests nothing.

#include "core/load_tag.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class DocumentCast;
class QBuffer;
class QHBoxLayout;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QStackedLayout;

class ServerPdfPane : public QWidget
{
    Q_OBJECT
public:
    enum class State { Empty, Loading, Shown, Failed };

    // Where a document's bytes come from when the server gives an address rather than a kind and id;
    // nothing when the download failed.
    using Fetch = std::function<QCoro::Task<std::optional<QByteArray>>()>;
    // Whether an owner's button shows only over a document, or in every state (an action that does not
    // need the bytes).
    enum class ButtonShows { WithDocument, Always };

    explicit ServerPdfPane(QWidget* parent = nullptr);
    ~ServerPdfPane() override;

    // Shows the loader and loads the document of that kind ("invoices", "tickets", …) and id; an empty
    // id shows nothing and requests nothing.
    void setDocument(const QString& kind, const QString& id);
    // Shows the loader and loads the document `fetch` gives; an empty function shows nothing.
    void setFetch(Fetch fetch);
    // What the pane says when there is no document (nothing by default).
    void setEmptyText(const QString& objectName, const QString& text);
    // Loads the same document again (after a change to it).
    void reload();
    // Shows bytes the owner already holds (a document made on the device, a test's), as a load that
    // just arrived: any load under way is dropped.
    void showBytes(const QByteArray& bytes);
    // One of the owner's buttons, in the row over the viewer (aligned right; the buttons that always show
    // first, then the document's, each in the order added).
    void addButton(QWidget* button, ButtonShows shows = ButtonShows::WithDocument);
    // A print button: the bytes on screen go to the one PDF print step, titled `title`.
    QPushButton* addPrintButton(const QString& objectName, const QString& title);
    // A cast button over `cast`: primary while it runs; a tap starts or stops it.
    QPushButton* addCastButton(const QString& objectName, DocumentCast* cast);
    // A square icon button in the look of the pane's own (for the owner's e-mail, bin, …).
    static QPushButton* makeIconButton(const QString& objectName, char32_t glyph);

    State state() const { return m_state; }
    const QByteArray& bytes() const { return m_bytes; }
    const QString& kind() const { return m_kind; }
    const QString& id() const { return m_id; }
    QPdfDocument* document() const { return m_document; }
    QPdfView* view() const { return m_view; }

signals:
    // A load ended: shown (true) or failed (false). Older loads that end later say nothing.
    void loaded(bool ok);

private:
    void load();
    void arrived(quint64 generation, std::optional<QByteArray> bytes);
    void fail(const QString& message);
    void setState(State state);
    void showButtons();

    QString m_kind;
    QString m_id;
    Fetch m_fetch;
    QByteArray m_bytes;
    LoadTag m_generation;
    State m_state = State::Empty;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loader = nullptr;
    QWidget* m_error = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_buttonRow = nullptr;
    QHBoxLayout* m_alwaysButtons = nullptr;
    QWidget* m_documentButtonBox = nullptr;
    QHBoxLayout* m_documentButtons = nullptr;
    QPdfDocument* m_document = nullptr;
    QBuffer* m_buffer = nullptr;
    QPdfView* m_view = nullptr;
};
