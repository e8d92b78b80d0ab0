#include "ui/common/super_dialog.h"

#include "core/device.h"
#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/dialog_layer.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QApplication>
#include <QBackingStore>
#include <QGraphicsBlurEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Several dialogs may be open over one window; the blur stays until the last of them closes.
constexpr auto kBlurCount = "superDialogBlurCount";
constexpr auto kBlurName = "superDialogBlur";
// A Gaussian of sigma 10 reaches about twice that far.
constexpr qreal kBlurRadius = 20;

// The rounded corners of the style sheet's QWidget#superDialogFrame.
constexpr int kFrameRadius = 8;

// The frame's box less its rounded corners: where it hides what lies under it.
QRegion solidPart(const QRect& box)
{
    return QRegion(box.adjusted(kFrameRadius, 0, -kFrameRadius, 0)) + box.adjusted(0, kFrameRadius, 0, -kFrameRadius);
}

// The grey 900 box. The style sheet draws it with its rounded corners; the part inside them is filled
// here too (the same colour over the same colour), so that it hides the page under it whatever style
// is in force: the blur behind counts on it.
class DialogFrame final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        const QColor fill = theme::color(tw_colors::grey900);
        for (const QRect& part : solidPart(rect()))
            painter.fillRect(part, fill);
    }
};

// The page under the open dialogs, blurred. Qt's blur renders the whole page again and blurs it on
// every paint that reaches the page, and through the translucent dim layer every paint of a dialog
// reaches it: a list scrolled or a spinner turning in a dialog re-rendered and re-blurred the page
// beneath at each frame. A paint of the window's own screen that lies wholly under the dialogs' frames
// draws nothing of the page here: the frames are painted over it in the same pass and hide it all.
// Any other paint (one that reaches a part of the page that shows, a grab) blurs the page afresh.
class BackdropBlur final : public QGraphicsBlurEffect
{
public:
    explicit BackdropBlur(QWidget* page) : m_page(page) {}

    // The frames of the dialogs open over the page.
    void cover(QWidget* frame) { m_frames.append(frame); }
    void uncover(QWidget* frame)
    {
        m_frames.removeIf([frame](const QPointer<QWidget>& f) { return !f || f == frame; });
    }

protected:
    void draw(QPainter* painter) override
    {
        if (!hiddenOnScreen(painter))
            QGraphicsBlurEffect::draw(painter);
    }

private:
    // Whether `painter` paints the window's screen, only where the frames hide the page.
    bool hiddenOnScreen(QPainter* painter) const
    {
        QBackingStore* screen = m_page->window()->backingStore();
        if (!screen || painter->device() != screen->paintDevice() || !painter->paintEngine())
            return false;
        const QRegion toPaint = painter->paintEngine()->systemClip();
        return !toPaint.isEmpty() && (toPaint - painter->deviceTransform().map(hidden())).isEmpty();
    }

    // Where the frames hide the page, in the page's coordinates.
    QRegion hidden() const
    {
        QRegion out;
        QWidget* window = m_page->window();
        for (const QPointer<QWidget>& frame : m_frames)
            if (frame && frame->isVisible() && frame->window() == window)
                out += solidPart(QRect(m_page->mapFrom(window, frame->mapTo(window, QPoint(0, 0))), frame->size()));
        return out;
    }

    QWidget* m_page;
    QList<QPointer<QWidget>> m_frames;
};

bool isOurBlur(const QGraphicsEffect* effect) { return effect && effect->objectName() == QLatin1String(kBlurName); }

QPushButton* actionButton(const QString& text, const char* objectName, Argb background)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    // A dialog's buttons must not answer the Enter key of a field in its content.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(theme::buttonSheet(background, 0xFFFFFFFF));
    return button;
}

} // namespace

