#pragma once
// A small stand-in for the shared server-PDF pane, with its interface: the owner's buttons over a
// view that names the document and says whether its bytes arrived. `voucherPdfPane` is the one place
// the voucher dialog makes its pane.

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

class VoucherPdfPaneStandIn : public QWidget
{
    Q_OBJECT
public:
    explicit VoucherPdfPaneStandIn(QWidget* parent = nullptr);

    // Fetches GET /<kind>/<id>/pdf; an empty id requests nothing. Only the newest answer is shown.
    void setDocument(const QString& kind, const QString& id);
    void reload();
    // The owner's buttons, in a row over the view.
    void addButton(QWidget* button);

    QString documentId() const { return m_id; }
    qsizetype byteCount() const { return m_bytes.size(); }

Q_SIGNALS:
    void loaded(bool ok);

private:
    void showState();

    QHBoxLayout* m_buttons;
    QLabel* m_text;
    QString m_kind;
    QString m_id;
    QByteArray m_bytes;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_failed = false;
};

using VoucherPdfPane = VoucherPdfPaneStandIn;
VoucherPdfPane* voucherPdfPane(QWidget* parent = nullptr);
