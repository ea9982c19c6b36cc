#pragma once
// ChatSearchView: the page of "/home/chat/search": the search field (focused; Enter searches at
// once; Up and Down move between the hits, Enter opens one), then the opening hint, a spinner,
// the error, "No messages match." or the hits with their search words marked, and "Show older".
//
// Keys (objectName): "chat-search-box", "chat-search-spinner", "chat-search-error",
// "chat-search-hint", "chat-search-empty", "chat-search-results", "chat-search-hit",
// "chat-search-hit-line", "chat-search-excerpt", "chat-search-older", "chat-search-older-spinner".
#include "app/features/chat/controllers/chat_search_controller.h"

#include <QTextLayout>
#include <QWidget>

#include <memory>

class QLineEdit;

namespace qm {

struct RouteContext;

// An excerpt drawn from its runs as character formats over plain text, at most `lines` lines,
// the last cut with an ellipsis.
class SearchExcerpt : public QWidget
{
    Q_OBJECT
public:
    SearchExcerpt(std::vector<ExcerptRun> runs, int lines = 3, QWidget* parent = nullptr);
    const std::vector<ExcerptRun>& runs() const { return _runs; }
    QString text() const { return _text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    struct Laid
    {
        int height = 0;
        bool cut = false;
    };
    Laid layOut(QTextLayout& layout, int width) const;
    QList<QTextLayout::FormatRange> formats() const;

    std::vector<ExcerptRun> _runs;
    QString _text;
    int _lines;
};

class ChatSearchView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatSearchView(const RouteContext& route, QWidget* parent = nullptr);
    ChatSearchController& controller() const { return *_c; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<ChatSearchController> _c;
    QLineEdit* _field = nullptr;
    QWidget* _list = nullptr;
};

} // namespace qm
