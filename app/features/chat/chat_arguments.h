#pragma once
// The navigation arguments of a conversation: a map with "title" (text), "avatar" (an AvatarDto
// held in the QVariant) and "jumpTo" (a message id).
#include "quillmere_api_client/model/avatar_dto.h"

#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

#include <optional>

Q_DECLARE_METATYPE(qm::api::AvatarDto)

namespace qm::chat {

inline QVariantMap conversationArguments(const std::optional<QString>& title,
                                         const std::optional<qm::api::AvatarDto>& avatar,
                                         const std::optional<QString>& jumpTo = std::nullopt)
{
    QVariantMap map;
    if (title) map.insert(QStringLiteral("title"), *title);
    if (avatar) map.insert(QStringLiteral("avatar"), QVariant::fromValue(*avatar));
    if (jumpTo) map.insert(QStringLiteral("jumpTo"), *jumpTo);
    return map;
}

} // namespace qm::chat
