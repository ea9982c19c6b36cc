#pragma once
// ChatSearchController: the message search ("/home/chat/search"), across every conversation or
// inside one (the route's "channelId" and "title"). Typing searches 350 ms after the last change
// of the trimmed text (on the page's clock); submitting searches at once. Only the newest
// search's answers (its first page and its older pages) change what is shown.
//
//   c->query.set(u"ven"_s);       // the field writes here; a search follows after the pause
//   c->launch(c->search(text));   // the field's submit
//   c->launch(c->loadMore());     // "Show older"
//   c->open(hit);                 // opens the conversation at the message, or closes with its id
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/model/chat_search_hit_dto.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ChatEngine;
class Navigator;

class ChatSearchController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds typingPause{350};

    struct Deps
    {
        std::optional<QString> channelId;
        std::optional<QString> title;
        std::shared_ptr<ChatEngine> engine;
        Navigator* navigator = nullptr;
        Clock* clock = nullptr; // none: Clock::instance()
    };

    explicit ChatSearchController(Deps deps);
    void onInit() override;
    void onClose() override;

    const std::optional<QString> channelId;
    const std::optional<QString> title;
    Rx<QString> query{QString()};
    Rx<std::vector<qm::api::ChatSearchHitDto>> hits;
    Rx<bool> loading{false};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<QStringList> terms;
    Rx<bool> searched{false};
    Rx<std::optional<qint64>> nextBefore{std::nullopt};

    [[nodiscard]] Job<> search(QString text);
    [[nodiscard]] Job<> loadMore();
    void open(const qm::api::ChatSearchHitDto& hit);

    // The search words of a text: runs of letters and digits, lower-cased, of two characters
    // or more, each once, in the order they first occur.
    static QStringList termsOf(const QString& text);

private:
    void onQuery(const QString& text);
    Clock& clock() const;

    Deps _deps;
    QString _shownQuery;
    QString _lastText;
    TimerHandle _debounce;
    int _generation = 0;
};

// One run of an excerpt: its text and whether it is marked as matching.
struct ExcerptRun
{
    QString text;
    bool marked = false;
    bool operator==(const ExcerptRun&) const = default;
};

// The excerpt as runs: the start of each word, as far as the longest term it starts with, is
// marked; nothing is marked when lower-casing changes the text's length.
std::vector<ExcerptRun> highlighted(const QString& excerpt, const QStringList& terms);

} // namespace qm
