#pragma once
// The question card of the test player and the flash go player: the question's number (in the
// scrolling layout), its stem, the flag button, the answer input and the line that tells
// whether the answer is saved. Every action goes to the TestPlayerController; the card keeps no
// answer state of its own beyond the text being edited.
//
//   qm::Rx<bool> wide{true};                  // the window is at least 800 wide
//   auto* card = new qm::QuestionCard(controller, registry, index, question, true, wide);
//
// The answer input is lettered option rows for a choice question, a free-text field for a
// short or theory question. Inputs lock while a flash question is settled, while the go flow
// waits, while a hand-in runs and once the time is over.
//
// Keys (objectName), with <id> the question id and <L> the option letter: the card carries the
// controller's scroll key of its index; "question-stem-<id>", "flag-<id>", "option-<id>-<L>",
// "options-<id>", "answer-field-<id>", "marked-line-<id>", "no-options-<id>",
// "sync-indicator-<id>", "sync-retry-<id>".
#include "app/core/attempts/player_types.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/attempt_question_dto.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QVariantAnimation;
class QVBoxLayout;

namespace qm {

class MarkdownV1View;
class QMButton;
class QMLabel;
class QMTextArea;
class ServiceRegistry;
class TestPlayerController;

// The flag for review: an outlined flag ("Flag for review"), or a filled amber one ("Unflag").
class FlagButton : public QMIconButton
{
    Q_OBJECT
public:
    explicit FlagButton(QWidget* parent = nullptr);
    void setFlagged(bool flagged);
    bool flagged() const { return _flagged; }

protected:
    void paintGlyph(QPainter& painter, const QRectF& box, const QColor& colour) const override;

private:
    bool _flagged = false;
};

// One lettered option: the letter circle and the option's text (markdown). Space or a click
// chooses it; Up and Down move between the rows of a question. Assistive technology reads it as
// a radio button named "Option <L>", checked while chosen, in its question's OptionGroup.
class OptionRow : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int letterDiameter = 30;
    static constexpr int radius = 10;
    static constexpr qreal selectedBorder = 1.5;
    static constexpr qreal plainBorder = 1.0;
    static constexpr int lookMs = 120;
    static constexpr double lockedOpacity = 0.55;

    OptionRow(const QString& letter, const qm::api::AttemptQuestionDtoOptionsInner& option,
              ServiceRegistry& registry, std::function<void()> onTap, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool selected() const { return _selected; }
    // A locked row takes no taps; one that is not selected is faded.
    void setLocked(bool locked);
    bool locked() const { return _locked; }
    QString letter() const { return _letter; }
    MarkdownV1View* textView() const { return _text; }
    double shownOpacity() const;

    // The letter circle's diameter at the text scale in force here.
    int circleDiameter() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void nextCheckState() override {}

private:
    void applyOpacity();

    QString _letter;
    std::function<void()> _onTap;
    bool _selected = false;
    bool _locked = false;
    bool _keyboardFocus = false;
    double _look = 0; // 0 plain .. 1 selected
    MarkdownV1View* _text;
    QWidget* _circleSpace;
    QVariantAnimation* _animation;
};

// The option rows of one question, which takes one answer: to assistive technology a group of
// exclusive choices named "Choose one answer".
class OptionGroup : public QWidget
{
    Q_OBJECT
public:
    static inline const QString accessibleNameText = QStringLiteral("Choose one answer");
    explicit OptionGroup(QWidget* parent = nullptr);
};

// The lock line under a settled flash question.
class MarkedLine : public QWidget
{
    Q_OBJECT
public:
    static constexpr int iconSize = 16;
    static constexpr int textSize = 13;
    explicit MarkedLine(std::optional<bool> verdict, QWidget* parent = nullptr);
    void setVerdict(std::optional<bool> verdict);
    QString text() const;
    static QString textFor(std::optional<bool> verdict);

private:
    std::optional<bool> _verdict;
    QMIconView* _icon;
    QMLabel* _label;
};

// A 16-pixel icon, 4 pixels and a 12-pixel text in one colour, spoken as its text.
class StatusRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int iconSize = 16;
    static constexpr int textSize = 12;
    StatusRow(QWidget* parent = nullptr);
    // An invalid colour: the theme's secondary text.
    void set(QMIconKind icon, const QString& text, const QColor& colour);
    // A colour of the theme, looked up at every change of it.
    void set(QMIconKind icon, const QString& text, QMIconView::ThemeColor colour);
    QString text() const;

private:
    QMIconView* _icon;
    QMLabel* _label;
    QMIconView::ThemeColor _colour;
};

