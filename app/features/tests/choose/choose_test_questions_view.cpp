#include "app/features/tests/choose/choose_test_questions_view.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/widgets/value_words.h"
#include "app/features/tests/choose/choose_test_questions_controller.h"
#include "app/features/tests/create/test_create_widgets.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"

#include <QPainter>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kChooseBlockGap = Space::m;
constexpr int kChooseMaxWidth = 760;
constexpr int kChooseCardPadding = 12;
constexpr int kChooseNumberWidth = 28;
constexpr int kChooseStemLines = 4;
constexpr int kChooseCandidateLines = 3;
constexpr int kChooseSpinnerSize = 28;
constexpr qreal kChooseSpinnerStroke = 3;
constexpr int kChooseTickSize = 24;
constexpr qreal kChooseTickInset = 3;
constexpr double kChooseSheetShare = 0.85;
constexpr int kChooseBarHeight = 4;
const QString kChooseDot = QStringLiteral(" \u00B7 ");

// A candidate's tile: a click anywhere on it ticks or unticks its box.
// The tick of a candidate: the kit's checkbox mark, in the theme's colours in both themes.
class ChooseTick : public KeyboardFocused<QAbstractButton>
{
public:
    ChooseTick()
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(kChooseTickSize, kChooseTickSize);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kChooseTickInset, kChooseTickInset, -kChooseTickInset,
                                                   -kChooseTickInset);
        paintCheckBox(p, box, isChecked());
        if (keyboardFocus()) paintFocusRing(p, QRectF(rect()), kChooseTickInset);
    }
};

class ChooseCandidateTile : public QWidget
{
public:
    explicit ChooseCandidateTile(QAbstractButton* box) : _box(box) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && _box && rect().contains(event->position().toPoint()) &&
            !_box->geometry().contains(event->position().toPoint()))
            _box->click();
        QWidget::mouseReleaseEvent(event);
    }

private:
    QPointer<QAbstractButton> _box;
};

QString chooseMetaLine(const ChosenQuestion& q)
{
    QStringList parts;
    if (q.questionType) parts.append(words(questionTypeWords(), *q.questionType));
    if (q.difficulty) parts.append(words(difficultyWords(), *q.difficulty));
    if (q.pool == ChosenQuestion::examPool) parts.append(QStringLiteral("Exam only"));
    return parts.join(kChooseDot);
}

// `text` as it fits in `lines` lines of `width` pixels: whole when it fits, else its first
// lines and, on the last one, as much of the rest as fits with an ellipsis.
QString chooseElided(const QString& text, const QFont& font, int width, int lines)
{
    if (width <= 0 || lines <= 0) return text;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    int count = 0;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (count == lines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        ++count;
    }
    layout.endLayout();
    if (!more) return text;
    QString rest = text.mid(lastStart);
    rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.left(lastStart) + QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
}

// A question's stem cut to at most `lines` lines with an ellipsis at the width it gets; its
// whole text is its accessible name.
class ChooseStemLabel : public QMLabel
{
public:
    ChooseStemLabel(const QString& text, int lines)
        : QMLabel(text, createBodyStyle()), _full(text), _lines(lines)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAccessibleName(text);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QMLabel::resizeEvent(e);
        refit();
    }
    void changeEvent(QEvent* e) override
    {
        QMLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange) refit();
    }

private:
    void refit()
    {
        const QString shown = chooseElided(_full, font(), contentsRect().width(), _lines);
        if (shown != text()) setText(shown);
    }

    QString _full;
    int _lines;
};

// The stem as plain text (formulas as text, no markdown), as the bank's lists show it.
QMLabel* chooseStem(const QString& stem, int lines)
{
    return new ChooseStemLabel(MarkdownV1View::stripToPlainText(stem, true), lines);
}

QString chooseButtonLabel(const ChooseTestQuestionsController& c, std::size_t n)
{
    const auto& draft = c.draft();
    if (c.editing()) {
        if (n == 0) return QStringLiteral("Save the questions");
        return QStringLiteral("Save ") + QString::number(n) +
                              QStringLiteral(" question") + (n == 1 ? QString() : QStringLiteral("s"));
    }
    const QString what = draft.daily ? QStringLiteral("daily test") : QStringLiteral("test");
    if (n == 0) return QStringLiteral("Create ") + what;
    return QStringLiteral("Create ") + what + QStringLiteral(" with ") + QString::number(n);
}

QString chooseKey(const char* action, int row)
{
    return QStringLiteral("choose-") + QString::fromLatin1(action) + QLatin1Char('-') + QString::number(row);
}

