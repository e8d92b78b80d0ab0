#include "ui/documents/document_parts.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "ui/common/dialog_host.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

using namespace Qt::StringLiterals;

namespace documents_ui {

namespace {

enum Roles { TextsRole = JsonListModel::FirstUserRole, SelectedRole };

class RowDelegate final : public PaintedRowDelegate
{
public:
    explicit RowDelegate(DocumentList* list) : PaintedRowDelegate(list, {200, 64}), m_list(list) {}

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const RowTexts texts = m_list->textsAt(index.row());
        const QRect box = option.rect.adjusted(0, 2, 0, -2);
        if (index.data(SelectedRole).toBool()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(tw_colors::grey700));
            painter.drawRoundedRect(box, 6, 6);
        }
        const QRect inner = box.adjusted(16, 6, -16, -6);
        QFont font = option.font;
        font.setPixelSize(16);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int amountWidth = metrics.horizontalAdvance(texts.amount) + 8;
        const QRect left = inner.adjusted(0, 0, -amountWidth, 0);
        const QRect top = texts.sub.isEmpty() ? left : left.adjusted(0, 0, 0, -inner.height() / 2);
        painter.setPen(QColor::fromRgba(texts.accent ? app_colors::primary : app_colors::white));
        painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(texts.title, Qt::ElideRight, top.width()));
        painter.setPen(Qt::white);
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, texts.amount);
        if (!texts.sub.isEmpty()) {
            QFont small = option.font;
            small.setPixelSize(13);
            painter.setFont(small);
            painter.setPen(texts.subAccent ? theme::color(app_colors::primary)
                                           : theme::color(app_colors::whiteOpacity50));
            const QRect bottom = left.adjusted(0, inner.height() / 2, 0, 0);
            painter.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(small).elidedText(texts.sub, Qt::ElideRight, bottom.width()));
        }
    }

private:
    DocumentList* m_list;
};

} // namespace

SuperDialog* fullScreenDialog(QWidget* content, const QString& objectName)
{
    SuperDialogOptions options;
    options.contentPadding = {};
    options.size = DialogSize::share(0.99);
    options.showTitle = false;
    options.showActions = false;
    options.content = content;
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(objectName);
    return dialog;
}

QWidget* orderHeader(const QJsonObject& order)
{
    auto* box = new QWidget;
    box->setObjectName(u"documentOrderHeader"_s);
    box->setFixedHeight(80);
    box->setLayout(ui::vbox({ui::label(jsonToText(order.value(u"reference"_s)), ui::TextRole::Title,
                                       {.objectName = u"documentOrderReference"_s, .pixelSize = 24}),
                             ui::label(i18n(u"order.order_number"_s), ui::TextRole::Muted, {.pixelSize = 12})},
                            {.margins = {16, 8, 16, 8}, .spacing = 2}));
    return box;
}

QPushButton* closeButton(const QString& objectName)
{
    auto* button = new QPushButton(i18n(u"general.close"_s));
    button->setObjectName(objectName);
    ui::setButtonColors(button, tw_colors::grey700, app_colors::white, {.pixelSize = 20});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

ValueBox::ValueBox(const QString& labelText, const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(objectName + u"Box"_s);
    setFixedHeight(80);
    m_value = ui::label(QString(), ui::TextRole::Title,
                        {.objectName = objectName, .alignment = Qt::AlignCenter, .pixelSize = 22, .wordWrap = false});
    m_caption = ui::label(labelText.toUpper(), ui::TextRole::Muted,
                          {.alignment = Qt::AlignCenter, .pixelSize = 12, .wordWrap = false});
    setLayout(ui::vbox({ui::stretch(), m_value, m_caption, ui::stretch()}, {.margins = {8, 4, 8, 4}, .spacing = 2}));
    setAlert(false);
}

void ValueBox::setValue(const QString& text, Argb color)
{
    m_value->setText(text);
    ui::setTextColor(m_value, color);
}

void ValueBox::setAlert(bool alert)
{
    ui::setBox(this, {.background = alert ? tw_colors::red700 : tw_colors::grey800, .radius = 6});
    setProperty("alert", alert);
}

void ValueBox::setCaption(const QString& text) { m_caption->setText(text.toUpper()); }

QString ValueBox::value() const { return m_value->text(); }

CountedTabs::CountedTabs(const QString& first, QWidget* firstPage, const QString& second, QWidget* secondPage,
                         QWidget* parent)
    : QWidget(parent), m_bar(new QTabBar), m_pages(new QStackedWidget)
{
    m_bar->setObjectName(u"documentTabs"_s);
    m_bar->setExpanding(true);
    m_bar->setDrawBase(false);
    m_bar->addTab(first);
    m_bar->addTab(second);
    m_pages->addWidget(firstPage);
    m_pages->addWidget(secondPage);
    auto* chip = new QLabel;
    chip->setObjectName(u"documentTabCount"_s);
    chip->setAlignment(Qt::AlignCenter);
    chip->setMinimumWidth(24);
    ui::setBox(chip,
               {.background = app_colors::primary, .radius = 12, .padding = u"2px 6px"_s, .text = app_colors::white});
    m_bar->setTabButton(1, QTabBar::RightSide, chip);
    connect(m_bar, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    setLayout(ui::vbox({m_bar, ui::Item(m_pages, 1)}, {.spacing = 8}));
}

void CountedTabs::setCount(int count)
{
    if (auto* chip = qobject_cast<QLabel*>(m_bar->tabButton(1, QTabBar::RightSide)))
        chip->setText(QString::number(count));
}

void CountedTabs::setCurrent(int index) { m_bar->setCurrentIndex(index); }
int CountedTabs::current() const { return m_bar->currentIndex(); }

DocumentList::DocumentList(std::function<RowTexts(const QJsonObject&)> texts, const QString& objectName,
                           QWidget* parent)
    : QListView(parent), m_model(new JsonListModel(this)), m_texts(std::move(texts))
{
    setObjectName(objectName);
    m_model->setRoles({{.role = SelectedRole, .path = QString(), .convert = [this](const QJsonValue& record) {
                            return QVariant(!m_selected.isEmpty()
                                            && jsonToText(record.toObject().value(u"_id"_s)) == m_selected);
                        }}});
    setModel(m_model);
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(2);
    ui::setRole(this, "bare");
    ui::touchScroll(this);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        emit picked(jsonToText(m_model->record(index.row()).value(u"_id"_s)));
    });
}

void DocumentList::setRecords(const QJsonArray& records, const QString& selectedId)
{
    const bool moved = selectedId != m_selected;
    m_selected = selectedId;
    m_model->setRecords(records);
    // The selection is the list's state, not the records': repaint when only it moved.
    if (moved && m_model->count() > 0)
        emit m_model->dataChanged(m_model->index(0), m_model->index(m_model->count() - 1), {SelectedRole});
}

RowTexts DocumentList::textsAt(int row) const { return m_texts(m_model->record(row)); }

} // namespace documents_ui
