// The walk's settling and the layouts of a page still climbing: a figure deep in a scrolled page
// grows once it has loaded, and its new height reaches the page one level per pass over the
// posted events. On a loaded machine a turn of the event loop may run a single pass; the turns
// here each run exactly one. And a page that lays itself out again every turn, which never comes
// to rest: the walk reads it as loading, not as a finished page.
#include "layout_watch.h"

#include "walk_app.h"

#include "app/core/navigation/routes.h"
#include "platform/state/navigator.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A picture that takes a placeholder's height until it has loaded.
class Figure : public QWidget
{
public:
    Figure() { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return {200, _height}; }
    void loaded(int height)
    {
        _height = height;
        updateGeometry();
    }

private:
    int _height = 120;
};

// A scrolled page with the figure `depth` boxes down, as one in a card in a list in a column is.
struct Page
{
    explicit Page(int depth)
    {
        scroll.setWidgetResizable(true);
        auto* content = new QWidget;
        QWidget* holder = content;
        for (int level = 0; level < depth; ++level) {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 2, 0, 2);
            column->addWidget(box);
            holder = box;
        }
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(figure);
        scroll.setWidget(content);
        scroll.resize(400, 200);
        scroll.show();
        // Laid out at rest before the figure loads.
        for (int pass = 0; pass < 4 * depth; ++pass)
            QCoreApplication::sendPostedEvents();
    }

    // Whether every box up to the page's content holds the whole figure.
    bool holdsTheFigure() const
    {
        for (const QWidget* w = figure->parentWidget(); w && w != scroll.viewport(); w = w->parentWidget())
            if (figure->mapTo(w, QPoint(0, figure->height())).y() > w->height()) return false;
        return figure->height() == kLoadedHeight;
    }

    static constexpr int kLoadedHeight = 300;
    QScrollArea scroll;
    Figure* figure = new Figure;
};

// Three quiet turns in a row, as the walk counts them, where a turn runs one pass and is quiet
// when no layout ran in it; the turns it took, or -1 when the layouts never came to rest.
int turnsToSettle(qm::test::LayoutWatch& layouts)
{
    int quiet = 0;
    for (int turn = 1; turn <= 200; ++turn) {
        QCoreApplication::sendPostedEvents();
        quiet = layouts.laidOutSinceAsked() ? 0 : quiet + 1;
        if (quiet == qm::test::WalkApp::kQuietTurns) return turn;
    }
    return -1;
}

// Counted so, a page settles only once every box holds the figure; counting turns with nothing
// loading alone, three of them would leave a deep figure cut off by the boxes above it.
TEST(LayoutWatch, APageCountsAsSettledOnlyOnceEveryBoxHoldsTheFigureItsLayoutsGrew)
{
    for (const int depth : {1, 12}) {
        SCOPED_TRACE(depth);
        Page page(depth);
        qm::test::LayoutWatch layouts;
        page.figure->loaded(Page::kLoadedHeight);
        const int turns = turnsToSettle(layouts);
        ASSERT_GT(turns, 0) << "the layouts came to rest";
        EXPECT_TRUE(page.holdsTheFigure()) << "settled after " << turns << " turns";
    }
}

// A widget that asks for a layout again each time it is laid out, as a size measured anew on every
// measure does.
class Restless : public QWidget
{
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        return QWidget::event(event);
    }
};

TEST(WalkSettle, APageThatLaysItselfOutEveryTurnNeverCountsAsSettled)
{
    qm::test::WalkApp app;
    qm::test::WalkPage page = app.open(qm::Routes::login);
    ASSERT_EQ(page.state, qm::test::WalkPage::State::finished) << page.describe().toStdString();

    QWidget* shown = app.navigator().currentPage();
    ASSERT_TRUE(shown);
    auto* restless = new Restless;
    restless->setParent(shown);
    restless->show();
    QCoreApplication::postEvent(restless, new QEvent(QEvent::LayoutRequest));
    page = app.settle(qm::test::WalkApp::kQuietTurns, 1000);
    EXPECT_EQ(page.state, qm::test::WalkPage::State::loading) << page.describe().toStdString();
    EXPECT_EQ(page.detail, u"never at rest: still a layout when the wait ran out") << page.describe().toStdString();

    delete restless;
    page = app.settle();
    EXPECT_EQ(page.state, qm::test::WalkPage::State::finished) << page.describe().toStdString();
    EXPECT_TRUE(app.finish());
}

} // namespace