// `keepFocus` hears where the keyboard focus should go when a button used from the keyboard
// changes the paper.
QWidget* chosenRow(ChooseTestQuestionsController* c, std::weak_ptr<ChooseTestQuestionsController> weak, int i,
                   std::function<void(std::vector<QString>)> keepFocus)
{
    const auto& list = c->chosen.peek();
    const ChosenQuestion q = list[std::size_t(i)];
    const int n = int(list.size());
    // The number in the stem's own type, so the two share the first line.
    auto* number = createText(QString::number(i + 1) + QStringLiteral("."), createBodyStyle());
    number->setFixedWidth(kChooseNumberWidth);
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* stem = chooseStem(q.stem, kChooseStemLines);
    stem->setObjectName(QStringLiteral("choose-stem-") + QString::number(i));
    // Only ever hidden here: showing a label before it has a parent would open it as a window
    // of its own for a moment (and take the keyboard from the page).
    auto* meta = createText(chooseMetaLine(q), createSmallSecondaryStyle());
    if (meta->text().isEmpty()) meta->hide();
    auto* stats = createText(c->statsLine(q).value_or(QString()), createSmallSecondaryStyle());
    stats->setObjectName(QStringLiteral("choose-stats-") + QString::number(i));
    if (stats->text().isEmpty()) stats->hide();
    auto* up = new QMIconButton(QMIconKind::arrowUpward, QStringLiteral("Move up"));
    up->setObjectName(chooseKey("up", i));
    up->setEnabled(i > 0);
    QObject::connect(up, &QAbstractButton::clicked, up, [weak, i, up, keepFocus] {
        // The top row has no way up: its way down takes the focus.
        if (up->hasFocus()) keepFocus({chooseKey("up", i - 1), chooseKey("down", i - 1)});
        if (auto s = weak.lock()) s->moveUp(i);
    });
    auto* down = new QMIconButton(QMIconKind::arrowDownward, QStringLiteral("Move down"));
    down->setObjectName(chooseKey("down", i));
    down->setEnabled(i < n - 1);
    QObject::connect(down, &QAbstractButton::clicked, down, [weak, i, down, keepFocus] {
        if (down->hasFocus()) keepFocus({chooseKey("down", i + 1), chooseKey("up", i + 1)});
        if (auto s = weak.lock()) s->moveDown(i);
    });
    QWidget* swap = nullptr;
    if (c->canSuggest()) {
        auto* button = new QMIconButton(QMIconKind::swap, QStringLiteral("Suggest another"));
        button->setObjectName(chooseKey("swap", i));
        bindEnabled(button, [c] { return !c->suggesting(); });
        QObject::connect(button, &QAbstractButton::clicked, button, [weak, i, button, keepFocus] {
            if (button->hasFocus()) keepFocus({chooseKey("swap", i)});
            if (auto s = weak.lock()) s->swap(i);
        });
        swap = button;
    }
    auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove"));
    remove->setObjectName(chooseKey("remove", i));
    watchTheme(remove, [remove] { remove->setColor(createErrorColour(activeTheme())); });
    QObject::connect(remove, &QAbstractButton::clicked, remove, [weak, i, n, remove, keepFocus] {
        if (remove->hasFocus()) {
            std::vector<QString> keys;
            if (i < n - 1) keys.push_back(chooseKey("remove", i)); // the row that takes its place
            if (i > 0) keys.push_back(chooseKey("remove", i - 1));
            keys.push_back(QStringLiteral("choose-add"));
            keys.push_back(QStringLiteral("choose-suggest-again"));
            keepFocus(std::move(keys));
        }
        if (auto s = weak.lock()) s->remove(i);
    });
    using namespace layout;
    auto* actions = Row{up, down}.spacing(Space::none).widget();
    if (swap) actions->layout()->addWidget(swap);
    actions->layout()->addWidget(remove);
    auto* row =
        Row{Align{number, Qt::AlignTop}, Grow{Column{stem, meta, stats}.spacing(Space::xxs).widget(), 1},
            Align{actions, Qt::AlignTop}}
            .spacing(Space::s)
            .margins(Space::none, Space::xs)
            .widget();
    row->setObjectName(QStringLiteral("choose-row-") + QString::number(i));
    return row;
}

