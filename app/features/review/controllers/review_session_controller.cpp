#include "app/features/review/controllers/review_session_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/core/test_review/review_service.h"
#include "app/core/widgets/confirm_dialog.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcReviewSession, "qm.review.session")

const QString kSessionCtlCancel = QStringLiteral("Cancel");

} // namespace

QCoro::Task<bool> confirmReviewStep(QString title, QString body, QString action)
{
    ConfirmDialogRequest request;
    request.title = std::move(title);
    request.text = std::move(body);
    request.cancelLabel = kSessionCtlCancel;
    request.confirmLabel = std::move(action);
    auto ask = showConfirmDialog(std::move(request));
    const std::optional<bool> answer = co_await std::move(ask);
    co_return answer.value_or(false);
}

ReviewSessionController::Deps ReviewSessionController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                          Navigator* navigator)
{
    Deps deps;
    deps.review = registry.find<ReviewService>();
    if (auto auth = registry.findOrNull<AuthService>())
        deps.hasSession = [auth] { return auth->hasSession(); };
    NavigationService navigation(navigator);
    deps.replaceAll = [navigation](const QString& route) { navigation.offAllNamed(route); };
    return deps;
}

ReviewSessionController::ReviewSessionController(Deps deps) : _deps(std::move(deps))
{
    if (!_deps.confirm) _deps.confirm = &confirmReviewStep;
}

qint64 ReviewSessionController::startPosition(const ReviewDevice& stored)
{
    qint64 start = qMax<qint64>(1, stored.position);
    if (stored.questionCount > 0 && stored.questionCount < start) start = stored.questionCount;
    return start;
}

void ReviewSessionController::onInit()
{
    device.set(_deps.review->device());
    // The service drops the joined review by itself at its expiry and on resume: the screen
    // ends with it, so nothing of the class stays shown until the next request.
    _deps.review->joined().changes(lifetime(), [this](const std::optional<ReviewDevice>& live) {
        if (!live && device.peek() && !ended.peek() && !_leaving) endReview();
    });
    if (const auto stored = device.peek()) load(startPosition(*stored));
    if (_deps.hasSession) launch(askSession(), lcReviewSession(), QStringLiteral("session check"));
}

Job<> ReviewSessionController::askSession()
{
    bool answer = false;
    try {
        auto ask = _deps.hasSession();
        answer = co_await std::move(ask);
    } catch (...) {
        answer = false; // a failed check counts as no session
    }
    signedIn.set(answer);
}

void ReviewSessionController::onReady()
{
    if (!device.peek() && !ended.peek()) _deps.replaceAll(Routes::review);
}

void ReviewSessionController::clearMarks()
{
    reveal.set(std::nullopt);
    tried.set({});
    shaking.set(std::nullopt);
    pickedRef.set(std::nullopt);
}

void ReviewSessionController::load(qint64 n)
{
    launch(loadJob(n), lcReviewSession(), QStringLiteral("question"));
}

