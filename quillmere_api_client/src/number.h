#pragma once
// A JSON number that keeps its kind: an integer read from JSON stays an integer, a fraction a double.
#include <QtGlobal>

namespace qm::api {

class Number
{
public:
    Number() = default;
    Number(qint64 integer) : integer_(integer), isInteger_(true) {}
    Number(int integer) : integer_(integer), isInteger_(true) {}
    Number(double value) : double_(value), isInteger_(false) {}

    bool isInteger() const { return isInteger_; }
    qint64 toInteger() const { return isInteger_ ? integer_ : static_cast<qint64>(double_); }
    double toDouble() const { return isInteger_ ? static_cast<double>(integer_) : double_; }

    // Integers compare exactly; otherwise by double value (1 == 1.0; NaN equals nothing).
    friend bool operator==(const Number& a, const Number& b)
    {
        if (a.isInteger_ && b.isInteger_) return a.integer_ == b.integer_;
        return a.toDouble() == b.toDouble();
    }

private:
    qint64 integer_ = 0;
    double double_ = 0;
    bool isInteger_ = true;
};

} // namespace qm::api
