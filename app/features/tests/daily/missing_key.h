#pragma once
// MissingKey: one question of a daily test that has no answer key, so the test cannot be
// enabled yet; `number` is the question's 1-based position in the test.
//
//   auto keys = qm::MissingKey::fromDetails(error.details, questionIds);   // sorted by number
//
// fromDetails reads the refusal's details entry "missing" (a list; anything else gives none).
// Each element that is a map names a question: by a text "questionId" found in `questionIds`
// (its first index + 1), else by its "position" + 1 (a number's whole part, or a text holding a
// whole number, 0 when neither). Other elements are skipped. The result is sorted by number.
#include <QMap>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <vector>

namespace qm {

struct MissingKey
{
    qint64 number = 0;

    static std::vector<MissingKey> fromDetails(const QMap<QString, QVariant>& details,
                                               const std::vector<QString>& questionIds);
    friend bool operator==(const MissingKey&, const MissingKey&) = default;
};

} // namespace qm
