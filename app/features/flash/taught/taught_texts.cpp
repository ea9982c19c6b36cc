#include "app/features/flash/taught/taught_texts.h"

#include "app/core/common/time_labels.h"
#include "app/core/flash/topic_states.h"

#include <QDateTime>
#include <QStringList>

namespace qm::taught {

namespace {

const QString kTaughtHeld = QStringLiteral("HELD");
const QString kTaughtApproved = QStringLiteral("APPROVED");
const QString kTaughtOpenedUnchecked = QStringLiteral("OPENED_UNCHECKED");
const QString kTaughtStudyPlanToo = QStringLiteral(" and those the study plan has opened");

QString taughtWhen(const FlashClassTopicTestDto& test)
{
    return test.opensAt ? flash::dayTime(*test.opensAt) : QStringLiteral("its time");
}

} // namespace

std::optional<QString> whoAndWhen(const std::optional<QString>& who, const std::optional<Instant>& when)
{
    if (!who && !when) return std::nullopt;
    QStringList parts;
    if (who) parts << *who;
    if (when)
        parts << TimeLabels::pattern(when->toQDateTime(), QStringLiteral("d MMM"));
    return parts.join(QStringLiteral(", "));
}

QString topicTestLine(const PageFacts& facts)
{
    if (!facts.statesEnabled || facts.planActive) return QString();
    return QStringLiteral(" Ticking a whole topic also draws its topic test for the class: 20 questions, 30 "
                          "minutes, 80% to pass.");
}

QString tickedTopics(std::optional<qint64> count)
{
    if (!count) return QStringLiteral("the topics you've ticked");
    return QStringLiteral("the %1 %2 you've ticked") .arg(*count).arg(*count == 1 ? QStringLiteral("topic")
                                                                                  : QStringLiteral("topics"));
}

Explainer explainer(const PageFacts& facts)
{
    Explainer result;
    if (facts.taughtOnly) {
        if (facts.allTopics) {
            result.text =
                QStringLiteral("Every topic in the outline is open to Flash and daily tests. Your ticks "
                                         "still count: daily tests put what you taught most recently first");
            if (facts.statesEnabled && !facts.planActive)
                result.text += QStringLiteral(", and each ticked topic keeps its topic test");
            result.text += QStringLiteral(".");
        } else if (facts.anyTicked) {
            result.text = QStringLiteral("Students get questions only from ") +
                                         tickedTopics(facts.tickedTopicCount) +
                                         QStringLiteral(". Tick a topic to open it.");
        } else {
            result.lead = QStringLiteral("Nothing is open yet.");
            result.text =
                QStringLiteral(" Students get no Flash or daily-test questions from this course until you "
                                         "tick a topic or switch on All topics.") +
                               topicTestLine(facts);
        }
        return result;
    }
    const QString plan = facts.planActive ? kTaughtStudyPlanToo : QString();
    if (facts.anyTicked)
        result.text = QStringLiteral("Students flash only from ticked topics") + plan +
                                     QStringLiteral(". The other topics stay closed until you tick them.");
    else
        result.text =
            QStringLiteral("Every topic in the outline is open to Flash. Ticking your first topic closes "
                                     "the rest: students will flash only from the topics you tick") +
                           plan + QStringLiteral(".");
    result.text += topicTestLine(facts);
    return result;
}

QString allTopicsSubtitle(bool on, const std::optional<QString>& by, const std::optional<Instant>& at)
{
    if (!on) return QStringLiteral("Off: students get questions only from the topics you tick.");
    QString text = QStringLiteral("On: every topic in the outline is open.");
    if (const auto who = whoAndWhen(by, at)) text += QStringLiteral(" ") + *who;
    return text;
}

QString subtopicCountTitle(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" subtopic") : QStringLiteral(" subtopics"));
}

Question firstTickQuestion(const PageFacts& facts)
{
    Question q;
    q.title = QStringLiteral("This closes the other topics");
    q.body = QStringLiteral("Students will flash only from the topics you tick");
    if (facts.planActive) q.body += QStringLiteral(", and those the study plan has opened");
    q.body += QStringLiteral(". You can open all topics again at any time.");
    if (facts.statesEnabled && !facts.planActive)
        q.body += QStringLiteral(" Ticking a whole topic also draws a 20-question topic test for the class; you can "
                                 "edit or redraw it until the first student sits it.");
    q.confirm = QStringLiteral("Tick it");
    return q;
}

Question untickQuestion(const std::optional<QString>& topicTitle)
{
    const QString name = topicTitle && !topicTitle->isEmpty() ? *topicTitle : QStringLiteral("this topic");
    return {QStringLiteral("Untick ") + name +
        QStringLiteral("?"),
            QStringLiteral("Students who haven't passed it go back to Not taught, and its topic test takes no new "
                           "sittings until you tick it again. Their progress is kept."),
                QStringLiteral("Untick")};
}

