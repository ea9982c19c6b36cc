#pragma once
// ReviewCodeController: the page "/review", where a shared device (a classroom laptop or a
// projector) joins the review a tutor opened, by typing its code. No account is needed.
//
//   controller->setCode(field->text());     // the field's edits, in display form ("K7QM-4TXP")
//   controller->join();                     // 8 letters and digits: joins; else a sentence
//   controller->backToLogin();              // "/home/feed" when signed in, else "/login"
//
// A device that already holds a live joined review never shows the form: once the page is
// shown it goes straight to "/review/session". A join in flight ignores further presses. A
// refused join shows the server's own message when it sent one, else a sentence for 404, 409
// and 429, else the mapped message; the typed code stays, and the next edit clears the line.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Navigator;
class ReviewService;
class ServiceRegistry;

class ReviewCodeController : public Controller
{
    Q_OBJECT
public:
    static inline const QString incompleteMessage =
        QStringLiteral("A code has 8 letters and numbers, like K7QM-4TXP.");
    static inline const QString unknownCodeMessage =
        QStringLiteral("That code isn't working. Check it with your tutor.");
    static inline const QString fullMessage =
        QStringLiteral("This review is already open on 3 devices. Ask your tutor for a new code.");
    static inline const QString tooManyMessage =
        QStringLiteral("Too many wrong codes from here. Wait a few minutes, then try again.");

    struct Deps
    {
        std::shared_ptr<ReviewService> review; // required
        // AuthService::hasSession; none without an auth service.
        std::function<QCoro::Task<bool>()> hasSession;
        // Replaces the whole page stack.
        std::function<void(const QString& route)> replaceAll;

        // ReviewService from the registry, AuthService when registered, the page's navigator.
        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator);
    };

    explicit ReviewCodeController(Deps deps);

    Rx<QString> code{QString()};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> joining{false};

    bool signedIn() const { return _signedIn; }

    void onInit() override;
    void onReady() override;

    void setCode(const QString& text);
    bool isComplete() const;
    void join();
    void backToLogin();
    bool resumeIfJoined();

    // What a refused join tells the person at the screen.
    static QString refusalSentence(std::exception_ptr failure);

private:
    [[nodiscard]] Job<> askSession();
    [[nodiscard]] Job<> joinJob(QString code);

    Deps _deps;
    bool _signedIn = false;
};

} // namespace qm
