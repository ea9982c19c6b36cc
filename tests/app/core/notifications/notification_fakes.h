#pragma once
// Fakes for the notification tests: a chat engine that emits events by hand, desktop toasts
// that record what they show and can be clicked, and a score-change service that counts.
#include "app/core/platform/desktop_toasts.h"
#include "app/core/seams/chat_service.h"
#include "app/core/seams/score_change_hook.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qm::testing {

class FakeChatService : public ChatService
{
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> myUserId() override
    {
        ++userIdAsked;
        if (userIdFails) throw std::runtime_error("profile unavailable");
        co_return userId;
    }

    [[nodiscard]] Disposer events(EventListener listener) override
    {
        const int key = _nextKey++;
        _listeners[key] = std::move(listener);
        return [this, key] { _listeners.erase(key); };
    }

    Rx<std::vector<qm::api::ChannelSummaryDto>>& channels() override { return conversations; }

    // Delivers one event to every listener.
    void emit(const qm::api::ChatStreamEvent& event)
    {
        const auto listeners = _listeners;
        for (const auto& [key, listener] : listeners)
            listener(event);
    }
    std::size_t listenerCount() const { return _listeners.size(); }

    std::optional<QString> userId;
    bool userIdFails = false;
    int userIdAsked = 0;
    Rx<std::vector<qm::api::ChannelSummaryDto>> conversations;

private:
    std::map<int, EventListener> _listeners;
    int _nextKey = 0;
};

class FakeDesktopToasts : public DesktopToasts
{
public:
    bool available() const override { return true; }

    [[nodiscard]] QCoro::Task<bool> setUp(ToastSetup given, ClickHandler handler) override
    {
        ++setUps;
        if (setUpThrows) throw std::runtime_error("no toast service");
        setup = given;
        onClick = std::move(handler);
        co_return true;
    }

    [[nodiscard]] QCoro::Task<bool> show(Toast toast) override
    {
        if (showThrows) throw std::runtime_error("toast refused");
        shown.append(toast);
        co_return true;
    }

    // What the system does when the user clicks a toast that carries this payload.
    void click(const QString& payload) const
    {
        if (onClick) onClick(payload);
    }

    int setUps = 0;
    bool setUpThrows = false;
    bool showThrows = false;
    ToastSetup setup;
    ClickHandler onClick;
    QList<Toast> shown;
};

class CountingScoreChangeService : public ScoreChangeHook
{
public:
    [[nodiscard]] QCoro::Task<> forgetRemarkedScores() override
    {
        ++forgotten;
        if (fails) throw std::runtime_error("cache unavailable");
        co_return;
    }

    int forgotten = 0;
    bool fails = false;
};

} // namespace qm::testing
