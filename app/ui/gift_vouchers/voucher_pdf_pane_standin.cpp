#include "ui/gift_vouchers/voucher_pdf_pane_standin.h"

#include "core/i18n.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/task.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

VoucherPdfPaneStandIn::VoucherPdfPaneStandIn(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"voucherPdfPane"_s);
    m_buttons = ui::hbox({ui::stretch()}, {.spacing = 8});
    m_text = ui::label(QString(), ui::TextRole::Muted,
                       {.objectName = u"voucherPdfPaneText"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    auto* view = new QWidget;
    view->setObjectName(u"voucherPdfPaneView"_s);
    view->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(view, {.background = tw_colors::grey800, .radius = 6});
    view->setLayout(ui::vbox({m_text}, {.margins = {16, 16, 16, 16}}));
    setLayout(ui::vbox({m_buttons, ui::Item(view, 1)}, {.spacing = 8}));
    showState();
}

void VoucherPdfPaneStandIn::setDocument(const QString& kind, const QString& id)
{
    m_kind = kind;
    m_id = id;
    m_bytes.clear();
    reload();
}

void VoucherPdfPaneStandIn::reload()
{
    const quint64 generation = ++m_generation;
    m_failed = false;
    m_loading = !m_id.isEmpty();
    showState();
    if (m_id.isEmpty())
        return;
    runFor(
        this, baseApi().getBytes(apiPath({m_kind, m_id, u"pdf"_s})),
        [this, generation](std::optional<QByteArray> bytes) {
            if (generation != m_generation)
                return;
            m_loading = false;
            const bool ok = bytes && bytes->startsWith("%PDF");
            m_failed = !ok;
            if (ok)
                m_bytes = *bytes;
            showState();
            Q_EMIT loaded(ok);
        },
        "voucher pdf");
}

void VoucherPdfPaneStandIn::addButton(QWidget* button) { m_buttons->addWidget(button); }

void VoucherPdfPaneStandIn::showState()
{
    if (m_id.isEmpty() || (m_loading && m_bytes.isEmpty()))
        m_text->setText(i18n(u"voucher.pdf_loading"_s));
    else if (m_failed)
        m_text->setText(i18n(u"voucher.pdf_failed"_s));
    else
        m_text->setText(i18n(u"voucher.pdf_ready"_s, {{u"id"_s, m_id}}) + u"\nPDF: "_s + QString::number(m_bytes.size())
                        + u" B"_s);
}

VoucherPdfPane* voucherPdfPane(QWidget* parent) { return new VoucherPdfPaneStandIn(parent); }
