#include "app/features/flash/taught/topic_test_review_text.h"

namespace qm {

namespace {

QString reviewTrimmed(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

std::optional<QString> reviewCountLine(std::optional<qint64> count, const QString& one, const QString& many)
{
    if (!count || *count < 1) return std::nullopt;
    if (*count == 1) return one;
    return QString::number(*count) + many;
}

} // namespace

QString reviewHeaderLine(const std::optional<FlashTopicTestReviewDto>& review,
                         const std::optional<FlashClassTopicTestDto>& test,
                         const std::optional<QString>& courseTitle)
{
    QString course;
    if (review && !reviewTrimmed(review->courseCode).isEmpty())
        course = reviewTrimmed(review->courseCode);
    else if (review && review->courseTitle)
        course = *review->courseTitle;
    else
        course = courseTitle.value_or(QString());
    QString topic;
    if (review && review->topicTitle)
        topic = *review->topicTitle;
    else if (test)
        topic = test->title.value_or(QString());
    QStringList parts;
    for (const QString& part : {course.trimmed(), topic.trimmed()})
        if (!part.isEmpty()) parts << part;
    return parts.join(QStringLiteral(" · "));
}

QString reviewStateLine(const FlashTopicTestReviewDto& review)
{
    qint64 count = 0;
    if (review.questionCount)
        count = *review.questionCount;
    else if (review.questions)
        count = qint64(review.questions->size());
    QString line =
        count == 1 ? QStringLiteral("1 question") : QString::number(count) + QStringLiteral(" questions");
    line += QStringLiteral(" · ");
    if (review.checkStatus == QStringLiteral("HELD"))
        line += QStringLiteral("waiting for your approval");
    else if (review.editable == false)
        line += QStringLiteral("students have sat it");
    else
        line += QStringLiteral("open to students");
    return line;
}

std::optional<QString> reviewElsewhereLine(const FlashTopicTestReviewDto& review)
{
    if (!review.summary) return std::nullopt;
    return reviewCountLine(review.summary->elsewhere,
                           QStringLiteral("1 question is filed outside this topic."),
                                          QStringLiteral(" questions are filed outside this topic."));
}

std::optional<QString> reviewTopicOnlyLine(const FlashTopicTestReviewDto& review)
{
    if (!review.summary) return std::nullopt;
    return reviewCountLine(
        review.summary->topicOnly,
        QStringLiteral("1 question is filed on the topic itself, under no subtopic."),
                       QStringLiteral(" questions are filed on the topic itself, under no subtopic."));
}

QStringList reviewEmptySubtopics(const FlashTopicTestReviewDto& review)
{
    QStringList names;
    if (!review.summary || !review.summary->subtopics) return names;
    for (const auto& subtopic : *review.summary->subtopics) {
        if (subtopic.total.value_or(0) != 0) continue;
        const QString name = reviewTrimmed(subtopic.title);
        if (!name.isEmpty()) names << name;
    }
    return names;
}

std::optional<QString> reviewEmptyLine(const FlashTopicTestReviewDto& review, bool canChangeQuestions)
{
    const QStringList names = reviewEmptySubtopics(review);
    if (names.isEmpty()) return std::nullopt;
    QString listed = names.last();
    if (names.size() > 1)
        listed = names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + listed;
    QString line = QStringLiteral("No question on ") + listed + QStringLiteral(".");
    if (canChangeQuestions) line += QStringLiteral(" Change questions to add some.");
    return line;
}

QString reviewPlacementLabel(const FlashTopicTestReviewPlacementDto& placement)
{
    QStringList parts;
    if (placement.inThisTopic != true) parts << reviewTrimmed(placement.topicTitle);
    parts << reviewTrimmed(placement.subtopicTitle) << reviewTrimmed(placement.pointTitle);
    parts.removeAll(QString());
    if (parts.isEmpty()) return reviewTrimmed(placement.topicTitle);
    return parts.join(QStringLiteral(" › "));
}

QString reviewDifficultyLabel(const std::optional<QString>& difficulty)
{
    if (difficulty == QStringLiteral("EASY")) return QStringLiteral("Easy");
    if (difficulty == QStringLiteral("HARD")) return QStringLiteral("Hard");
    return QStringLiteral("Medium");
}

} // namespace qm
