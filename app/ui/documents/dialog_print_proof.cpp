#include "ui/documents/dialog_print_proof.h"

#include "core/i18n.h"
#include "core/task.h"
#include "domain/documents/order_proof.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/common/tile_button.h"
#include "ui/split/lines_tool.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

// A proof kind: its name over the line that explains it.
class ProofKindTile final : public TileButton
{
public:
    ProofKindTile(const QString& title, const QString& helper, const QString& objectName)
        : m_title(title), m_helper(helper)
    {
        setObjectName(objectName);
        setMinimumHeight(120);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(isDown() ? tw_colors::grey600 : tw_colors::grey700));
        painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 8, 8);
        const QRect inner = rect().adjusted(16, 16, -16, -16);
        painter.setPen(Qt::white);
        painter.setFont(theme::font(20, QFont::DemiBold));
        const QRect top(inner.left(), inner.top(), inner.width(), inner.height() / 2);
        painter.drawText(top, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, m_title);
        painter.setPen(theme::color(app_colors::whiteOpacity75));
        painter.setFont(theme::font(14));
        painter.drawText(inner.adjusted(0, inner.height() / 2 + 8, 0, 0),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_helper);
        paintFocusMark(painter, 8);
    }

private:
    QString m_title;
    QString m_helper;
};

SuperDialogOptions proofOptions(OrderProofState* state, int share)
{
    SuperDialogOptions options;
    const ScreenShare side{.share = share / 100.0, .exact = true};
    options.size = DialogSize{.width = side, .height = side};
    options.title = SuperDialog::titleLabel(i18n(u"order.print_proof"_s));
    options.validateLabel = i18n(u"general.print"_s);
    // The first step closes; the two others go back to it.
    options.closeAction = [state] {
        if (state->step() == OrderProofState::Step::Choice)
            emit state->closeRequested();
        else
            state->back();
    };
    auto* steps = new QStackedWidget;
    steps->setObjectName(u"proofSteps"_s);
    options.content = steps;
    return options;
}

} // namespace

DialogPrintProofBase::DialogPrintProofBase(OrderProofState* state, int share, bool sideBySide, QWidget* parent)
    : SuperDialog(proofOptions(state, share), parent), m_state(state)
{
    setObjectName(u"dialogPrintProof"_s);
    m_state->setParent(this);
    auto* detailed = new ProofKindTile(i18n(u"order.detailed_proof"_s), i18n(u"order.detailed_proof_helper"_s),
                                       u"proofDetailedTile"_s);
    auto* custom =
        new ProofKindTile(i18n(u"order.custom_proof"_s), i18n(u"order.custom_proof_helper"_s), u"proofCustomTile"_s);
    m_choice = new QWidget;
    m_choice->setObjectName(u"proofChoice"_s);
    if (sideBySide)
        m_choice->setLayout(ui::hbox({ui::Item(detailed, 1), ui::Item(custom, 1)}, {.spacing = 16}));
    else
        m_choice->setLayout(ui::vbox({ui::Item(detailed, 1), ui::Item(custom, 1)}, {.spacing = 16}));
    m_units = new LineUnitList(m_state);
    m_units->setObjectName(u"proofUnits"_s);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(u"proofText"_s);
    m_text->setPlaceholderText(i18n(u"order.proof_text"_s));
    auto* customPage = new QWidget;
    customPage->setLayout(
        ui::vbox({ui::label(i18n(u"order.proof_text"_s), ui::TextRole::Muted), ui::Item(m_text, 1)}, {.spacing = 6}));
    m_steps = findChild<QStackedWidget*>(u"proofSteps"_s);
    m_steps->addWidget(m_choice);
    m_steps->addWidget(m_units);
    m_steps->addWidget(customPage);

    connect(detailed, &QAbstractButton::clicked, m_state, &OrderProofState::chooseLines);
    connect(custom, &QAbstractButton::clicked, m_state, &OrderProofState::chooseCustom);
    connect(m_text, &QPlainTextEdit::textChanged, m_state, [this] { m_state->setText(m_text->toPlainText()); });
    connect(m_state, &OrderProofState::changed, this, &DialogPrintProofBase::rebuild);
    connect(m_state, &OrderProofState::closeRequested, this, &QDialog::reject);
    connect(this, &SuperDialog::validateClicked, this, &DialogPrintProofBase::print);
    rebuild();
}

DialogPrintProofBase::~DialogPrintProofBase() = default;

void DialogPrintProofBase::rebuild()
{
    const OrderProofState::Step step = m_state->step();
    m_steps->setCurrentIndex(step == OrderProofState::Step::Choice ? 0 : step == OrderProofState::Step::Lines ? 1 : 2);
    closeButton()->setText(i18n(step == OrderProofState::Step::Choice ? u"general.close"_s : u"general.back"_s));
    validateButton()->setVisible(step != OrderProofState::Step::Choice);
}

void DialogPrintProofBase::print()
{
    // Captured now: the printing runs after the dialog is gone.
    proof::Request request = m_state->request();
    fireAndForget(proof::printOrderProof(std::move(request)), "order proof");
}

namespace phone {
DialogPrintProof::DialogPrintProof(QWidget* parent) : DialogPrintProofBase(new OrderProofState, 70, false, parent) {}
} // namespace phone

namespace large {
DialogPrintProof::DialogPrintProof(QWidget* parent) : DialogPrintProofBase(new OrderProofState, 50, true, parent) {}
} // namespace large

QCoro::Task<void> OrderDialogPrintProofController::render()
{
    co_await showDialogByLayout<phone::DialogPrintProof, large::DialogPrintProof>(hostWindow());
}
