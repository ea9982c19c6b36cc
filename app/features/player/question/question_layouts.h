#pragma once
// The two layouts of the test player's questions and the section header they share.
//
// SingleQuestionLayout: the passage panel (40 % of the height at most), then one question at a
// time in a centred column at most 720 wide, under its section's header.
// ContinuousQuestionsLayout: every question in one scrolling column, each section's header
// before its first question and a passage marker before each passage group; the passage panel
// floats over the top of the list; the layout reports the questions on screen to the controller
// after every build and scroll, and scrolls a question into sight when the controller asks.
// Question cards are built as they are needed: the ones in sight at once, the rest a few at a
// time while the event loop is idle; a question scrolled into sight, or jumped to, is built
// first. Until then a blank slot of about a card's height holds its place, and a card built
// above the top of the view keeps what is on screen where it was.
//
//   qm::Rx<bool> wide{true};
//   auto* single = new qm::SingleQuestionLayout(controller, registry, wide);
//
// Keys: "single-question", "continuous-questions", "questions-scroll", a section header
// "section-header-<position>".
#include "platform/state/rx.h"
#include "quillmere_api_client/model/test_section_dto.h"

#include <QWidget>

#include <vector>

class QScrollArea;
class QTimer;
class QVBoxLayout;
class QVariantAnimation;

namespace qm {

class PassagePanel;
class QMLabel;
class QuestionCard;
class ServiceRegistry;
class TestPlayerController;
struct PlayerScrollRequest;

class SectionHeader : public QWidget
{
    Q_OBJECT
public:
    static constexpr double titleLetterSpacing = 0.4;
    static constexpr int afterGap = 12;
    explicit SectionHeader(const qm::api::TestSectionDto& section, QWidget* parent = nullptr);
    QString title() const;
    QString subLine() const;
    bool showsWarning() const { return _warning != nullptr; }

private:
    QMLabel* _title;
    QMLabel* _sub;
    QMLabel* _warning = nullptr;
};

// A column at most 720 wide in the middle of the width, padded by the page insets.
inline constexpr int playerColumnWidth = 720;

class SingleQuestionLayout : public QWidget
{
    Q_OBJECT
public:
    SingleQuestionLayout(TestPlayerController& controller, ServiceRegistry& registry,
                         const Observable<bool>& wide, QWidget* parent = nullptr);
    QuestionCard* card() const { return _card; }
    PassagePanel* panel() const { return _panel; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void show(int index);
    using QWidget::show;

    TestPlayerController& _controller;
    ServiceRegistry& _registry;
    const Observable<bool>& _wide;
    PassagePanel* _panel;
    QScrollArea* _scroll;
    QVBoxLayout* _column;
    QWidget* _section = nullptr;
    QuestionCard* _card = nullptr;
    QString _shownId;
    int _shownIndex = -1;
};

class ContinuousQuestionsLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardGap = 16;
    static constexpr int endGap = 32;
    // The height a slot keeps for a card not built yet, until built cards tell a better one.
    static constexpr int slotHeight = 280;
    // How long one idle round may spend building cards, the pause between rounds (paints and
    // input go first) and how long the rounds wait after a scroll or a jump.
    static constexpr int idleBudgetMs = 2;
    static constexpr int roundGapMs = 1;
    static constexpr int quietMs = 100;

    ContinuousQuestionsLayout(TestPlayerController& controller, ServiceRegistry& registry,
                              const Observable<bool>& wide, QWidget* parent = nullptr);
    ~ContinuousQuestionsLayout() override;

    // One entry per question; null where the card is not built yet.
    const std::vector<QuestionCard*>& cards() const { return _cards; }
    int builtCount() const { return _built; }
    // The card of the question, built now when it was not yet (null for an index out of range).
    QuestionCard* cardAt(int index);
    PassagePanel* panel() const { return _panel; }
    QScrollArea* scrollArea() const { return _scroll; }
    // The indices of the questions on screen now (what is reported to the controller).
    std::vector<int> visibleQuestions() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void rebuild();
    void placePanel();
    void report();
    void reportSoon();
    bool scrollTo(const PlayerScrollRequest& request);
    bool scrollToNow(const PlayerScrollRequest& request);

    // Building the cards: each build swaps a slot for its card and answers how much the content
    // above the view's top grew (what the scroll position must follow); keepInPlace then lays the
    // list out at once and moves the scroll position by that much.
    int buildAt(int index);
    void buildInSight();
    void buildIdle();
    void keepInPlace(int shift);
    void holdIdleBuilds();
    int columnWidth() const;
    bool isInSight(QWidget* slot, int margin) const;

    TestPlayerController& _controller;
    ServiceRegistry& _registry;
    const Observable<bool>& _wide;
    QScrollArea* _scroll;
    QWidget* _list = nullptr;
    PassagePanel* _panel;
    std::vector<QuestionCard*> _cards;
    std::vector<QWidget*> _slots;        // the card, or the blank slot holding its place
    std::vector<QWidget*> _sectionHeads; // the heading of the section a question opens, or null
    std::vector<QString> _builtIds;
    QVBoxLayout* _column = nullptr;
    QTimer* _idle;
    int _built = 0;
    int _nextToBuild = 0; // no card before it is missing
    int _slotHeight = slotHeight;
    bool _building = false;
    bool _jumping = false; // a jump moves the list: not a scroll of the student's own
    bool _resized = false; // a card or a slot changed its height since the list was last laid out
    QVariantAnimation* _scrollAnimation;
    bool _reportPending = false;
};

} // namespace qm
