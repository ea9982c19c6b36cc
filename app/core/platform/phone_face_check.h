#pragma once
// PhoneFaceCheck: whether a picture shows a person's face. The avatar picture upload asks
// `canCheck()` first and calls `findsFace` only when it is true; a picture in which a face is
// found is refused.
//
//   const auto faces = qm::PhoneFaceCheck::forThisDevice();
//   if (faces->canCheck() && co_await faces->findsFace(bytes)) refuse();
//
// The desktop has no face detector: NoPhoneFaceCheck cannot check and finds no face, so no
// picture is refused for showing one.
#include <QByteArray>
#include <QCoro/QCoroTask>

#include <memory>

namespace qm {

class PhoneFaceCheck
{
public:
    virtual ~PhoneFaceCheck() = default;
    virtual bool canCheck() const = 0;
    [[nodiscard]] virtual QCoro::Task<bool> findsFace(QByteArray picture) = 0;

    // The check of the running device (NoPhoneFaceCheck on every desktop platform).
    static std::shared_ptr<PhoneFaceCheck> forThisDevice();
};

class NoPhoneFaceCheck final : public PhoneFaceCheck
{
public:
    bool canCheck() const override { return false; }
    [[nodiscard]] QCoro::Task<bool> findsFace(QByteArray picture) override;
};

} // namespace qm
