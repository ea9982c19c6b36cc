#include "app/features/progress/controllers/class_test_controllers.h"

#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/paged_list.h"

#include "app/core/http/api_error_mapper.h"
#include "platform/state/failure_text.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace qm {

Q_LOGGING_CATEGORY(lcClassTest, "qm.progress.classtest", QtWarningMsg)

// --- PaperAttempt ------------------------------------------------------------------------------

std::vector<PaperAttempt> PaperAttempt::fromArguments(const QVariant& value)
{
    std::vector<PaperAttempt> result;
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList) return result;
    const QVariantList list = value.toList();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariant& element = list.at(i);
        if (element.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap map = element.toMap();
        const QVariant id = map.value(QStringLiteral("attemptId"));
        if (id.typeId() != QMetaType::QString || id.toString().isEmpty()) continue;
        PaperAttempt attempt;
        attempt.attemptId = id.toString();
        const QVariant number = map.value(QStringLiteral("number"));
        bool ok = false;
        const qint64 n = number.toLongLong(&ok);
        const bool numeric = number.typeId() == QMetaType::Int || number.typeId() == QMetaType::LongLong ||
                             number.typeId() == QMetaType::UInt || number.typeId() == QMetaType::ULongLong;
        attempt.number = numeric && ok ? n : qint64(i + 1);
        result.push_back(attempt);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    return result;
}

QVariantList PaperAttempt::toArguments(const std::vector<qm::api::TestTakerAttemptDto>& attempts)
{
    QVariantList list;
    qint64 place = 0;
    for (const auto& a : attempts) {
        // An entry without an id is not handed on, and takes no place in the numbering.
        if (!a.attemptId) continue;
        ++place;
        list.append(QVariantMap{{QStringLiteral("attemptId"), *a.attemptId},
                                 {QStringLiteral("number"), a.number.value_or(place)}});
    }
    return list;
}

// --- ClassTestResultsController ----------------------------------------------------------------

ClassTestResultsController::ClassTestResultsController(std::shared_ptr<AnalyticsService> analytics,
                                                       QString id, QString heading, QString label,
                                                       NavigateTo toNamed)
    : testId(std::move(id)),
      title(std::move(heading)),
      spaceLabel(std::move(label)),
      _analytics(std::move(analytics)),
      _toNamed(std::move(toNamed))
{}

namespace {

QCoro::Task<ClassTestResultsController::Questions> questionPage(std::shared_ptr<AnalyticsService> analytics,
                                                                QString basis, QString testId)
{
    DecodedPage<qm::api::ClassTestQuestionResultDto> page;
    try {
        auto reading = analytics->classTestQuestionResults(basis, 0, testId);
        page = co_await std::move(reading);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        logFailure(lcClassTest(), QtWarningMsg, "Could not read a class test's question results:",
                   ApiErrorMapper::logSummary(std::current_exception()).toUtf8().constData());
        throw;
    }
    ClassTestResultsController::Questions q;
    q.items = std::move(page.items);
    q.total = std::max<qint64>(page.total, qint64(q.items.size()));
    co_return q;
}

} // namespace

void ClassTestResultsController::reload()
{
    auto analytics = _analytics;
    const QString id = testId;
    const QString b = basis.peek();
    launch(takers.run([analytics, id, b] { return analytics->classTestResults(id, b); }));
    reloadQuestions();
}

void ClassTestResultsController::reloadQuestions()
{
    auto analytics = _analytics;
    const QString id = testId;
    const QString b = basis.peek();
    launch(questions.run([analytics, id, b] { return questionPage(analytics, b, id); }));
}

void ClassTestResultsController::setBasis(const QString& value)
{
    if (!bases.contains(value) || !basis.set(value)) return;
    reload();
}

bool ClassTestResultsController::hasMore() const { return hasMorePages(questions()); }

Job<> ClassTestResultsController::loadMore()
{
    const QString b = basis.peek();
    return loadNextPage(
        questions, loadingMore,
        [this, b](qint64 page) { return _analytics->classTestQuestionResults(b, page, testId); },
        [this, b](Questions after,
                  DecodedPage<qm::api::ClassTestQuestionResultDto> page) -> std::optional<Questions> {
            // A page of another basis than the one now shown is dropped.
            if (b != basis.peek()) return std::nullopt;
            for (auto& item : page.items)
                after.items.push_back(std::move(item));
            ++after.page;
            if (page.total > 0) after.total = page.total;
            return after;
        });
}

