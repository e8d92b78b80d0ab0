#pragma once
// The QR code of a text (the order's code, the kiosk's link to the order), on every device model:
// shown in a white box, printed on the receipt printer, and, when the opener allows it, cast to the
// customer display and back. Closing it while it is cast puts the display back.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

class QLabel;
class QPushButton;

class DialogQrcode final : public SuperDialog
{
    Q_OBJECT
public:
    DialogQrcode(QString text, int size, bool castable, QWidget* parent = nullptr);
    ~DialogQrcode() override;

    const QString& text() const { return m_text; }
    // The code as drawn in the box.
    QImage code() const { return m_code; }
    bool casting() const { return m_casting; }
    // Null when casting is not allowed.
    QPushButton* castButton() const { return m_cast; }

    static QCoro::Task<void> present(QString text, int size, bool castable);

    // The picture the customer display gets: a 1024-pixel square PNG of the code.
    static QByteArray displayPng(const QString& text);
    // The picture in the box: `size` pixels, level L, black on transparent, a padding of 10.
    static QImage boxImage(const QString& text, int size);

private:
    struct Parts
    {
        QWidget* title;
        QWidget* content;
        QLabel* code;
        QPushButton* cast;
    };
    static Parts makeParts(const QImage& code, bool castable);
    DialogQrcode(Parts parts, QString text, QImage code, QWidget* parent);
    void toggleCast();
    void refreshCast();

    QString m_text;
    QImage m_code;
    QLabel* m_codeLabel;
    QPushButton* m_cast;
    bool m_casting = false;
};
