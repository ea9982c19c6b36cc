#pragma once
// Numbered gaps of cloze passages, how a question's place in its passage is worded, and the
// switch that lets other screens treat passage questions as such.
#include <QString>

#include <optional>

namespace qm {

class ClozeGaps
{
public:
    // Gap labels: "(1)" to "(999)", "(—)" or "(-)", optionally in bold markers, then at least
    // three underscores (each optionally escaped).
    static const char* const gapPattern;

    static int count(const std::optional<QString>& passage);
    // "this question is gap (N) of M" when the passage has at least N gaps, else without " of M".
    static QString gapLine(int gap, const QString& passage);
    static std::optional<QString> passageDetail(std::optional<int> gap, const QString& passage);
    // "Question 3", or "Questions 3–6".
    static QString questionRange(int first, int last);
};

// Feature switches as this library needs them; the application's feature-flag service
// implements it.
class FeatureSwitches
{
public:
    virtual ~FeatureSwitches() = default;
    virtual bool isEnabled(const QString& name) const = 0;
};

// True when the service is there and its switch "passage_everywhere" is on.
bool passageEverywhereEnabled(const FeatureSwitches* switches);

} // namespace qm