void ClassTestResultsController::openPaper(const qm::api::TestTakerResultDto& taker)
{
    if (!taker.attemptId || !_toNamed) return;
    QVariantMap arguments{{QStringLiteral("name"), taker.name.value_or(QStringLiteral("Student"))},
                           {QStringLiteral("attempts"), PaperAttempt::toArguments(taker.attempts.value_or(
                                                            std::vector<qm::api::TestTakerAttemptDto>{}))}};
    _toNamed(Routes::studentPaperPath(testId, *taker.attemptId), arguments);
}

void ClassTestResultsController::openQuestion(const qm::api::ClassTestQuestionResultDto& question)
{
    if (!question.questionId || !_toNamed) return;
    QVariantMap arguments{{QStringLiteral("basis"), basis.peek()},
                           {QStringLiteral("number"), question.position.value_or(0) + 1},
                            {QStringLiteral("stem"), question.stem.value_or(QString())}};
    _toNamed(Routes::questionChoicesPath(testId, *question.questionId), arguments);
}

ClassTestResultsController::Summary
ClassTestResultsController::summarise(const std::vector<qm::api::TestTakerResultDto>& takers)
{
    Summary s;
    double sum = 0;
    for (const auto& t : takers) {
        ++s.students;
        if (!t.percentage) continue;
        ++s.sat;
        if (*t.percentage >= 50) ++s.passed;
        sum += *t.percentage;
    }
    if (s.sat > 0) s.average = sum / s.sat;
    return s;
}

QString ClassTestResultsController::remarkLine(const qm::api::TestTakerResultDto& t)
{
    if (!t.rescoredAt) return {};
    if (t.previousPointsAwarded) {
        if (t.previousPointsAwarded == t.pointsAwarded) return {};
        return QStringLiteral("Re-marked · was ") + QString::number(*t.previousPointsAwarded);
    }
    if (t.previousPercentage) {
        const qint64 before = std::llround(*t.previousPercentage);
        if (t.percentage && std::llround(*t.percentage) == before) return {};
        return QStringLiteral("Re-marked · was ") + QString::number(before) + QLatin1Char('%');
    }
    return {};
}

QString ClassTestResultsController::standingLine(const qm::api::TestTakerResultDto& t)
{
    const QString status = t.status.value_or(QString());
    if (status == u"NOT_STARTED") return QStringLiteral("Not started");
    if (status == u"IN_PROGRESS") return QStringLiteral("In progress");
    if (!t.percentage) return QStringLiteral("Awaiting marking");
    if (t.pointsAwarded && t.pointsPossible)
        return QString::number(*t.pointsAwarded) +
               QStringLiteral(" of ") + QString::number(*t.pointsPossible) + QStringLiteral(" correct");
    return QStringLiteral("Submitted");
}

// --- StudentPaperController --------------------------------------------------------------------

namespace {

std::vector<PaperAttempt> withOwn(std::vector<PaperAttempt> others, const QString& own)
{
    if (own.isEmpty()) return others;
    for (const auto& a : others)
        if (a.attemptId == own) return others;
    others.insert(others.begin(), PaperAttempt{own, 0});
    return others;
}

} // namespace

StudentPaperController::StudentPaperController(std::shared_ptr<AttemptService> service, QString id,
                                               QString student, std::vector<PaperAttempt> others)
    : name(std::move(student)),
      attempts(withOwn(std::move(others), id)),
      attemptId(id),
      _attempts(std::move(service))
{}

void StudentPaperController::reload()
{
    auto service = _attempts;
    const QString id = attemptId.peek();
    if (id.isEmpty()) return;
    LoadOptions options;
    options.restart = true;
    launch(paper.run([service, id] { return service->staffView(id); }, options));
}

void StudentPaperController::show(const QString& id)
{
    if (!attemptId.set(id)) return;
    reload();
}