// The save state of one answer: nothing, "Saving…", "Saved", "Not synced yet" with Retry, or,
// for an answer the server refused for good, the server's sentence in the error colour (no
// Retry: sending it again cannot help).
class SyncIndicator : public QWidget
{
    Q_OBJECT
public:
    SyncIndicator(const QString& questionId, std::function<void()> retry, QWidget* parent = nullptr);
    // `refusal`: the server's sentence, for refused.
    void setStatus(std::optional<SyncStatus> status, const QString& refusal = QString());
    std::optional<SyncStatus> status() const { return _status; }
    static QString textFor(SyncStatus status);

private:
    std::optional<SyncStatus> _status;
    StatusRow* _row;
    QMButton* _retry;
};

// The free-text answer of a short or theory question, on the kit's multi-line field: it grows
// from its least to its most lines, then scrolls. Every change is handed on at once.
class FreeTextAnswerField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int shortLines = 4;
    static constexpr int theoryLines = 16;
    static constexpr int shortMinLines = 2;
    static constexpr int theoryMinLines = 4;

    FreeTextAnswerField(const qm::api::AttemptQuestionDto& question, TestPlayerController& controller,
                        QWidget* parent = nullptr);
    // Shows another question: its stored text replaces the text being edited; the same question
    // leaves the text alone.
    void setQuestion(const qm::api::AttemptQuestionDto& question);
    QPlainTextEdit* editor() const { return _edit; }
    QString label() const;
    int maxLines() const;
    void setLocked(bool locked);

private:
    bool theory() const;
    // Puts the stored text in the field without handing it on again.
    void showText(const QString& text);

    TestPlayerController& _controller;
    qm::api::AttemptQuestionDto _question;
    QMTextArea* _area;
    QPlainTextEdit* _edit;
    bool _applying = false;
};

// The option list or the free-text field of a question.
class AnswerInput : public QWidget
{
    Q_OBJECT
public:
    static inline const QString noOptionsText =
        QStringLiteral("This question came with no options to choose from. Skip it.");
    static constexpr int rowGap = 8;

    AnswerInput(const qm::api::AttemptQuestionDto& question, TestPlayerController& controller,
                ServiceRegistry& registry, QWidget* parent = nullptr);
    const std::vector<OptionRow*>& rows() const { return _rows; }
    FreeTextAnswerField* field() const { return _field; }

private:
    void refresh();

    qm::api::AttemptQuestionDto _question;
    QString _id;
    TestPlayerController& _controller;
    std::vector<OptionRow*> _rows;
    MarkedLine* _marked = nullptr;
    FreeTextAnswerField* _field = nullptr;
};

class QuestionCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ruleGap = 12;
    static constexpr int syncGap = 8;
    static constexpr int padding = 16;

    QuestionCard(TestPlayerController& controller, ServiceRegistry& registry, int index,
                 const qm::api::AttemptQuestionDto& question, bool showNumber, const Observable<bool>& wide,
                 QWidget* parent = nullptr);

    int index() const { return _index; }
    const QString& questionId() const { return _id; }
    AnswerInput* answerInput() const { return _input; }
    MarkdownV1View* stem() const { return _stem; }

private:
    int _index;
    QString _id;
    MarkdownV1View* _stem;
    AnswerInput* _input;
};

} // namespace qm
