#pragma once
// QuestionAssetResolver: what the question text uses of the question bank: the short-lived
// download address of a question asset. The study services' QuestionBankService implements
// this interface and is registered under it as well as its own type.
//
//   if (auto bank = registry.findOrNull<qm::QuestionAssetResolver>())
//       QString address = co_await bank->resolveAssetUrl(assetId);   // throws when it fails
#include <QCoro/QCoroTask>
#include <QString>

namespace qm {

class QuestionAssetResolver
{
public:
    virtual ~QuestionAssetResolver() = default;

    // The asset's download address (a remembered one while it has not expired); fails when
    // the request fails or the answer holds no address.
    [[nodiscard]] virtual QCoro::Task<QString> resolveAssetUrl(QString assetId) = 0;
};

} // namespace qm
