#pragma once
// The reading passage of the test player: the card that folds it (PassageCard), its own scroll
// area that brings the highlighted cloze gap into sight (PassageScroll), the panel above the
// questions that shows the passage of the moment (PassagePanel) and the line before a passage's
// first question in the scrolling layout (PassageMarker).
//
//   auto* panel = new qm::PassagePanel(controller, registry);
//   panel->setLimit(area.height() * 0.4);                  // the panel's height limit
//
// Keys: the panel "passage-panel", its card "passage-card", the header button "passage-header",
// the passage text "passage-text" (its highlighted gap is keyed "passage-gap"), the scroll area
// "passage-scroll"; a marker "passage-marker-<index>" with its button "show-passage-<index>".
#include "widgets/qm_pressable.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPropertyAnimation;

namespace qm {

class MarkdownV1View;
class QMLabel;
class ServiceRegistry;
class TestPlayerController;

// The passage text in an area of its own with an always visible scroll bar, following the gap.
class PassageScroll : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr double gapAt = 0.30; // the gap's place, as a share of the area's height
    static constexpr int followMs = 250;
    static constexpr int barRoom = 12;
    static inline const QString gapKey = QStringLiteral("passage-gap");

    PassageScroll(ServiceRegistry& registry, QWidget* parent = nullptr);
    // Shows the text with the gap highlighted; a change of either follows once laid out.
    void show(const QString& text, std::optional<int> gap);
    using QScrollArea::show;
    void setLimit(int limit);
    MarkdownV1View* view() const { return _view; }
    // Where the gap should bring the scroll position (none without a laid-out gap).
    std::optional<int> gapTarget() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent*) override;

private:
    void follow(bool textChanged);
    void tryFollow();
    void schedule();

    MarkdownV1View* _view;
    QWidget* _content;
    int _limit = 200;
    QPropertyAnimation* _animation;
    bool _pending = false;
    bool _pendingText = false;
    bool _scheduled = false;
};

class PassageCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ruleGap = 12;
    static constexpr int bookSize = 18;
    static constexpr int expandSize = 20;

    struct Values
    {
        std::optional<QString> title;
        QString body;
        int count = 0;
        bool expanded = true;
        int bodyLimit = 80;
        std::optional<QString> detail;
        std::optional<int> highlightedGap;
    };

    PassageCard(ServiceRegistry& registry, std::function<void()> toggle, QWidget* parent = nullptr);
    void show(const Values& values);
    using QWidget::show;

    QString heading() const;
    bool expanded() const { return _values.expanded; }
    PassageScroll* scroll() const { return _scroll; }
    QWidget* header() const;

private:
    class Header;
    Values _values;
    std::function<void()> _toggle;
    Header* _header;
    QWidget* _rule;
    PassageScroll* _scroll;
};

class PassagePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 720;
    static constexpr int bodyRoom = 96; // the card's header and padding around the body
    static constexpr int minBodyLimit = 80;
    static constexpr double areaShare = 0.40;
    static inline const QString key = QStringLiteral("passage-panel");

    PassagePanel(TestPlayerController& controller, ServiceRegistry& registry, QWidget* parent = nullptr);
    void setLimit(int limit);
    int limit() const { return _limit; }
    PassageCard* card() const { return _card; }
    // The body height limit for a panel limit: limit - 96, never below 80.
    static int bodyLimitFor(int limit);

    // Shows what the controller's shown passage now is (it follows by itself a turn later).
    void refresh();

Q_SIGNALS:
    // What the panel shows changed (its height may have).
    void changed();

private:
    TestPlayerController& _controller;
    PassageCard* _card;
    int _limit = 240;
    std::optional<QString> _shownId;
};

class PassageMarker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int iconSize = 16;
    PassageMarker(TestPlayerController& controller, int index, QWidget* parent = nullptr);
    QString text() const;

private:
    QMLabel* _label = nullptr;
};

} // namespace qm