QWidget* candidatesSheet(std::shared_ptr<ChooseTestQuestionsController> controller, OverlayResult<bool> done,
                         int height)
{
    ChooseTestQuestionsController* c = controller.get();
    std::weak_ptr<ChooseTestQuestionsController> weak = controller;
    auto* hint =
        createText(QStringLiteral("Questions in ") + c->draft().scopeLabel +
                                  QStringLiteral(". Tap to add or remove."), createSmallSecondaryStyle());
    auto* spinner = new QMSpinner(kChooseSpinnerSize, kChooseSpinnerStroke);
    spinner->setObjectName(QStringLiteral("choose-browse-loading"));
    bindVisible(spinner, [c] { return c->candidates().empty() && c->browsing(); });
    auto* none = createText(QStringLiteral("This topic has no questions yet."), createBodyStyle());
    none->setObjectName(QStringLiteral("choose-browse-empty"));
    bindVisible(none, [c] { return c->candidates().empty() && !c->browsing(); });
    auto* tiles = bindList(
        c->candidates, ListRows<ChosenQuestion>{
                           .key = [](const ChosenQuestion& q) { return q.id; },
                           .create = [c, weak](const ChosenQuestion& q) -> QWidget* {
                               auto* box = new ChooseTick;
                               box->setObjectName(QStringLiteral("choose-browse-") + q.id);
                               box->setAccessibleName(q.stem);
                               const QString id = q.id;
                               bindChecked(box, [c, id] {
                                   c->chosen();
                                   return c->isChosen(id);
                               });
                               QObject::connect(box, &QAbstractButton::clicked, box, [weak, q](bool on) {
                                   auto s = weak.lock();
                                   if (!s) return;
                                   if (on)
                                       s->add(q);
                                   else
                                       s->removeId(q.id);
                               });
                               auto* stem = chooseStem(q.stem, kChooseCandidateLines);
                               QStringList parts;
                               const QString meta = chooseMetaLine(q);
                               if (!meta.isEmpty()) parts.append(meta);
                               if (auto stats = c->statsLine(q)) parts.append(*stats);
                               auto* sub = createText(parts.join(kChooseDot), createSmallSecondaryStyle());
                               if (parts.isEmpty()) sub->hide(); // parentless: never shown here
                               using namespace layout;
                               auto* tile = new ChooseCandidateTile(box);
                               Row{Align{box, Qt::AlignTop},
                                   Grow{Column{stem, sub}.spacing(Space::xxs).widget(), 1}}
                                   .spacing(Space::s)
                                   .margins(Space::none, Space::xs)
                                   .attachTo(tile);
                               return tile;
                           },
                       });
    auto* more = new QMButton(
        QStringLiteral("Show more"),
                       [weak] {
                           if (auto s = weak.lock()) s->loadBrowse(true);
                       },
                       QMButtonVariant::text);
    more->setObjectName(QStringLiteral("choose-browse-more"));
    bindVisible(more, [c] { return c->moreCandidates() && !c->candidates().empty(); });
    bindEnabled(more, [c] { return !c->browsing(); });
    using namespace layout;
    QWidget* body = Column{hint, Align{spinner, Qt::AlignHCenter}, none, tiles, Align{more, Qt::AlignLeft}}
                        .spacing(Space::xs)
                        .widget();
    // The sheet keeps its height while the list loads and grows, up to the window.
    body->setMinimumHeight(height);
    auto* doneButton = new QMButton(QStringLiteral("Done"), [done] { done.finish(true); });
    doneButton->setObjectName(QStringLiteral("choose-browse-done"));
    doneButton->setFullWidth(true);
    auto* sheet = new QMOverlayScaffold(QStringLiteral("Add questions"), body, doneButton);
    sheet->setObjectName(QStringLiteral("choose-candidates"));
    return sheet;
}

QCoro::Task<> chooseShowCandidates(std::shared_ptr<ChooseTestQuestionsController> controller, int height)
{
    auto shown = showBottomSheet<bool>(
        [controller, height](OverlayResult<bool> done) { return candidatesSheet(controller, done, height); });
    co_await std::move(shown);
}

} // namespace

