#pragma once
// ChatPolicyView: the page of "/home/chat/policy": the policy's three cards, its version line
// and, opened to read, whether the user agreed; below, unless already agreed, the agree bar.
// Whether the text was read to its end comes from this page's own scroll metrics (never from
// lists nested in the cards).
//
// Keys (objectName): "chat-policy-spinner", "chat-policy-error", "chat-policy-text",
// "chat-policy-updated", "chat-policy-version", "chat-policy-agreed", "chat-policy-bar",
// "chat-policy-hint", "chat-policy-agree".
#include <QWidget>

#include <memory>

class QScrollArea;

namespace qm {

struct RouteContext;
class ChatPolicyController;
class ScreenPage;

class ChatPolicyView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatPolicyView(const RouteContext& route, QWidget* parent = nullptr);
    ChatPolicyController& controller() const { return *_c; }
    QScrollArea* text() const { return _scroll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportExtentSoon();
    void reportExtent();

    std::shared_ptr<ChatPolicyController> _c;
    ScreenPage* _page = nullptr;
    QScrollArea* _scroll = nullptr;
    bool _reportQueued = false;
};

} // namespace qm
