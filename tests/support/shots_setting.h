#pragma once
// Whether the tests write their shots (the screen harness's, the app walk's) as PNG files.
// CI's suite sets QM_SHOTS=off: nobody looks at them there, and encoding a shot was about two
// fifths of a shot-taking test. The window is still grabbed (laid out and painted) either way.
// `./dev shot`, `./dev walk` and a developer's `./dev test` write them.

#include <QString>
#include <QtGlobal>

namespace qm::test {

inline bool shotsWritten() { return qEnvironmentVariable("QM_SHOTS") != QStringLiteral("off"); }

} // namespace qm::test
