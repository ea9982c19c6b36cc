#pragma once
// The daily test's two questions to the staff: confirming a move of its state, and the list of
// questions that still lack an answer key.
//
//   bool sure = co_await qm::confirmDailyMove(u"Mark completed?"_s, body, u"Mark completed"_s);
//   co_await qm::showMissingKeys(keys);     // completes when closed
//
// confirmDailyMove answers true only for its filled action button (key "daily-move-confirm");
// "Cancel", Escape or a click beside it give false. showMissingKeys (key "daily-missing-keys")
// lists "Q<n> has no answer yet." per key in the given order and closes with "OK" (or a
// dismissal). Both are modal dialogs of the installed navigator's overlay layer; without one
// they answer at once (false).
#include "app/features/tests/daily/missing_key.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace qm {

[[nodiscard]] QCoro::Task<bool> confirmDailyMove(QString title, QString body, QString action);
[[nodiscard]] QCoro::Task<> showMissingKeys(std::vector<MissingKey> keys);

// The dialog's text lines ("Q3 has no answer yet.", then the advice), for the dialog and tests.
QStringList missingKeyLines(const std::vector<MissingKey>& keys);

} // namespace qm