int ScreenShare::of(int side) const
{
    if (share < 0)
        return -1;
    const double scaled = side * share;
    // A whole-percent share's exact product is a whole number or at least a hundredth above one, so the
    // tolerance only lifts a product that floating point left just under its whole number.
    const int cut = nearest ? qRound(scaled) : exact ? int(std::floor(scaled + 1e-9)) : int(scaled);
    return std::clamp(cut - minus, atLeast, std::max(atLeast, atMost));
}

QSize DialogSize::of(QSize screen) const { return {width.of(screen.width()), height.of(screen.height())}; }

DialogSize DialogSize::share(double share, int minus)
{
    return {.width = {.share = share, .minus = minus}, .height = {.share = share, .minus = minus}};
}

DialogSize DialogSize::wizard()
{
    return {.width = {.share = 0.99, .minus = 40, .nearest = true},
            .height = {.share = 0.99, .minus = 110, .nearest = true}};
}

SuperDialog::SuperDialog(SuperDialogOptions options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_options(std::move(options))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Made on the dialog layer of the window that will show it (as `showOnLayer` picks it) before anything
    // is put in it: under the application's style sheet a widget moved to another parent is styled again
    // with all it holds.
    if (QWidget* window = parent ? parent->window() : hostWindow(); window && !qobject_cast<QDialog*>(window))
        setParent(DialogLayer::of(window), Qt::Widget);

    auto* frame = new DialogFrame(this);
    m_frame = frame;
    frame->setObjectName(QStringLiteral("superDialogFrame"));
    // Grey 900 with rounded corners, from the style sheet's QWidget#superDialogFrame.
    frame->setAttribute(Qt::WA_StyledBackground);

    auto* contentBox = new QWidget(frame);
    contentBox->setObjectName(QStringLiteral("contentBox"));
    const QSize box = boxSize(m_options);
    if (box.width() >= 0)
        contentBox->setFixedWidth(box.width());
    if (box.height() >= 0)
        contentBox->setFixedHeight(box.height());

    QWidget* title = m_options.showTitle ? m_options.title : nullptr;
    if (m_options.title && !title)
        m_options.title->hide();

    QWidget* actions = nullptr;
    std::vector<ui::Item> buttons{ui::stretch()};
    if (m_options.showActions) {
        actions = new QWidget(frame);
        actions->setObjectName(QStringLiteral("actions"));
        const bool before = m_options.extraPlace == u"before";
        if (m_options.showClose) {
            m_closeButton = actionButton(m_options.closeLabel.isEmpty() ? i18n(QStringLiteral("general.close"))
                                                                        : m_options.closeLabel,
                                         "closeButton", m_options.closeColor);
            buttons.emplace_back(m_closeButton);
        }
        if (before)
            for (QWidget* extra : std::as_const(m_options.extraButtons))
                buttons.emplace_back(extra);
        if (m_options.showValidate) {
            m_validateButton = actionButton(m_options.validateLabel.isEmpty() ? i18n(QStringLiteral("general.validate"))
                                                                              : m_options.validateLabel,
                                            "validateButton", app_colors::primary);
            buttons.emplace_back(m_validateButton);
        }
        if (!before)
            for (QWidget* extra : std::as_const(m_options.extraButtons))
                buttons.emplace_back(extra);
    } else {
        // Extra buttons belong to the row; without the row they are not shown.
        for (QWidget* extra : std::as_const(m_options.extraButtons)) {
            extra->setParent(frame);
            extra->hide();
        }
    }

    contentBox->setLayout(ui::vbox({m_options.content}));
    if (actions)
        actions->setLayout(ui::hbox(buttons, {.margins = {8, 8, 8, 8}, .spacing = 8}));
    frame->setLayout(ui::vbox({
        title ? ui::Item(ui::hbox({title}, {.margins = {24, 24, 24, 0}})) : ui::space(0),
        ui::Item(ui::vbox({contentBox}, {.margins = m_options.contentPadding})),
        actions,
    }));
    setLayout(ui::vbox({frame}));

    if (m_closeButton)
        connect(m_closeButton, &QPushButton::clicked, this, [this] {
            Q_EMIT closeClicked();
            if (m_options.closeAction)
                m_options.closeAction();
            else
                reject();
        });
    if (m_validateButton)
        connect(m_validateButton, &QPushButton::clicked, this, [this] {
            Q_EMIT validateClicked();
            if (m_options.validateAction)
                m_options.validateAction();
            else
                accept();
        });
}

