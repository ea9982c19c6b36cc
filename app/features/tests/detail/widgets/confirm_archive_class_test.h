#pragma once
// The question before a class test is archived for everyone: true only for "Archive for
// everyone"; "Cancel" or any dismissal gives false. Key "archive-class-test".
#include <QCoro/QCoroTask>

namespace qm {

[[nodiscard]] QCoro::Task<bool> confirmArchiveClassTest();

} // namespace qm