ChooseTestQuestionsView::ChooseTestQuestionsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ChooseTestQuestionsController>(route))
{
    setObjectName(QStringLiteral("chooseTestQuestionsView"));
    ChooseTestQuestionsController* c = _controller.get();
    std::weak_ptr<ChooseTestQuestionsController> weak = _controller;
    const CuratedTestDraft& draft = c->draft();
    using namespace layout;

    auto* page = new ScreenPage(QStringLiteral("choose"),
                                {.title = c->editing() ? QStringLiteral("Edit the questions")
                                                       : QStringLiteral("Choose the questions"),
                                 .maxWidth = kChooseMaxWidth,
                                 .gap = kChooseBlockGap,
                                 .names = {.list = QStringLiteral("choose-scroll")}},
                                this);
    QVBoxLayout* list = page->column();

    // 1-2. Title and summary.
    auto* title = createText(draft.title, [](const AppTheme& t) { return t.textTheme.headlineSmall; });
    title->setObjectName(QStringLiteral("choose-title"));
    list->addWidget(title);
    auto* summary = createText(QString(), createSmallSecondaryStyle());
    summary->setObjectName(QStringLiteral("choose-summary"));
    bindText(summary, [c]() -> QString {
        const auto& d = c->draft();
        QString text;
        if (d.exam) text += QStringLiteral("Exam \u00B7 ");
        if (d.daily) text += QStringLiteral("Daily test \u00B7 ");
        text += d.scopeLabel + kChooseDot + QString::number(c->chosen().size()) + QStringLiteral(" chosen");
        if (const auto available = c->available())
            text += QStringLiteral(" of ") + QString::number(*available) + QLatin1Char(' ') +
                                   (c->taughtOnly() ? QStringLiteral("in the taught topics")
                                                    : QStringLiteral("in this topic"));
        return text + QStringLiteral(". Students all sit this paper, in this order.");
    });
    list->addWidget(summary);

    // 3. The notice card.
    auto* noticeText = createText(QString(), createBodyStyle());
    noticeText->setTextFormat(Qt::RichText); // only our own words; the bold lead-in
    auto* notice = new QMCard(
        Row{Align{new QMIconView(QMIconKind::info, 20, QColor::fromRgba(createAmber)), Qt::AlignTop},
            Grow{noticeText, 1}}
            .spacing(Space::s)
            .widget(),
        kChooseCardPadding);
    notice->setBorderColor(QColor::fromRgba(createAmber));
    const qint64 asked = draft.count;
    autorun(notice, [c, notice, noticeText, asked] {
        if (c->nothingTaught()) {
            notice->setObjectName(QStringLiteral("choose-nothing-taught"));
            noticeText->setText(QStringLiteral(
                "<b>Nothing here is ticked as taught yet</b>, so there's nothing to suggest. Tick topics on Topics "
                "taught, or switch on All topics there. You can still add questions yourself."));
            notice->setVisible(true);
        } else if (const auto n = c->shortPaperSize()) {
            notice->setObjectName(QStringLiteral("choose-short-paper"));
            const QString word = *n == 1 ? QStringLiteral("question") : QStringLiteral("questions");
            noticeText->setText(QStringLiteral("Only ") + QString::number(*n) + QLatin1Char(' ') + word +
                QStringLiteral(" in the topics ticked as taught, so this test has ") + QString::number(*n) +
                               QLatin1Char(' ') + word +
                               QStringLiteral(", not ") + QString::number(asked) + QStringLiteral("."));
            notice->setVisible(true);
        } else {
            notice->setVisible(false);
        }
    });
    list->addWidget(notice);

    // 4-5. Notes.
    if (draft.daily && !c->editing()) {
        auto* note =
            createText(draft.taughtFirst()
                       ? QStringLiteral("What the class was taught most recently comes first. Students "
                                                     "won't see this test until you enable it.")
                       : QStringLiteral("Students won't see this test until you enable it."),
                                        createSmallSecondaryStyle());
        note->setObjectName(QStringLiteral("choose-daily-note"));
        list->addWidget(note);
    }
    if (c->editing() && !c->canSuggest()) {
        auto* note =
            createText(QStringLiteral("Open this test from its course to add or swap questions. Here you can "
                                               "remove and reorder them."),
                                      createSmallSecondaryStyle());
        note->setObjectName(QStringLiteral("choose-edit-no-scope"));
        list->addWidget(note);
    }

    // 6. Actions.
    auto* actions = new QMFlow(px(Space::s));
    if (!c->editing()) {
        auto* again = new QMButton(
            QStringLiteral("Suggest ") + QString::number(draft.count),
                           [weak] {
                               if (auto s = weak.lock()) s->suggestAll();
                           },
                           QMButtonVariant::secondary);
        again->setObjectName(QStringLiteral("choose-suggest-again"));
        again->setIconKind(QMIconKind::sparkle);
        again->setCompact(true);
        bindEnabled(again, [c] { return !c->suggesting(); });
        actions->add(again);
    }
    if (c->canSuggest()) {
        QPointer<ChooseTestQuestionsView> self(this);
        auto* add = new QMButton(
            QStringLiteral("Add questions"),
                           [self] {
                               if (self) self->openCandidates();
                           },
                           QMButtonVariant::secondary);
        add->setObjectName(QStringLiteral("choose-add"));
        add->setIconKind(QMIconKind::listAdd);
        add->setCompact(true);
        actions->add(add);
        auto* more = new QMButton(
            QStringLiteral("Suggest one more"),
                           [weak] {
                               if (auto s = weak.lock()) s->suggestOneMore();
                           },
                           QMButtonVariant::text);
        more->setObjectName(QStringLiteral("choose-one-more"));
        more->setIconKind(QMIconKind::add);
        more->setCompact(true);
        bindEnabled(more, [c] { return !c->suggesting(); });
        actions->add(more);
    }
    auto* clear = new QMButton(
        QStringLiteral("Clear"),
                       [weak] {
                           if (auto s = weak.lock()) s->clear();
                       },
                       QMButtonVariant::text);
    clear->setObjectName(QStringLiteral("choose-clear"));
    clear->setCompact(true);
    bindEnabled(clear, [c] { return !c->chosen().empty(); });
    actions->add(clear);
    list->addWidget(actions);

    // 7. Progress.
    auto* progress = new QMProgressBar(std::nullopt, std::nullopt, kChooseBarHeight);
    progress->setObjectName(QStringLiteral("choose-suggesting"));
    bindVisible(progress, c->suggesting);
    list->addWidget(progress);

    // 8. The paper.
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    auto* paper = new QMCard(rows, kChooseCardPadding);
    paper->setObjectName(QStringLiteral("choose-paper"));
    QPointer<ChooseTestQuestionsView> self(this);
    const auto keepFocus = [self](std::vector<QString> keys) {
        if (self) self->keepFocusOn(std::move(keys));
    };
    autorun(rows, [this, c, weak, rowsLayout, keepFocus] {
        const auto& chosen = c->chosen();
        while (QLayoutItem* item = rowsLayout->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        untracked([&] {
            for (int i = 0; i < int(chosen.size()); ++i)
                rowsLayout->addWidget(chosenRow(c, weak, i, keepFocus));
            restoreFocusSoon();
        });
    });
    // A swap disables its button while it asks, which takes the focus away from it; an answer
    // that changes nothing gives it back.
    autorun(this, [this, c] {
        if (!c->suggesting()) untracked([this] { restoreFocusSoon(); });
    });
    bindVisible(paper, [c] { return !c->chosen().empty(); });
    list->addWidget(paper);
    auto* empty = new QMEmptyState(QStringLiteral("No questions yet. Suggest some, or add them yourself."),
                                                  QMIconKind::checklist);
    empty->setObjectName(QStringLiteral("choose-empty"));
    bindVisible(empty, [c] { return c->chosen().empty(); });
    list->addWidget(empty);

    // 9. The error.
    auto* error = createText(QString(), createErrorStyle());
    error->setObjectName(QStringLiteral("choose-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    list->addWidget(error);

    // 10. Create or save.
    auto* create = new QMButton(QString(), [weak] {
        if (auto s = weak.lock()) s->create();
    });
    create->setObjectName(QStringLiteral("choose-create"));
    create->setFullWidth(true);
    bindText(create, [c]() -> QString { return chooseButtonLabel(*c, c->chosen().size()); });
    autorun(create, [c, create] {
        create->setBusy(c->creating());
        create->setEnabled(c->canCreate());
    });
    list->addWidget(create);

    page->addFooter(new AppBottomNav(0, {}, &route.services(), page));
    Column{page}.spacing(Space::none).attachTo(this);
}

void ChooseTestQuestionsView::keepFocusOn(std::vector<QString> keys) { _focusKeys = std::move(keys); }

void ChooseTestQuestionsView::restoreFocusSoon()
{
    if (_focusKeys.empty()) return;
    // Rows added to the paper are shown from the event loop: look once they are.
    QPointer<ChooseTestQuestionsView> self(this);
    QTimer::singleShot(0, this, [self] {
        QTimer::singleShot(0, self, [self] {
            if (self) self->restoreFocus();
        });
    });
}

void ChooseTestQuestionsView::restoreFocus()
{
    const std::vector<QString> keys = std::move(_focusKeys);
    _focusKeys.clear();
    for (const QString& key : keys) {
        // Rows on their way out are hidden and keep their keys until they are deleted.
        for (QWidget* button : findChildren<QWidget*>(key)) {
            if (!button->isVisible() || !button->isEnabled()) continue;
            button->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ChooseTestQuestionsView::openCandidates()
{
    _controller->loadBrowse();
    const int height = int(double(this->height()) * kChooseSheetShare);
    detach(chooseShowCandidates(_controller, height), QStringLiteral("the candidates sheet"));
}

} // namespace qm
