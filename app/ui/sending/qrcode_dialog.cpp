#include "ui/sending/qrcode_dialog.h"

#include "core/channels/display_manager.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_print.h"
#include "domain/sending/sending.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/qr_code.h"
#include "ui/common/theme.h"

#include <QBuffer>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int kDisplaySize = 1024;
} // namespace

QImage DialogQrcode::boxImage(const QString& text, int size)
{
    return ui::qrCodeImage(text, size,
                           {.level = ui::QrLevel::L, .quietZone = 0, .padding = 10, .background = Qt::transparent});
}

QByteArray DialogQrcode::displayPng(const QString& text)
{
    // The display may show it over any colour: white around it, the quiet zone a reader expects.
    const QImage image = ui::qrCodeImage(text, kDisplaySize, {.level = ui::QrLevel::L});
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Black and white only: one bit a pixel is what keeps the encoding of a million pixels quick.
    image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(&buffer, "PNG");
    return png;
}

DialogQrcode::Parts DialogQrcode::makeParts(const QImage& code, bool castable)
{
    Parts parts{};
    QLabel* title = ui::label(i18n(u"scan.scan_qrcode"_s), ui::TextRole::Title, {.pixelSize = 20});
    if (castable) {
        parts.cast = new QPushButton(app_icons::glyph(icons::tv));
        parts.cast->setObjectName(u"qrcodeCastButton"_s);
        parts.cast->setFont(theme::iconFont(20));
        parts.cast->setFixedSize(48, 40);
    }
    parts.title = new QWidget;
    parts.title->setLayout(ui::hbox({title, ui::stretch(), parts.cast}));

    parts.code = new QLabel;
    parts.code->setObjectName(u"qrcodeImage"_s);
    parts.code->setAlignment(Qt::AlignCenter);
    parts.code->setPixmap(QPixmap::fromImage(code));
    // The code sits in a white box of half the screen each way.
    auto* box = new QWidget;
    box->setObjectName(u"qrcodeBox"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(box, {.background = app_colors::white, .radius = 4});
    const QSize screen = SuperDialog::screenSize();
    box->setFixedSize(std::max(code.width() + 20, screen.width() / 2),
                      std::max(code.height() + 20, screen.height() / 2));
    box->setLayout(ui::vbox({parts.code}));
    parts.content = box;
    return parts;
}

DialogQrcode::DialogQrcode(QString text, int size, bool castable, QWidget* parent)
    : DialogQrcode(makeParts(boxImage(text, size), castable), text, boxImage(text, size), parent)
{}

namespace {
SuperDialogOptions qrcodeOptions(QWidget* title, QWidget* content)
{
    SuperDialogOptions options;
    options.title = title;
    options.content = content;
    options.validateLabel = i18n(u"general.print"_s);
    options.validateAction = [] {};
    return options;
}
} // namespace

DialogQrcode::DialogQrcode(Parts parts, QString text, QImage code, QWidget* parent)
    : SuperDialog(qrcodeOptions(parts.title, parts.content), parent), m_text(std::move(text)), m_code(std::move(code)),
      m_codeLabel(parts.code), m_cast(parts.cast)
{
    setObjectName(u"dialogQrcode"_s);
    connect(this, &SuperDialog::validateClicked, this, [this] {
        // The print queue keeps one ticket per text: a second tap while it waits prints nothing more.
        const QJsonValue order = orderBox().get(u"order"_s);
        fireAndForget(printQrCode(m_text, order.toObject()), "QR code print");
    });
    if (m_cast)
        connect(m_cast, &QPushButton::clicked, this, &DialogQrcode::toggleCast);
    refreshCast();
}

DialogQrcode::~DialogQrcode()
{
    // A code left on the customer display goes with the dialog.
    if (m_casting)
        fireAndForget(DisplayManagerHelper::instance().initSecondScreen(), "customer display reset");
}

void DialogQrcode::toggleCast()
{
    if (m_casting) {
        m_casting = false;
        refreshCast();
        fireAndForget(DisplayManagerHelper::instance().initSecondScreen(), "customer display reset");
        return;
    }
    m_casting = true;
    refreshCast();
    runFor(
        this, castQrCode(displayPng(m_text)),
        [this](bool shown) {
            // A display that refused leaves nothing to take back.
            if (!shown) {
                m_casting = false;
                refreshCast();
            }
        },
        "QR code on the customer display");
}

void DialogQrcode::refreshCast()
{
    if (!m_cast)
        return;
    m_cast->setProperty("casting", m_casting);
    ui::setButtonColors(m_cast, m_casting ? app_colors::primary : tw_colors::grey700, app_colors::white,
                        {.padding = 4});
}

QCoro::Task<void> DialogQrcode::present(QString text, int size, bool castable)
{
    co_await showDialog(new DialogQrcode(text, size, castable, hostWindow()));
}
