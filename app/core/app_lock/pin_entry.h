#pragma once
// What the lock screen and the PIN page do alike with the PINs typed into them: the first PIN of
// a new one is held only until it is confirmed, and every copy is overwritten before it goes.
//
//   if (auto problem = qm::takeFirstPin(typed, _firstPin)) error.set(problem);   // typed is wiped
//   qm::wipePin(_firstPin);                                                       // on close
#include "app/core/app_lock/pin_hasher.h"

#include <QString>

#include <optional>

namespace qm {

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

} // namespace qm
