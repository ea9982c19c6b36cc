#pragma once
// A typed set of extra colours registered on a theme. Extensions are immutable and shared;
// create them with std::make_shared so interpolation can hand back the same object.
#include <QColor>

#include <memory>

namespace qm {

class ThemeExtension : public std::enable_shared_from_this<ThemeExtension>
{
public:
    virtual ~ThemeExtension() = default;
    // Field by field interpolation towards `other` at t (0..1). When `other` is not an extension
    // of the same type, gives this extension itself.
    virtual std::shared_ptr<const ThemeExtension> lerp(const ThemeExtension* other, double t) const = 0;
};

// Shared body of the extensions' lerp: every colour field of T listed by T::fields().
template <typename T>
std::shared_ptr<const ThemeExtension> lerpExtension(const T& self, const ThemeExtension* other, double t)
{
    const T* that = dynamic_cast<const T*>(other);
    if (!that) return self.shared_from_this();
    auto result = std::make_shared<T>(self);
    auto out = result->fields();
    const auto a = self.fields();
    const auto b = that->fields();
    for (std::size_t i = 0; i < out.size(); ++i)
        *out[i] = lerpColor(*a[i], *b[i], t);
    return result;
}

QColor lerpColor(const QColor& a, const QColor& b, double t);

} // namespace qm
