#include "app/core/platform/phone_face_check.h"

namespace qm {

std::shared_ptr<PhoneFaceCheck> PhoneFaceCheck::forThisDevice()
{
    return std::make_shared<NoPhoneFaceCheck>();
}

QCoro::Task<bool> NoPhoneFaceCheck::findsFace(QByteArray /*picture*/) { co_return false; }

} // namespace qm
