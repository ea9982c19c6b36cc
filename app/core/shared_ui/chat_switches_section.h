#pragma once
// The "Chat" section of a class's or group's settings page, over a ChatSwitches: chat on or off,
// staff oversight, pictures and the chat controls block (who may post, slow mode, quiet hours,
// the log of changes). Every change is sent at once; the controls show the server's answer.
//
//   auto* section = new qm::ChatSwitchesSection(switches, spaceId, u"Class"_s, /*divider=*/false);
//
// Keys (objectName): "chat-switches", "chat-enabled", "chat-oversight", "chat-images",
// "chat-switches-error", "chat-controls", "chat-control-changes", "chat-posting",
// "chat-posting-note", "chat-slow-mode", "chat-quiet-hours", "chat-quiet-start",
// "chat-quiet-end", "chat-quiet-zone"; the change log: "chat-control-changes-sheet",
// "chat-control-change", "chat-changes-more", "chat-changes-retry", "chat-changes-empty",
// "chat-changes-error".
#include "platform/state/job.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ChatSwitches;

class ChatSwitchesSection : public QWidget
{
    Q_OBJECT
public:
    ChatSwitchesSection(std::shared_ptr<ChatSwitches> switches, std::optional<QString> spaceId, QString noun,
                        bool divider, QWidget* parent = nullptr);

private:
    std::shared_ptr<ChatSwitches> _switches;
};

class ChatControlsBlock : public QWidget
{
    Q_OBJECT
public:
    ChatControlsBlock(std::shared_ptr<ChatSwitches> switches, std::optional<QString> spaceId,
                      QWidget* parent = nullptr);

private:
    std::shared_ptr<ChatSwitches> _switches;
};

// The log of changes to the chat controls, in a bottom sheet up to 75 % of the window's height;
// it opens once the first page has been asked for, so it starts at the height of what it lists.
[[nodiscard]] Job<> showChatControlChangesSheet(std::shared_ptr<ChatSwitches> switches,
                                                std::optional<QString> spaceId);

class ChatControlChangesSheet : public QWidget
{
    Q_OBJECT
public:
    ChatControlChangesSheet(std::shared_ptr<ChatSwitches> switches, std::optional<QString> spaceId,
                            QWidget* parent = nullptr);

private:
    std::shared_ptr<ChatSwitches> _switches;
};

} // namespace qm
