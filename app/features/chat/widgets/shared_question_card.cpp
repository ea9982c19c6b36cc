#include "app/features/chat/widgets/shared_question_card.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/chat/controllers/chat_controller.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcChatCards, "qm.chat.cards", QtWarningMsg)

namespace {

constexpr int kCardOptions = 5;

void clearCardBox(QWidget* box)
{
    // Every widget of the last drawing goes, also those in nested rows.
    for (QWidget* old : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    delete box->layout();
}

QWidget* optionLine(const qm::api::QuestionCardOptionDto& option, int column, bool small)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("shared-question-option"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, small ? 2 : 0, 0, small ? 0 : 4);
    auto* label = new QMLabel(
        option.label.value_or(QString()) + QStringLiteral("."), [small](const AppTheme& t) {
            return small ? t.textTheme.bodySmall.withColor(chatcolors::secondary(t)) : t.textTheme.bodyMedium;
        });
    label->setFixedWidth(column);
    h->addWidget(label, 0, Qt::AlignTop);
    h->addWidget(new MarkdownV1View(option.body.value_or(QString())), 1);
    return row;
}

} // namespace

bool isPassageLine(const qm::api::QuestionCardDto& card, bool passageEverywhere)
{
    return passageEverywhere && !card.passage.value_or(QString()).trimmed().isEmpty();
}

QWidget* questionCardPreview(const qm::api::QuestionCardDto& card, bool passageLine)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (passageLine) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("shared-question-passage-line"));
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QMIconView(QMIconKind::book, 16, chatcolors::secondary));
        h->addWidget(new QMLabel(QStringLiteral("Passage question · open to read"),
                                 [](const AppTheme& t) { return t.textTheme.bodyMedium; }),
                     1);
        column->addWidget(line);
        return box;
    }
    column->addWidget(new MarkdownV1View(card.stem.value_or(QString())));
    const auto options = card.options.value_or(std::vector<qm::api::QuestionCardOptionDto>{});
    for (int i = 0; i < int(options.size()) && i < kCardOptions; ++i)
        column->addWidget(optionLine(options[std::size_t(i)], 22, true));
    return box;
}

QString questionSourceTitle(const std::optional<QString>& title)
{
    return title && !title->isEmpty() ? *title : QStringLiteral("a test");
}

SharedQuestionCard::SharedQuestionCard(ChatController* controller, qm::api::MessageDto message,
                                       QWidget* parent)
    : QWidget(parent), _c(controller), _message(std::move(message))
{
    setObjectName(QStringLiteral("sharedQuestionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(
        new QMIconView(QMIconKind::quiz, 16, [](const AppTheme& t) { return chatcolors::accent(t); }));
    auto* title = new QMLabel(QStringLiteral("Question from ") +
        questionSourceTitle(_message.sharedQuestion ? _message.sharedQuestion->testTitle : std::nullopt),
        [](const AppTheme& t) { return t.textTheme.labelLarge.withColor(chatcolors::accent(t)); });
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("sharedQuestionHead"));
    head->addWidget(title, 1);
    column->addLayout(head);
    _lines = new QWidget;
    column->addWidget(_lines);
    if (_message.id) {
        setCursor(Qt::PointingHandCursor);
        const QString id = *_message.id;
        QPointer<ChatController> c(controller);
        QTimer::singleShot(0, this, [c, id] {
            if (c) c->launch(c->loadQuestionCard(id));
        });
    }
    autorun(this, [this] {
        _c->questionCards.value();
        rebuild();
    });
}

std::optional<qm::api::QuestionCardDto> SharedQuestionCard::card() const
{
    if (!_message.id) return std::nullopt;
    const auto& cards = _c->questionCards.peek();
    const auto found = cards.find(*_message.id);
    if (found == cards.end()) return std::nullopt;
    return found->second;
}

void SharedQuestionCard::rebuild()
{
    clearCardBox(_lines);
    auto* column = new QVBoxLayout(_lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const auto shown = card();
    const QString source =
        questionSourceTitle(_message.sharedQuestion ? _message.sharedQuestion->testTitle : std::nullopt);
    QLabel* state = nullptr;
    if (!shown) {
        state = chatSmallLabel(QStringLiteral("Tap to load the question"));
    } else if (shown->available.value_or(false)) {
        const bool passageLine = isPassageLine(*shown, passageEverywhereEnabled());
        column->addWidget(questionCardPreview(*shown, passageLine));
        if (!passageLine) {
            column->addSpacing(4);
            state = chatSmallLabel(QStringLiteral("Tap to open"));
        }
    } else if (shown->reason != qm::api::QuestionCardDtoReasonEnum::REMOVED) {
        auto* take = new QMLabel(QStringLiteral("Take ") + source + QStringLiteral(" to see this question."), [](const AppTheme& t) {
                return t.textTheme.bodyMedium;
            });
        take->setTextFormat(Qt::PlainText);
        take->setWordWrap(true);
        column->addWidget(take);
        state = chatSmallLabel(QStringLiteral("Already taken it? Tap to check again."));
    } else {
        state = chatSmallLabel(QStringLiteral("This question has been removed."));
    }
    if (state) {
        state->setObjectName(QStringLiteral("sharedQuestionState"));
        column->addWidget(state);
    }
    updateGeometry();
}

void SharedQuestionCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& t = activeTheme();
    p.setPen(QPen(t.colorScheme.outlineVariant, 1));
    p.setBrush(t.colorScheme.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void SharedQuestionCard::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !_message.id) return QWidget::mouseReleaseEvent(e);
    const auto shown = card();
    if (!shown || !shown->available.value_or(false)) {
        _c->launch(_c->loadQuestionCard(*_message.id, true));
        return;
    }
    const qm::api::QuestionCardDto copy = *shown;
    detach(
        [](qm::api::QuestionCardDto full) -> QCoro::Task<> {
            auto sheet = showBottomSheet<bool>([full](OverlayResult<bool>) { return fullQuestion(full); });
            co_await std::move(sheet);
        }(copy),
        lcChatCards(), QStringLiteral("open a shared question"));
}

QWidget* fullQuestion(const qm::api::QuestionCardDto& card)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sharedQuestionFull"));
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    auto* title = new QMLabel(QStringLiteral("Question from ") + questionSourceTitle(card.testTitle),
                                             [](const AppTheme& t) { return t.textTheme.titleLarge; });
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    column->addWidget(title);
    if (!card.referenceCode.value_or(QString()).isEmpty())
        column->addWidget(chatSmallLabel(QStringLiteral("Ref ") + *card.referenceCode));
    column->addSpacing(12);
    if (!card.passage.value_or(QString()).isEmpty()) {
        if (!card.passageTitle.value_or(QString()).isEmpty()) {
            auto* pt =
                new QMLabel(*card.passageTitle, [](const AppTheme& t) { return t.textTheme.titleSmall; });
            pt->setTextFormat(Qt::PlainText);
            column->addWidget(pt);
        }
        auto* passage = new MarkdownV1View(*card.passage);
        passage->setObjectName(QStringLiteral("shared-question-passage"));
        column->addWidget(passage);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(24);
        column->addWidget(divider);
    }
    column->addWidget(new MarkdownV1View(card.stem.value_or(QString())));
    column->addSpacing(8);
    for (const auto& option : card.options.value_or(std::vector<qm::api::QuestionCardOptionDto>{}))
        column->addWidget(optionLine(option, 28, false));
    column->addStretch();
    return new QMSheetBody(content, true);
}

} // namespace qm
