#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/study_bank/guided_study_words.h"
#include "app/features/guided_study/bindings/guided_study_bindings.h"
#include "app/features/guided_study/controllers/study_gate_controller.h"
#include "app/features/guided_study/views/guided_study_views.h"
#include "format/qm_format.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kGateMaxWidth = kScreenColumnWidth;
using GateWeak = std::weak_ptr<StudyGateController>;

QMLabel* gateText(const QString& value, StyleOf style, const QString& key = {})
{
    auto* label = new QMLabel(value, std::move(style));
    label->setWordWrap(true);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

StyleOf gateSecondary()
{
    return secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodyMedium; });
}

// A question's stem as plain text (no markup, math without its dollars) in at most `lines`
// lines, the last ending in an ellipsis when the stem runs on; the whole stem is its tip.
QWidget* clippedStem(const QString& stem, int lines, const QString& key)
{
    auto* view = new MarkdownV1View(stem);
    view->setPlain(true);
    view->setLineLimit(lines);
    view->setObjectName(key);
    view->setToolTip(MarkdownV1View::stripToPlainText(stem));
    return view;
}

QWidget* gateContent(StudyGateController* c, GateWeak weak)
{
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::m));
    const bool readOnly = c->isReadOnly.peek();
    const bool locked = c->locked();
    if (const auto& title = c->topicTitle.peek())
        v->addWidget(gateText(
            *title, [](const AppTheme& t) { return t.textTheme.headlineSmall; },
            QStringLiteral("gate-title")));
    v->addWidget(gateText(
        QStringLiteral("This is the test a student must pass to unlock the next topic. It is assembled for "
                                         "you when the plan is activated \u2014 change it here if the questions it picked are "
                                         "not the ones you would set."),
                       gateSecondary()));
    if (c->alreadySat.peek()) {
        auto* row = new QWidget;
        layout::Row{new QMIconView(QMIconKind::lock, 20, activeTheme().colorScheme.onSurfaceVariant),
                    layout::Grow{gateText(
                        QStringLiteral("Somebody has already sat this gate, so it can no longer be changed "
                                                         "\u2014 editing it now would rewrite what their score meant."),
                                       [](const AppTheme& t) { return t.textTheme.bodyMedium; }),
                        1}}
                        .spacing(Space::m)
                        .margins(Space::none)
                        .attachTo(row);
        auto* banner = new QMCard(row);
        banner->setObjectName(QStringLiteral("gate-sat"));
        v->addWidget(banner);
    }
    const auto ids = c->questionIds.peek();
    v->addWidget(gateText(
        formatCount(qint64(ids.size()), QStringLiteral("question")) + QStringLiteral(" on this gate"),
                                                     [](const AppTheme& t) { return t.textTheme.titleSmall; },
                                                     QStringLiteral("gate-count")));
    if (ids.empty()) {
        auto* none =
            new QMEmptyState(QStringLiteral("This gate has no questions. Add some below."), QMIconKind::quiz);
        none->setObjectName(QStringLiteral("gate-empty"));
        v->addWidget(none);
    }
    for (int i = 0; i < int(ids.size()); ++i) {
        auto* number = gateText(QString::number(i + 1) + QStringLiteral("."), [](const AppTheme& t) {
                                    return t.textTheme.labelLarge;
                                });
        number->setFixedWidth(28);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::s));
        h->addWidget(number, 0, Qt::AlignTop);
        h->addWidget(clippedStem(c->stemFor(ids[i]), 3, QStringLiteral("gate-stem-") + ids[i]), 1);
        if (!readOnly) {
            auto button = [&](QMIconKind icon, const QString& tip, const QString& key, bool enabled,
                              std::function<void()> run) {
                auto* b = new QMIconButton(icon, tip);
                b->setObjectName(key + QString::number(i));
                b->setEnabled(enabled && !locked);
                QObject::connect(b, &QAbstractButton::clicked, b, std::move(run));
                h->addWidget(b, 0, Qt::AlignTop);
            };
            button(QMIconKind::arrowUpward, QStringLiteral("Move up"),
                                                          QStringLiteral("gate-up-"), i > 0, [weak, i] {
                                                              if (auto p = weak.lock()) p->moveUp(i);
                                                          });
            button(QMIconKind::arrowDownward,
                   QStringLiteral("Move down"), QStringLiteral("gate-down-"), i + 1 < int(ids.size()),
                                                               [weak, i] {
                                                                   if (auto p = weak.lock()) p->moveDown(i);
                                                               });
            button(QMIconKind::close, QStringLiteral("Remove from gate"),
                                                     QStringLiteral("gate-remove-"), true, [weak, i] {
                                                         if (auto p = weak.lock()) p->removeAt(i);
                                                     });
        }
        auto* card = new QMCard(row);
        card->setObjectName(QStringLiteral("gate-row-") + QString::number(i));
        v->addWidget(card);
    }
    if (const auto& failure = c->error.peek(); failure && c->gate.peek())
        v->addWidget(gateText(
            *failure,
            [](const AppTheme& t) {
                TextStyle s = t.textTheme.bodyMedium;
                s.color = QColor(QRgb(studyErrorColor));
                return s;
            },
            QStringLiteral("gate-save-error")));

    if (!readOnly) {
        auto* add = new QWidget;
        add->setObjectName(QStringLiteral("gate-add"));
        auto* av = new QVBoxLayout(add);
        av->setContentsMargins(0, 0, 0, 0);
        av->setSpacing(px(Space::s));
        const auto& poolItems = c->pool.peek();
        const bool filtered = c->poolFiltered.peek();
        if (c->poolLoading.peek()) {
            av->addWidget(new QMSpinner, 0, Qt::AlignLeft);
        } else if (poolItems.empty() && (!filtered || c->poolFailed.peek())) {
            // Nothing listed for the course, or the list could not be read (under a filter too).
            av->addWidget(gateText(QStringLiteral("No other questions could be loaded for this course, so there are none to add."),
                gateSecondary(), QStringLiteral("gate-no-pool")));
        } else {
            av->addWidget(gateText(QStringLiteral("Add from this course"),
                                                  [](const AppTheme& t) { return t.textTheme.titleMedium; }));
            if (!c->modules.peek().empty()) {
                auto* module = new QMDropdown(QStringLiteral("Topic"));
                module->setObjectName(QStringLiteral("gate-filter-module"));
                QMDropdown::Options options{{QString(), QStringLiteral("Every topic")}};
                for (const auto& m : c->modules.peek())
                    if (m.id) options.push_back({*m.id, m.title.value_or(QStringLiteral("Untitled"))});
                module->setOptions(options);
                module->setCurrent(c->filterModule.peek().value_or(QString()));
                module->setEnabled(!locked);
                module->onChosen = [weak](const QString& value) {
                    if (auto p = weak.lock())
                        p->setFilterModule(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
                };
                av->addWidget(gateText(
                    QStringLiteral("Topic"), [](const AppTheme& t) { return t.textTheme.labelLarge; }));
                av->addWidget(module);
                if (!c->subtopics.peek().empty()) {
                    auto* subtopic = new QMDropdown(QStringLiteral("Subtopic (optional)"));
                    subtopic->setObjectName(QStringLiteral("gate-filter-subtopic"));
                    QMDropdown::Options subs{{QString(), QStringLiteral("Anywhere in this topic")}};
                    for (const auto& s : c->subtopics.peek())
                        if (s.id) subs.push_back({*s.id, s.title.value_or(QStringLiteral("Untitled"))});
                    subtopic->setOptions(subs);
                    subtopic->setCurrent(c->filterSubtopic.peek().value_or(QString()));
                    subtopic->setEnabled(!locked);
                    subtopic->onChosen = [weak](const QString& value) {
                        if (auto p = weak.lock())
                            p->setFilterSubtopic(value.isEmpty() ? std::nullopt
                                                                 : std::optional<QString>(value));
                    };
                    av->addWidget(gateText(QStringLiteral("Subtopic (optional)"), [](const AppTheme& t) {
                        return t.textTheme.labelLarge;
                    }));
                    av->addWidget(subtopic);
                }
            }
            if (poolItems.empty()) {
                av->addWidget(gateText(QStringLiteral("No questions under this filter."), gateSecondary(),
                                                      QStringLiteral("gate-no-match")));
            } else {
                const auto shown = c->available.peek();
                av->addWidget(gateText(
                    formatCount(qint64(shown.size()), QStringLiteral("question")) +
                    QStringLiteral(" available, of ") + QString::number(poolItems.size()) +
                                   QStringLiteral(" loaded for this course."), gateSecondary(),
                                                  QStringLiteral("gate-available")));
                for (int i = 0; i < int(shown.size()) && i < StudyGateController::poolShown; ++i) {
                    const auto& q = shown[i];
                    auto* row = new QWidget;
                    layout::Row{layout::Grow{clippedStem(q.stem.value_or(QString()), 2,
                                                         QStringLiteral("gate-pool-stem-") + q.id.value_or(QString())),
                                             1},
                                new QMIconView(QMIconKind::add, 20, QColor(QRgb(studyOpenColor)))}
                        .spacing(Space::s)
                        .margins(Space::none)
                        .attachTo(row);
                    auto* card = new QMCard(row);
                    card->setObjectName(QStringLiteral("gate-pool-") + q.id.value_or(QString()));
                    if (q.id && !locked)
                        card->setOnTap([weak, id = *q.id] {
                            if (auto p = weak.lock()) p->add(id);
                        });
                    av->addWidget(card);
                }
                if (int(shown.size()) > StudyGateController::poolShown)
                    av->addWidget(gateText(QStringLiteral("Showing the first 25."), gateSecondary()));
            }
        }
        v->addWidget(add);
    }

    // The save bar.
    if (const auto& reason = c->blocker.peek(); reason && !c->alreadySat.peek())
        v->addWidget(gateText(*reason, gateSecondary(), QStringLiteral("gate-blocker")));
    auto* save = new QMButton(QStringLiteral("Save gate"), [weak] {
        if (auto p = weak.lock()) p->save();
    });
    save->setObjectName(QStringLiteral("gate-save"));
    save->setBusy(c->saving.peek());
    save->setEnabled(!c->blocker.peek() && !c->saving.peek());
    v->addWidget(save);
    v->addStretch(1);
    return content;
}

} // namespace

StudyGateView::StudyGateView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    _controller = findController<StudyGateController>(route, studyPageTag(route));
    StudyGateController* c = _controller.get();
    GateWeak weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("gate"),
                                {.title = QStringLiteral("Gate test"),
                                 .retry =
                                     [weak] {
                                         if (auto p = weak.lock()) p->load();
                                     },
                                 .maxWidth = kGateMaxWidth,
                                 .names = {.view = QStringLiteral("gate")}},
                                this);
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    page->column()->addWidget(holder);
    autorun(holder, [c, weak, holderLayout] {
        c->gate();
        c->questionIds();
        c->stems();
        c->topicTitle();
        c->error();
        c->saving();
        c->pool();
        c->poolLoading();
        c->poolFailed();
        c->modules();
        c->subtopics();
        c->filterModule();
        c->filterSubtopic();
        while (QLayoutItem* old = holderLayout->takeAt(0)) {
            if (QWidget* w = old->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete old;
        }
        QWidget* shown = gateContent(c, weak);
        holderLayout->addWidget(shown);
        shown->show(); // at once, not on the next turn of the loop
        ScreenPane::layOutNow(shown);
    });
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && !c->gate()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
