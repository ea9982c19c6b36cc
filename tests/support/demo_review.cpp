// Demo data: the projector's side of the review of "demo-test-2" (joined with K7QM-4TXP).
//
// The tests demo serves the sessions, the join and the questions; this adds the reveals a class
// would see: who of the 24 who sat got each question right, wrong (with the letter each chose)
// or left it, by initials; a model answer for the open questions, an explanation for the choice
// questions, and the theory question still being re-marked. "Show the answer" (no option)
// always reveals; checking a wrong option answers only "not right". A reveal for a review that
// has ended answers as the questions do (404 "REVIEW_ENDED"), so ending a review on the tutor's
// page ends it on the projector at its next step.
#include "demo_data.h"
#include "fake_service.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <array>
#include <string>

namespace qm::test {

namespace {

constexpr int kReviewQuestions = 5;

struct ReviewDemoStudent
{
    const char* ref;
    const char* label;
};

// The class as the projector shows it: initials only.
const std::array<ReviewDemoStudent, 24>& reviewDemoClass()
{
    static const std::array<ReviewDemoStudent, 24> students{{
        {"s01", "A. O."}, {"s02", "B. N."}, {"s03", "C. E."}, {"s04", "D. K."}, {"s05", "E. M."},
        {"s06", "F. T."}, {"s07", "G. A."}, {"s08", "H. I."}, {"s09", "I. U."}, {"s10", "J. B."},
        {"s11", "K. O."}, {"s12", "L. A."}, {"s13", "M. E."}, {"s14", "N. C."}, {"s15", "O. D."},
        {"s16", "P. F."}, {"s17", "Q. S."}, {"s18", "R. W."}, {"s19", "S. Y."}, {"s20", "T. O."},
        {"s21", "U. N."}, {"s22", "V. A."}, {"s23", "W. E."}, {"s24", "X. L."},
    }};
    return students;
}

QJsonObject reviewDemoStudent(int index, const QString& chose = {})
{
    const ReviewDemoStudent& s = reviewDemoClass().at(std::size_t(index));
    QJsonObject student{{"ref", s.ref}, {"label", s.label}};
    if (!chose.isEmpty()) student.insert("chose", chose);
    return student;
}

struct ReviewDemoQuestion
{
    const char* correctOption; // suffix of the right option's id; null for open answers
    int right;                 // how many of the class got it right (or answered, when open)
    int noAnswer;              // how many left it
    const char* wrongLetters;  // the letters the wrong ones chose, in turn
    const char* modelAnswer;
    const char* explanation;
    bool remarkPending;
};

const ReviewDemoQuestion& reviewDemoQuestion(qint64 position)
{
    // The first question's key is the mitochondrion, A, since its key was corrected.
    static_assert(demo::respirationQuestion.key == 0);
    static const std::array<ReviewDemoQuestion, kReviewQuestions> questions{{
        {"q1-a", 15, 2, "BCBD", nullptr,
         "Aerobic respiration happens in the **mitochondria**: glucose and oxygen give carbon dioxide, water "
         "and energy.",
         false},
        {nullptr, 20, 4, "", "Chlorophyll.", "It absorbs red and blue light and reflects green.", false},
        {nullptr, 17, 7, "",
         "Once light is plentiful, another factor (carbon dioxide concentration or temperature) limits the "
         "rate, so more light makes no difference.",
         nullptr, true},
        {"q4-a", 19, 1, "BC", nullptr, "Oxygen is released when water is split in the light reaction.",
         false},
        {"q5-a", 11, 3, "BCCBBCB", nullptr,
         "The light reaction takes place on the **thylakoid membranes** inside the chloroplasts.", false},
    }};
    return questions.at(std::size_t(position - 1));
}

QJsonObject reviewDemoReveal(qint64 position)
{
    const ReviewDemoQuestion& q = reviewDemoQuestion(position);
    const QString testPrefix = QStringLiteral("demo-test-2-");
    QJsonObject reveal{{"correct", true}, {"remarkPending", q.remarkPending}};
    const int sat = int(reviewDemoClass().size());
    QJsonArray right, wrong, none;
    int next = 0;
    for (int i = 0; i < q.right && next < sat; ++i)
        right.append(reviewDemoStudent(next++));
    const QString letters = QString::fromLatin1(q.wrongLetters);
    const int wrongCount = q.correctOption ? sat - q.right - q.noAnswer : 0;
    for (int i = 0; i < wrongCount && next < sat; ++i)
        wrong.append(reviewDemoStudent(next++, letters.isEmpty() ? QString()
                                                                 : QString(letters.at(i % letters.size()))));
    for (int i = 0; i < q.noAnswer && next < sat; ++i)
        none.append(reviewDemoStudent(next++));
    if (q.correctOption) {
        reveal.insert("correctOptionId", QString(testPrefix + QString::fromLatin1(q.correctOption)));
        reveal.insert("right", right);
        reveal.insert("wrong", wrong);
    } else {
        reveal.insert("answered", right);
    }
    reveal.insert("noAnswer", none);
    if (q.modelAnswer) reveal.insert("modelAnswer", q.modelAnswer);
    if (q.explanation) reveal.insert("explanation", q.explanation);
    return reveal;
}

} // namespace

void installReviewDemo(FakeService& service)
{
    FakeService* where = &service;
    service.route("POST", "/api/v1/review/questions/:position/reveal", [where](const FakeRequest& request) {
        const qint64 position = std::atoll(request.pathParam("position").c_str());
        // The question route knows whether the review still runs: ask it with the same token.
        httplib::Client loopback("127.0.0.1", where->port());
        const httplib::Headers headers{{"X-Review-Token", request.header("X-Review-Token")}};
        const auto asked =
            loopback.Get(("/api/v1/review/questions/" + std::to_string(position)).c_str(), headers);
        if (!asked) return FakeResponse::error(503, "UNAVAILABLE", "The review could not be checked.");
        if (asked->status != 200) return FakeResponse::json(asked->status, asked->body);
        if (position < 1 || position > kReviewQuestions)
            return FakeResponse::error(404, "NO_SUCH_QUESTION", "The test has no question there.");
        const ReviewDemoQuestion& q = reviewDemoQuestion(position);
        const QString picked = request.json.object().value("optionId").toString();
        if (!picked.isEmpty() && q.correctOption &&
            picked != QStringLiteral("demo-test-2-") + QString::fromLatin1(q.correctOption))
            return FakeResponse::json(200, QJsonObject{{"correct", false}});
        return FakeResponse::json(200, reviewDemoReveal(position));
    });
}

} // namespace qm::test
