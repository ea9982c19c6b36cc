#pragma once
// Asks before a question leaves a space: "Remove this question?" with "Cancel" and "Remove".
//
//   bool sure = co_await qm::confirmRemoveQuestion(question.bankId.has_value());
//   bool sure = co_await qm::confirmRemoveQuestion();   // not known whether it is shared
//
// The text says what happens: a shared question is only hidden from this space, a question of
// the space is archived. Any other way of closing it answers false.
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace qm {

QString removeQuestionText(std::optional<bool> isShared);
[[nodiscard]] QCoro::Task<bool> confirmRemoveQuestion(std::optional<bool> isShared = std::nullopt);

} // namespace qm