Job<> ReviewSessionController::loadJob(qint64 n)
{
    const qint64 seq = ++_loadSeq;
    _lastAsked = n;
    loading.set(true);
    error.set(std::nullopt);
    clearMarks();
    try {
        auto fetch = _deps.review->question(n);
        qm::api::ReviewQuestionDto shown = co_await std::move(fetch);
        if (seq == _loadSeq) {
            question.set(std::move(shown));
            position.set(n);
        }
    } catch (const ReviewEndedException&) {
        if (seq == _loadSeq) endReview();
    } catch (...) {
        if (seq == _loadSeq) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (seq == _loadSeq) loading.set(false);
}

void ReviewSessionController::previous()
{
    if (ended.peek() || loading.peek() || position.peek() <= 1) return;
    load(position.peek() - 1);
}

void ReviewSessionController::next()
{
    if (ended.peek() || loading.peek() || !hasNext()) return;
    load(position.peek() + 1);
}

void ReviewSessionController::retry() { load(_lastAsked); }

void ReviewSessionController::tapOption(const QString& optionId)
{
    if (ended.peek() || isRevealed() || revealing.peek() || !question.peek()) return;
    if (tried.peek().contains(optionId)) {
        shake(optionId);
        return;
    }
    launch(revealJob(optionId), lcReviewSession(), QStringLiteral("option check"));
}

void ReviewSessionController::showAnswer()
{
    if (ended.peek() || isRevealed() || revealing.peek() || !question.peek()) return;
    launch(revealJob(std::nullopt), lcReviewSession(), QStringLiteral("answer reveal"));
}

Job<> ReviewSessionController::revealJob(std::optional<QString> optionId)
{
    const qint64 seq = _loadSeq;
    const qint64 asked = position.peek();
    revealing.set(true);
    error.set(std::nullopt);
    try {
        auto check = _deps.review->reveal(asked, optionId);
        qm::api::ReviewRevealDto answer = co_await std::move(check);
        if (seq == _loadSeq && position.peek() == asked) {
            if (answer.correct.value_or(false)) {
                tried.set({});
                shaking.set(std::nullopt);
                reveal.set(std::move(answer));
            } else if (optionId) {
                tried.update([&](QSet<QString>& set) { set.insert(*optionId); });
                shake(*optionId);
            }
        }
    } catch (const ReviewEndedException&) {
        if (seq == _loadSeq) endReview();
    } catch (...) {
        if (seq == _loadSeq) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    revealing.set(false);
}

void ReviewSessionController::shake(const QString& optionId)
{
    shaking.set(optionId);
    shakeCount.set(shakeCount.peek() + 1);
}

void ReviewSessionController::pickStudent(const std::optional<QString>& ref)
{
    if (!ref) return;
    if (pickedRef.peek() == ref) {
        pickedRef.set(std::nullopt);
        return;
    }
    pickedRef.set(ref);
}

void ReviewSessionController::endReview()
{
    ended.set(true);
    question.set(std::nullopt);
    clearMarks();
}

void ReviewSessionController::leave() { launch(leaveJob(), lcReviewSession(), QStringLiteral("leave")); }

Job<> ReviewSessionController::leaveJob()
{
    auto ask = _deps.confirm(leaveTitle, leaveBody, leaveAction);
    const bool yes = co_await std::move(ask);
    if (!yes) co_return;
    _leaving = true;
    std::exception_ptr failure;
    try {
        auto forget = _deps.review->leave();
        co_await std::move(forget);
    } catch (...) {
        failure = std::current_exception();
    }
    // The screen goes either way: a shared screen must not keep the class on show.
    if (failure)
        qCWarning(lcReviewSession) << "The joined review could not be forgotten on this device:"
                                   << ApiErrorMapper::logSummary(failure);
    _deps.replaceAll(signedIn.peek() ? Routes::homeFeed : Routes::login);
}

void ReviewSessionController::enterAnotherCode() { _deps.replaceAll(Routes::review); }

void ReviewSessionController::backToLogin()
{
    _deps.replaceAll(signedIn.peek() ? Routes::homeFeed : Routes::login);
}

QCoro::Task<std::optional<HeldFigure>> ReviewSessionController::figure(QString assetId)
{
    const auto& shown = question.peek();
    std::vector<qm::api::QuestionFigureDto> figures;
    if (shown && shown->figures) figures = *shown->figures;
    return _deps.review->figure(std::move(assetId), std::move(figures));
}

qint64 ReviewSessionController::questionCount() const
{
    const auto& shown = question.value();
    if (shown && shown->questionCount) return *shown->questionCount;
    const auto& stored = device.value();
    if (stored) return stored->questionCount;
    return 0;
}

bool ReviewSessionController::hasNext() const
{
    const qint64 count = questionCount();
    return count == 0 || position.value() < count;
}

bool ReviewSessionController::hasOptions() const
{
    const auto& shown = question.value();
    return shown && shown->options && !shown->options->empty();
}

bool ReviewSessionController::isRevealed() const
{
    const auto& shown = reveal.value();
    return shown && shown->correct.value_or(false);
}

QString ReviewSessionController::positionLine() const
{
    QString line = QStringLiteral("Q") + QString::number(position.value());
    const qint64 count = questionCount();
    if (count >= 1) line += QStringLiteral(" of ") + QString::number(count);
    return line;
}

QString ReviewSessionController::satLine() const
{
    const auto& stored = device.value();
    if (!stored) return {};
    return QString::number(stored->satCount) +
           QStringLiteral(" sat · ") + QString::number(stored->absentCount) + QStringLiteral(" didn't sit");
}

std::optional<QString> ReviewSessionController::answeredLine() const
{
    const auto& shown = question.value();
    if (!shown || !shown->answeredCount) return std::nullopt;
    return QString::number(*shown->answeredCount) +
           QStringLiteral(" answered · ") + QString::number(shown->skippedCount.value_or(0)) +
                          QStringLiteral(" left it");
}

QString ReviewSessionController::backLabel() const
{
    return signedIn.value() ? QStringLiteral("Back to Home") : QStringLiteral("Back to log in");
}

std::optional<qm::api::ReviewStudentDto> ReviewSessionController::picked() const
{
    const auto& ref = pickedRef.value();
    const auto& shown = reveal.value();
    if (!ref || !shown || !shown->wrong) return std::nullopt;
    for (const auto& student : *shown->wrong) {
        if (student.ref == ref) return student;
    }
    return std::nullopt;
}

ReviewOptionMark ReviewSessionController::markOf(const qm::api::ReviewOptionDto& option) const
{
    if (!isRevealed()) {
        return option.optionId && tried.value().contains(*option.optionId) ? ReviewOptionMark::wrong
                                                                           : ReviewOptionMark::plain;
    }
    if (option.optionId && option.optionId == reveal.value()->correctOptionId) return ReviewOptionMark::right;
    const auto student = picked();
    if (student && student->chose && option.letter == student->chose) return ReviewOptionMark::chosen;
    return ReviewOptionMark::plain;
}

} // namespace qm