Question clearQuestion()
{
    return {QStringLiteral("Open all topics again?"),
        QStringLiteral("Every tick on this course comes off, and students can flash from every topic in the "
                           "outline again."),
                       QStringLiteral("Open all topics")};
}

Question allTopicsQuestion(bool on, const PageFacts& facts)
{
    const bool titled = facts.title && !facts.title->isEmpty();
    if (on)
        return {QStringLiteral("Open every topic?"),
            QStringLiteral("Students can get questions from every topic in ") +
                           (titled ? *facts.title + QStringLiteral("'s") : QStringLiteral("this course's")) +
                                         QStringLiteral(" outline, taught or not. Your ticks are kept."),
                                                        QStringLiteral("Open all topics")};
    if (facts.anyTicked)
        return {QStringLiteral("Back to ticked topics only?"),
                               QStringLiteral("Students will get questions only from ") +
                                              tickedTopics(facts.tickedTopicCount) +
                                              QStringLiteral("."), QStringLiteral("Switch off")};
    return {QStringLiteral("Close every topic?"),
                           QStringLiteral("Nothing is ticked, so students will get no questions from ") +
                                          (titled ? *facts.title : QStringLiteral("this course")) +
                                               QStringLiteral(" until you tick a topic."),
                                                              QStringLiteral("Switch off")};
}

Question redrawQuestion(const FlashClassTopicTestDto& test)
{
    const QString count =
        test.questionCount ? QString::number(*test.questionCount) + QStringLiteral(" ") : QString();
    return {QStringLiteral("Draw a fresh paper?"),
                           QStringLiteral("The ") + count +
                                          QStringLiteral("questions are replaced. Nobody has sat it yet."),
                                                         QStringLiteral("Redraw")};
}

QString topicTestHeadline(const FlashClassTopicTestDto& test)
{
    QString line = test.questionCount ? QStringLiteral("Topic test · %1 questions").arg(*test.questionCount)
                                      : QStringLiteral("Topic test");
    if (test.thin.value_or(false))
        line += QStringLiteral(": this topic has few questions");
    else if (!test.editable.value_or(false))
        line += QStringLiteral(" · students have sat it, so it can't change");
    return line;
}

std::optional<CheckLines> checkLines(const FlashClassTopicTestDto& test, bool hasTutor)
{
    const QString check = test.checkStatus.value_or(QString());
    const bool canEdit = test.canEdit.value_or(false);
    const QString when = taughtWhen(test);
    if (check == kTaughtHeld) {
        if (canEdit && hasTutor)
            return CheckLines{
                QStringLiteral("Waiting for your check"), QMStatusTone::caution, QString(),
                               QStringLiteral("Students can't sit it yet. It opens by itself at ") + when +
                                              QStringLiteral(" unless you approve it sooner.")};
        if (canEdit)
            return CheckLines{QStringLiteral("Not checked yet"), QMStatusTone::caution, QString(),
                                             QStringLiteral("Opens to students by itself at ") + when +
                                                            QStringLiteral(" unless you approve it sooner.")};
        if (hasTutor)
            return CheckLines{
                QStringLiteral("Waiting for the tutor's check"), QMStatusTone::caution, QString(),
                               QStringLiteral("Opens to students by itself at ") + when +
                                              QStringLiteral(" unless the tutor approves it sooner.")};
        return CheckLines{QStringLiteral("Not checked yet"), QMStatusTone::neutral,
                                         QStringLiteral("opens to students by itself at ") + when, QString()};
    }
    if (check == kTaughtApproved) {
        QString who =
            test.approvedByYou.value_or(false) ? QStringLiteral("you")
                                               : test.approvedBy.value_or(QStringLiteral("the tutor"));
        QString beside = QStringLiteral("by ") + who;
        const auto at = test.approvedAt ? test.approvedAt : test.opensAt;
        if (at) beside += QStringLiteral(", ") + flash::dayTime(*at);
        if (test.editable.value_or(false)) beside += QStringLiteral(" · open to students");
        return CheckLines{QStringLiteral("Checked"), QMStatusTone::positive, beside, QString()};
    }
    if (check == kTaughtOpenedUnchecked)
        return CheckLines{QStringLiteral("Not checked"), QMStatusTone::neutral,
                                         QStringLiteral("opened by itself on ") + when, QString()};
    return std::nullopt;
}

std::optional<QString> tutorOnlyLine(const FlashClassTopicTestDto& test, bool hasTutor)
{
    if (!test.editable.value_or(false) || test.canEdit.value_or(false)) return std::nullopt;
    const bool isHeld = test.checkStatus == kTaughtHeld;
    if (isHeld && !hasTutor) return std::nullopt;
    return isHeld ? QStringLiteral("Only the course's tutor can change or approve the paper.")
                  : QStringLiteral("Only the course's tutor can change the paper.");
}

} // namespace qm::taught
