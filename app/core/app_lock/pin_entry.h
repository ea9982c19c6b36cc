#pragma once
// What the lock screen and the PIN page do alike with the PINs typed into them: one action at a
// time, a fresh field after every refusal, the choose and confirm steps of a new PIN, and the
// first PIN of a new one, held only until it is confirmed and overwritten before it goes.
//
//   PinEntry<LockStep> _entry{step, {LockStep::choosePin, LockStep::confirmPin}, error, busy, attempt};
//   if (!_entry.begin()) return;                 // busy, no error; ignored while another runs
//   PinEntry<LockStep>::BusyScope guard{busy};   // in the action's coroutine
//   _entry.choose(typed);                        // held and on to confirm, or the rule's sentence
//   if (!_entry.confirms(typed)) co_return;      // the mismatch sentence, back to choose
//   _entry.refuseCheck(result);                  // a wrong PIN with its tries left, or could not check
#include "app/core/app_lock/pin_hasher.h"
#include "platform/state/rx.h"

#include <QString>

#include <optional>

namespace qm {

// The sentence for a wrong PIN with `triesLeft` further tries before the lockout.
QString wrongPinMessage(int triesLeft);

struct PinSentences
{
    static inline const QString couldNotCheck = QStringLiteral("Could not check your PIN just now. Try again.");
    static inline const QString mismatch = QStringLiteral("The two PINs did not match. Choose one again.");
};

// Overwrites a held PIN and lets it go.
inline void wipePin(std::optional<QString>& pin)
{
    if (!pin) return;
    pin->fill(QChar(u'0'));
    pin.reset();
}

// The choose step: keeps `typed` as the first PIN when it passes the PIN rule, else gives the
// rule's sentence; `typed` is overwritten either way.
inline std::optional<QString> takeFirstPin(QString& typed, std::optional<QString>& firstPin)
{
    std::optional<QString> problem = pinProblem(typed);
    if (!problem) {
        wipePin(firstPin);
        firstPin = typed;
    }
    typed.fill(QChar(u'0'));
    return problem;
}

// The PIN field's part of a controller, over the controller's own observables: `step` (of which
// `choose` and `confirm` are the steps of a new PIN), `error`, `busy` and `attempt` (part of the
// field's key, so every new attempt brings an empty field). UI thread only.
template <class Step>
class PinEntry
{
public:
    struct NewPinSteps
    {
        Step choose;
        Step confirm;
    };

    // Clears the busy flag when the action ends, however it ends. Kept out of any anonymous
    // namespace: it lives in coroutine frames.
    struct BusyScope
    {
        Rx<bool>& flag;
        ~BusyScope() { flag.set(false); }
    };

    PinEntry(Rx<Step>& step, NewPinSteps steps, Rx<std::optional<QString>>& error, Rx<bool>& busy,
             Rx<int>& attempt)
        : _step(step), _steps(steps), _error(error), _busy(busy), _attempt(attempt)
    {}
    ~PinEntry() { dropFirst(); }
    PinEntry(const PinEntry&) = delete;
    PinEntry& operator=(const PinEntry&) = delete;

    // Starts an action: false while another one runs; otherwise busy, with no error.
    bool begin()
    {
        if (_busy.peek()) return false;
        _busy.set(true);
        _error.set(std::nullopt);
        return true;
    }

    // A fresh, empty field.
    void next() { _attempt.set(_attempt.peek() + 1); }

    // `sentence` under a fresh field.
    void refuse(const QString& sentence)
    {
        _error.set(sentence);
        next();
    }

    // Goes to `step` with a fresh field and no first PIN, showing `sentence`.
    void restart(Step step, const QString& sentence)
    {
        dropFirst();
        _error.set(sentence);
        _step.set(step);
        next();
    }

    // The answer of a check that keeps the field: the wrong PIN's sentence with the tries left,
    // or that it could not be checked. Nothing for the other answers.
    void refuseCheck(const PinCheckResult& result)
    {
        if (result.check == PinCheck::wrong) refuse(wrongPinMessage(result.triesLeft));
        if (result.check == PinCheck::couldNotCheck) refuse(PinSentences::couldNotCheck);
    }

    // The choose step: `typed` is held as the first PIN and the confirm step follows, or the PIN
    // rule's sentence shows; a fresh field either way, and `typed` is overwritten.
    void choose(QString& typed)
    {
        if (const std::optional<QString> problem = takeFirstPin(typed, _first))
            _error.set(problem);
        else
            _step.set(_steps.confirm);
        next();
    }

    // The confirm step: true when `typed` is the first PIN. Otherwise both are overwritten and
    // the choose step starts again with the mismatch sentence.
    bool confirms(QString& typed)
    {
        if (_first && typed == *_first) return true;
        typed.fill(QChar(u'0'));
        restart(_steps.choose, PinSentences::mismatch);
        return false;
    }

    void dropFirst() { wipePin(_first); }
    bool holdsFirst() const { return _first.has_value(); }

private:
    Rx<Step>& _step;
    NewPinSteps _steps;
    Rx<std::optional<QString>>& _error;
    Rx<bool>& _busy;
    Rx<int>& _attempt;
    std::optional<QString> _first;
};

} // namespace qm