QString StudentPaperController::handedInLine(const std::optional<QString>& submittedBy)
{
    if (submittedBy == u"TIME_UP") return QStringLiteral("Handed in when the time ran out.");
    if (submittedBy == u"TEST_ENDED") return QStringLiteral("Handed in when the test was ended.");
    return {};
}

// --- QuestionChoicesController -----------------------------------------------------------------

QuestionChoicesController::QuestionChoicesController(std::shared_ptr<AnalyticsService> analytics,
                                                     QString test, QString question, QString countedBy,
                                                     std::optional<qint64> place, QString text,
                                                     NavigateTo toNamed)
    : testId(std::move(test)),
      questionId(std::move(question)),
      basis(std::move(countedBy)),
      number(place),
      stem(std::move(text)),
      _analytics(std::move(analytics)),
      _toNamed(std::move(toNamed))
{
    shownNumber.set(number);
    shownStem.set(stem);
}

void QuestionChoicesController::onInit()
{
    reload();
    if (!number || stem.isEmpty()) launch(findQuestion());
}

Job<> QuestionChoicesController::findQuestion()
{
    try {
        auto reading = _analytics->classTestQuestionResults(basis, 0, testId);
        const auto listed = co_await std::move(reading);
        for (const auto& q : listed.items) {
            if (q.questionId != questionId) continue;
            if (!number) shownNumber.set(q.position.value_or(0) + 1);
            if (stem.isEmpty()) shownStem.set(q.stem.value_or(QString()));
            break;
        }
    } catch (...) {
        // The page reads as "Question" without a stem.
    }
}

namespace {

QCoro::Task<QuestionChoicesController::Students> studentPage(std::shared_ptr<AnalyticsService> analytics,
                                                             QString basis, std::optional<QString> choice,
                                                             qint64 page, QString questionId, QString testId)
{
    auto answer = co_await analytics->questionChoiceStudents(basis, choice, page, questionId, testId);
    QuestionChoicesController::Students s;
    s.items = std::move(answer.items);
    s.total = std::max<qint64>(answer.total, qint64(s.items.size()));
    s.page = page;
    co_return s;
}

} // namespace

void QuestionChoicesController::reload()
{
    auto analytics = _analytics;
    std::optional<QString> c;
    if (choice.peek() != everyone) c = choice.peek();
    const QString b = basis, q = questionId, t = testId;
    LoadOptions options;
    options.restart = true;
    launch(students.run([analytics, b, c, q, t] { return studentPage(analytics, b, c, 0, q, t); }, options));
}

void QuestionChoicesController::setChoice(const QString& value)
{
    if (!choice.set(value)) return;
    reload();
}

bool QuestionChoicesController::hasMore() const { return hasMorePages(students()); }

Job<> QuestionChoicesController::loadMore()
{
    std::optional<QString> c;
    if (choice.peek() != everyone) c = choice.peek();
    return loadNextPage(
        students, loadingMore,
        [this, c](qint64 page) { return studentPage(_analytics, basis, c, page, questionId, testId); },
        [](Students after, Students page) -> std::optional<Students> {
            for (auto& s : page.items)
                after.items.push_back(std::move(s));
            after.page = page.page;
            after.total = std::max(after.total, page.total);
            return after;
        });
}

void QuestionChoicesController::openPaper(const qm::api::QuestionChoiceStudentDto& student)
{
    if (!student.attemptId || !_toNamed) return;
    QVariantMap arguments{{QStringLiteral("name"), student.name.value_or(QStringLiteral("Student"))}};
    _toNamed(Routes::studentPaperPath(testId, *student.attemptId), arguments);
}

QString QuestionChoicesController::outcomeOf(const qm::api::QuestionChoiceStudentDto& s)
{
    const QString c = s.choice.value_or(QString());
    const QString letter = s.chosenLetter ? QStringLiteral(" · ") + *s.chosenLetter : QString();
    if (c == u"RIGHT") return QStringLiteral("Right") + letter;
    if (c == u"WRONG") return QStringLiteral("Wrong") + letter;
    if (c == u"NONE") return QStringLiteral("Left blank");
    if (c == u"UNMARKED") return QStringLiteral("Not marked yet");
    return c;
}

} // namespace qm
