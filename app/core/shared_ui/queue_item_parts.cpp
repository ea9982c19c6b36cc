#include "app/core/shared_ui/queue_item_parts.h"

#include "app/core/attempts/dispute_words.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/passage_fold.h"
#include "app/core/shared_ui/page_text.h"
#include "widgets/qm_status_chip.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace qm {

namespace {

QWidget* column(int spacing = 6)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return w;
}

} // namespace

QString queueAgo(const QDateTime& at, const QDateTime& now)
{
    const qint64 minutes = std::max<qint64>(0, at.secsTo(now) / 60);
    if (minutes < 60) return QString::number(std::max<qint64>(1, minutes)) + QStringLiteral("m ago");
    if (minutes < 24 * 60) return QString::number(minutes / 60) + QStringLiteral("h ago");
    return QString::number(minutes / (24 * 60)) + QStringLiteral("d ago");
}

QString queueStudentName(const qm::api::SmeQueueItem& item)
{
    return shortPersonName(item.raisedBy ? item.raisedBy->displayName : std::nullopt)
        .value_or(QStringLiteral("The student"));
}

qint64 otherDisputeCount(const qm::api::SmeQueueItem& item)
{
    if (item.otherDisputeCount) return *item.otherDisputeCount;
    return item.otherDisputes ? qint64(item.otherDisputes->size()) : 0;
}

QWidget* queueQuestionPart(const qm::api::SmeQueueItem& item)
{
    auto* part = column();
    auto* v = static_cast<QVBoxLayout*>(part->layout());
    if (item.stimulusContent && !item.stimulusContent->trimmed().isEmpty()) {
        PassageFold::Options fold;
        fold.title = item.stimulusTitle && !item.stimulusTitle->isEmpty() ? *item.stimulusTitle
                                                                          : QStringLiteral("Passage");
        fold.passage = *item.stimulusContent;
        if (item.clozeGap) fold.clozeGap = int(*item.clozeGap);
        v->addWidget(new PassageFold(fold));
    }
    auto* stem = new MarkdownV1View(item.questionStem.value_or(QString()));
    stem->setObjectName(QStringLiteral("queue-stem"));
    v->addWidget(stem);
    const auto options = item.options.value_or(std::vector<qm::api::QuestionOptionDto>{});
    for (std::size_t i = 0; i < options.size(); ++i) {
        const auto& o = options[i];
        QStringList marks;
        if (o.isCorrect.value_or(false)) marks << QStringLiteral("key");
        if (item.chosenOptionId && o.id == item.chosenOptionId) marks << QStringLiteral("chose");
        if (item.proposedOptionId && o.id == item.proposedOptionId) marks << QStringLiteral("thinks right");
        auto* letter = pageText(DisputeWords::optionLetter(options, i) + QLatin1Char('.'), pageTitleStyle());
        auto* body = new MarkdownV1View(o.body.value_or(QString()));
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("queue-option-") + o.id.value_or(QString::number(i)));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(letter, 0, Qt::AlignTop);
        // The marks sit beside the letter of the option they mark, not across the card from it.
        if (!marks.isEmpty()) {
            auto* mark = new QMStatusChip(marks.join(QStringLiteral(" · ")),
                                          o.isCorrect.value_or(false) ? QMStatusTone::positive : QMStatusTone::neutral);
            mark->setObjectName(QStringLiteral("queue-option-mark"));
            h->addWidget(mark, 0, Qt::AlignTop);
        }
        h->addWidget(body, 1);
        v->addWidget(row);
    }
    if (options.empty() && item.correctAnswer && !item.correctAnswer->isEmpty()) {
        v->addWidget(pageText(QStringLiteral("Answer"), pageHintStyle()));
        v->addWidget(new MarkdownV1View(*item.correctAnswer));
    }
    if (item.explanation && !item.explanation->trimmed().isEmpty()) {
        v->addWidget(pageText(QStringLiteral("Explanation"), pageHintStyle()));
        auto* explanation = new MarkdownV1View(*item.explanation);
        explanation->setObjectName(QStringLiteral("queue-explanation"));
        v->addWidget(explanation);
    }
    return part;
}

QWidget* queueStudentPart(const qm::api::SmeQueueItem& item, const QDateTime& now, bool nameHidden)
{
    auto* part = column(4);
    auto* v = static_cast<QVBoxLayout*>(part->layout());
    const QString name = queueStudentName(item);
    QString raised =
        DisputeWords::nameOf(item.raisedBy, QStringLiteral("A student")) + QStringLiteral(" disputed this");
    if (item.raisedInClass && !item.raisedInClass->isEmpty())
        raised += QStringLiteral(" in ") + *item.raisedInClass;
    if (item.raisedAt) raised += QStringLiteral(" · ") + queueAgo(item.raisedAt->toQDateTime(), now);
    v->addWidget(pageText(raised, pageHintStyle(), QStringLiteral("queue-raised")));
    if (nameHidden)
        v->addWidget(pageText(QStringLiteral("Their name shows once you take it"), pageHintStyle()));
    v->addWidget(pageText(DisputeWords::reasonLabel(item.reasonCode), pageTitleStyle(),
                          QStringLiteral("queue-reason")));
    if (item.comment && !item.comment->trimmed().isEmpty())
        v->addWidget(pageText(QStringLiteral("\u201C") + item.comment->trimmed() +
                                             QStringLiteral("\u201D"), pageBodyStyle(),
                                                            QStringLiteral("queue-comment")));
    if (item.proposedAnswerText && !item.proposedAnswerText->isEmpty())
        v->addWidget(pageText(name + QStringLiteral(" thinks the answer is: ") + *item.proposedAnswerText,
                                                    pageBodyStyle()));
    if (item.proposedNone.value_or(false))
        v->addWidget(
            pageText(name + QStringLiteral(" thinks none of the options is right."), pageBodyStyle()));
    return part;
}

QWidget* queueOthersPart(const qm::api::SmeQueueItem& item)
{
    const qint64 count = otherDisputeCount(item);
    if (count <= 0) return nullptr;
    auto* part = column(2);
    auto* v = static_cast<QVBoxLayout*>(part->layout());
    v->addWidget(pageText(QString::number(count) +
                          (count == 1                  ? QStringLiteral(" more student disputes this")
                                                       : QStringLiteral(" more students dispute this")),
                           pageHintStyle(), QStringLiteral("queue-others")));
    const auto options = item.options.value_or(std::vector<qm::api::QuestionOptionDto>{});
    for (const auto& line : item.otherDisputes.value_or(std::vector<qm::api::DisputeLineDto>{})) {
        QString text = shortPersonName(line.raisedBy ? line.raisedBy->displayName : std::nullopt)
                           .value_or(QStringLiteral("A student"));
        QStringList parts;
        if (const auto chose = DisputeWords::letterOf(options, line.chosenOptionId))
            parts << QStringLiteral("chose ") + *chose;
        if (const auto right = DisputeWords::letterOf(options, line.proposedOptionId))
            parts << QStringLiteral("thinks ") + *right + QStringLiteral(" is right");
        if (line.comment && !line.comment->trimmed().isEmpty())
            parts << QStringLiteral("says \u201C") + line.comment->trimmed() + QStringLiteral("\u201D");
        if (!parts.isEmpty()) text += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
        v->addWidget(pageText(text, pageHintStyle()));
    }
    return part;
}

} // namespace qm