SuperDialog::~SuperDialog() { blurBehind(false); }

QLabel* SuperDialog::titleLabel(const QString& text)
{
    return ui::label(text, ui::TextRole::Title,
                     {.alignment = Qt::AlignCenter, .pixelSize = 20, .weight = QFont::DemiBold});
}

QSize SuperDialog::screenSize()
{
    if (QWidget* host = hostWindow())
        return host->window()->size();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return {};
}

QSize SuperDialog::boxSize(const SuperDialogOptions& options)
{
    // The layout is asked only of a dialog that has a phone size of its own.
    const std::optional<DialogSize>& size =
        options.phoneSize && currentLayout() == Layout::Phone ? options.phoneSize : options.size;
    if (!size)
        return {options.width, options.height};
    const QSize shares = size->of(screenSize());
    return {shares.width() >= 0 ? shares.width() : options.width,
            shares.height() >= 0 ? shares.height() : options.height};
}

void SuperDialog::setVisible(bool visible)
{
    if (auto* layer = qobject_cast<DialogLayer*>(parentWidget());
        visible && layer && !isVisible() && !layer->holds(this)) {
        layer->push(this); // shows it
        return;
    }
    QDialog::setVisible(visible);
}

void SuperDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    blurBehind(true);
}

void SuperDialog::hideEvent(QHideEvent* event)
{
    blurBehind(false);
    QDialog::hideEvent(event);
}

void SuperDialog::setPrimaryButton(QAbstractButton* button) { m_primary = QPointer<QAbstractButton>(button); }

QAbstractButton* SuperDialog::primaryButton() const { return m_primary ? m_primary->data() : m_validateButton; }

void SuperDialog::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        // As a tap on the dim layer: no answer, and only where the opener allows it.
        event->accept();
        if (dismissible())
            reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        event->accept();
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
            return; // a new line in the field
        if (QAbstractButton* primary = primaryButton(); primary && primary->isVisible() && primary->isEnabled())
            primary->click();
        return;
    }
    default:
        QDialog::keyPressEvent(event);
    }
}

void SuperDialog::blurBehind(bool on)
{
    if (!on) {
        if (!m_blurred)
            return;
        const int count = m_blurred->property(kBlurCount).toInt() - 1;
        m_blurred->setProperty(kBlurCount, qMax(count, 0));
        if (auto* blur = dynamic_cast<BackdropBlur*>(m_blurred->graphicsEffect()))
            blur->uncover(m_frame);
        if (count <= 0 && isOurBlur(m_blurred->graphicsEffect()))
            m_blurred->setGraphicsEffect(nullptr);
        m_blurred = nullptr;
        return;
    }
    if (m_blurred || !parentWidget())
        return;
    // Only the page of a main window is blurred: an effect cannot be put on a window itself, and a
    // dialog over a dialog finds the page already blurred.
    auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget()->window());
    QWidget* target = mainWindow ? mainWindow->centralWidget() : nullptr;
    if (!target)
        return;
    const int count = target->property(kBlurCount).toInt();
    if (count == 0) {
        if (target->graphicsEffect())
            return; // someone else's effect; leave it alone
        auto* blur = new BackdropBlur(target);
        blur->setObjectName(QLatin1String(kBlurName));
        blur->setBlurRadius(kBlurRadius);
        blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
        target->setGraphicsEffect(blur);
    } else if (!isOurBlur(target->graphicsEffect())) {
        return;
    }
    if (auto* blur = dynamic_cast<BackdropBlur*>(target->graphicsEffect()))
        blur->cover(m_frame);
    target->setProperty(kBlurCount, count + 1);
    m_blurred = target;
}
