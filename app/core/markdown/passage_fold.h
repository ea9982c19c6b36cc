#pragma once
// PassageFold: a card holding a reading passage shared by several questions, folded to one
// header line until the user opens it.
//
//   auto* fold = new qm::PassageFold({.title = "Read the text", .passage = text, .questions = 3});
//
// Header: a book icon, "<title> · <detail>" (or "<title> · N question(s)", or the title alone)
// and an arrow; a click, Enter or Space on it opens and closes the passage. It is spoken as
// "Show <title>" or "Hide <title>". The open state is the fold's own and starts from `open`.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qm {

class MarkdownV1View;
class QMButton;
class QMCard;
class QMIconView;
class QMLabel;
class ServiceRegistry;

class PassageFold : public QWidget
{
    Q_OBJECT
public:
    struct Action
    {
        QString label;
        std::function<void()> onPressed;
    };
    struct Options
    {
        std::optional<QString> title;
        QString passage;
        std::optional<int> questions;
        std::optional<QString> detail;
        bool open = false;
        std::optional<Action> action;
        std::optional<int> clozeGap;
    };

    explicit PassageFold(Options options, QWidget* parent = nullptr);
    PassageFold(Options options, ServiceRegistry& registry, QWidget* parent = nullptr);

    // "Passage" when no title is given.
    QString shownTitle() const;
    // The header line.
    QString headerText() const;
    bool isOpen() const { return _open; }
    void setOpen(bool open);
    void toggle();
    // The passage view (null while folded and not yet opened).
    MarkdownV1View* passageView() const { return _passage; }
    QWidget* header() const;

    static QString headerTextFor(const std::optional<QString>& title, const std::optional<QString>& detail,
                                 std::optional<int> questions);

    static constexpr int padding = 16;
    static constexpr int bookIconSize = 18;
    static constexpr int expandIconSize = 20;
    static constexpr int headerGap = 8;
    static constexpr int passageGap = 8;
    // Room for the focus ring around the header row.
    static constexpr int focusInset = 4;

Q_SIGNALS:
    void openChanged(bool open);

private:
    class Header;
    void applyOpen();

    ServiceRegistry& _registry;
    Options _options;
    bool _open;
    QMCard* _card;
    Header* _header;
    QMIconView* _expand;
    MarkdownV1View* _passage = nullptr;
    QWidget* _passageBox;
};

} // namespace qm
