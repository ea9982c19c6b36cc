#pragma once
// BandCounts: one number per difficulty band, always in the order easy, medium, hard.
//
//   qm::BandCounts floor = qm::BandCounts::fromJson(targets["pointFloor"]);   // {} when absent
//   int all = floor.total();
//
// fromJson reads a JSON object's "easy", "medium" and "hard" (absent or null: 0; a fraction is
// truncated towards zero); a value that is not an object gives all zeros. A member that is not
// a number, or one beyond the range of a whole number, throws BandCountsReadError.
#include <QtGlobal>

#include <rapidjson/fwd.h>

#include <stdexcept>
#include <string>

namespace qm {

class BandCountsReadError : public std::runtime_error
{
public:
    explicit BandCountsReadError(const std::string& what) : std::runtime_error(what) {}
};

struct BandCounts
{
    qint64 easy = 0;
    qint64 medium = 0;
    qint64 hard = 0;

    qint64 total() const { return easy + medium + hard; }
    static BandCounts fromJson(const rapidjson::Value* value);
    friend bool operator==(const BandCounts&, const BandCounts&) = default;
};

} // namespace qm
