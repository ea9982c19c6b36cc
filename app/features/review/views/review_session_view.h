#pragma once
// ReviewSessionView: the page "/review/session" on a projector: a bar (title, who sat, the
// position pill, "Leave"), a thin progress line, the question in projector type with its
// passage, options, model answer and explanation, the lists panel once the answer is revealed
// (beside the question from a body width of 960, else under it), and a footer of large
// buttons. The arrow keys move. Once the review has ended the whole page is the ended pane.
#include "platform/state/rx.h"

#include <QWidget>

#include <map>
#include <memory>

class QKeyEvent;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace qm {

class ReviewListsPanel;
class ReviewOptionRow;
class ReviewSessionController;
struct RouteContext;

class ReviewSessionView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 720;       // window width from which bar and footer are wide
    static constexpr int sideBySideFrom = 960; // body width from which the lists stand beside
    static constexpr int questionMaxWidth = 1240;

    explicit ReviewSessionView(const RouteContext& route, QWidget* parent = nullptr);
    ReviewSessionView(std::shared_ptr<ReviewSessionController> controller, QWidget* parent = nullptr);
    ~ReviewSessionView() override;

    // Whether the lists panel stands beside the question at the present width.
    bool listsBeside() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    QWidget* buildBar();
    QWidget* buildBody();
    QWidget* buildFooter(bool wide);
    void rebuildQuestion();
    void rebuildReveal();
    void placeLists();
    bool moveByKey(QKeyEvent* e);

    std::shared_ptr<ReviewSessionController> _controller;
    Rx<int> _width{0};
    QStackedWidget* _pages = nullptr;
    QWidget* _endedHolder = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _questionColumn = nullptr;
    QVBoxLayout* _questionLayout = nullptr;
    QWidget* _revealHolder = nullptr;
    QVBoxLayout* _revealLayout = nullptr;
    std::map<QString, ReviewOptionRow*> _rows;
    ReviewListsPanel* _lists = nullptr;
    QVBoxLayout* _narrowListsSlot = nullptr;
    QVBoxLayout* _wideListsSlot = nullptr;
    QScrollArea* _sideScroll = nullptr;
    QScrollArea* _mainScroll = nullptr;
};

} // namespace qm
