#include "app/features/outlines/widgets/outline_line_editor.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcLineEditor, "qm.outlines.line-editor", QtWarningMsg)

namespace {

using Mode = LineEditorChoices::Mode;
using Under = LineEditorChoices::Under;
using Pick = LineEditorChoices::Pick;
using OpType = qm::api::OutlineOpDtoOpTypeEnum;

constexpr int kTreeMaxHeight = 320;
constexpr int kTreeIndent = 16;
constexpr int kTreeBlank = 48;

QString editorQuote(const QString& text) { return u'"' + text + u'"'; }

// The sheet: the controller, the line, the choices and the long-lived text fields.
struct EditorSheet
{
    std::shared_ptr<OutlineProposalController> controller;
    ProposalLine line;
    LineEditorChoices choices;
    std::vector<ProposalLine> otherNew;
    QPointer<QMTextField> titleField; // "Title in the library" (new)
    QPointer<QMTextField> carveField; // "Title of the new entry" (carve); the same text
    QPointer<QMTextField> renameField;
    QPointer<QVBoxLayout> part;
    QPointer<QMButton> send;
    quint64 broaderAsked = 0;
    std::function<void()> rebuild;
};
using SheetRef = std::shared_ptr<EditorSheet>;

// A row of a tree or line list that reacts to a click.
class EditorRow : public QWidget
{
public:
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onTap && isEnabled() && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            onTap();
        QWidget::mouseReleaseEvent(event);
    }
};

// Runs after the click that asked for it has returned (the rows it came from are rebuilt).
void editorLater(const SheetRef& sheet)
{
    std::weak_ptr<EditorSheet> weak = sheet;
    QTimer::singleShot(0, [weak] {
        if (auto held = weak.lock(); held && held->rebuild) held->rebuild();
    });
}

QWidget* editorTreeRow(const SheetRef& sheet, const QString& id, const QString& title, const QString& type,
                       int level, bool openable, bool open, bool pickable, bool picked,
                       std::function<void()> toggle, std::function<void()> pick)
{
    auto* row = new EditorRow;
    row->setObjectName(QStringLiteral("tree-row-") + id);
    // Every row as tall as one with an opener, so a list of leaves reads like the tree it is.
    row->setMinimumHeight(QMIconButton::side);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(kTreeIndent * level, 0, px(Space::s), 0);
    box->setSpacing(px(Space::xs));
    if (openable) {
        auto* opener = new QMIconButton(open ? QMIconKind::expandMore : QMIconKind::chevronRight,
                                        open ? QStringLiteral("Close") : QStringLiteral("Open"));
        opener->setObjectName(QStringLiteral("tree-open-") + id);
        QObject::connect(opener, &QAbstractButton::clicked, opener, toggle);
        box->addWidget(opener);
    } else {
        box->addSpacing(kTreeBlank);
    }
    auto* words = spacesText(title, picked ? spacesStyle::labelLarge() : spacesStyle::bodyMedium());
    box->addWidget(words, 1);
    if (picked) {
        auto* mark = spacesIcon(QMIconKind::check, 18);
        box->addWidget(mark);
    }
    row->setEnabled(pickable || openable);
    if (picked) row->setProperty("selected", true);
    row->setCursor(Qt::PointingHandCursor);
    (void)type;
    (void)sheet;
    row->onTap = pickable ? pick : (openable ? toggle : std::function<void()>{});
    return row;
}

// Asks for the children of the broader entry, and keeps them only while it is still the one picked.
void editorAskChildren(const SheetRef& sheet)
{
    if (!sheet->choices.broader) return;
    const quint64 asked = ++sheet->broaderAsked;
    std::weak_ptr<EditorSheet> weak = sheet;
    auto c = sheet->controller;
    const Pick broader = *sheet->choices.broader;
    c->launch([](std::shared_ptr<OutlineProposalController> controller, std::weak_ptr<EditorSheet> weakSheet,
                 Pick entry, quint64 number) -> Job<> {
        auto fetching = controller->childrenOf(entry.type, entry.id);
        std::vector<OutlineTreeChild> children = co_await std::move(fetching);
        auto held = weakSheet.lock();
        if (!held || held->broaderAsked != number) co_return;
        held->choices.children = std::move(children);
        editorLater(held);
    }(c, weak, broader, asked));
}

// The library course's tree; `holder` is the choice a pick sets, `types` what may be picked.
QWidget* editorTree(const SheetRef& sheet, const QString& role,
                    std::optional<Pick> LineEditorChoices::*holder, QSet<QString> types)
{
    OutlineProposalController* c = sheet->controller.get();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("line-editor-tree-") + role);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::StyledPanel);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, px(Space::xxs), 0, px(Space::xxs));
    rows->setSpacing(0);
    scroll->setWidget(body);
    const bool topicsOpen =
        types.contains(QStringLiteral("SUBTOPIC")) || types.contains(QStringLiteral("KP"));
    const bool subtopicsOpen = types.contains(QStringLiteral("KP"));
    std::weak_ptr<EditorSheet> weak = sheet;
    autorun(body, [c, rows, weak, holder, types, topicsOpen, subtopicsOpen, scroll] {
        const bool loadingTree = c->treeLoading();
        const auto modules = c->modules();
        const auto subtopics = c->subtopicsByModule();
        const auto points = c->pointsBySubtopic();
        const QSet<QString> open = c->expanded();
        const QSet<QString> fetching = c->fetching();
        untracked([&] {
            auto sheet = weak.lock();
            if (!sheet) return;
            spacesClear(rows);
            if (loadingTree) {
                auto* bar = new QMProgressBar(std::nullopt, std::nullopt, 4);
                rows->addWidget(bar);
                rows->setContentsMargins(px(Space::m), px(Space::m), px(Space::m), px(Space::m));
                scroll->setFixedHeight(2 * px(Space::m) + 8);
                return;
            }
            rows->setContentsMargins(0, px(Space::xxs), 0, px(Space::xxs));
            const std::optional<Pick>& current = sheet->choices.*holder;
            auto pickOf = [weak, holder](QString type, QString id, QString title) {
                return [weak, holder, type, id, title] {
                    auto held = weak.lock();
                    if (!held) return;
                    held->choices.*holder = Pick{type, id, title};
                    if (holder == &LineEditorChoices::broader) {
                        // A broader entry picked, again or anew, starts its children afresh.
                        held->choices.taking.clear();
                        held->choices.children.clear();
                        editorAskChildren(held);
                    }
                    editorLater(held);
                };
            };
            int count = 0;
            for (const qm::api::ModuleDetail& m : modules) {
                if (!m.id) continue;
                ++count;
                const QString id = *m.id;
                const bool isOpen = topicsOpen && open.contains(id);
                auto toggle = [weak, id] {
                    if (auto held = weak.lock()) held->controller->launch(held->controller->toggleModule(id));
                };
                rows->addWidget(editorTreeRow(
                    sheet, id, m.title.value_or(QString()),
                    QStringLiteral("MODULE"), 0, topicsOpen, isOpen,
                        types.contains(QStringLiteral("MODULE")), current && current->id == id, toggle,
                                       pickOf(QStringLiteral("MODULE"), id, m.title.value_or(QString()))));
                if (!isOpen) continue;
                if (fetching.contains(id)) rows->addWidget(new QMProgressBar(std::nullopt, std::nullopt, 4));
                for (const qm::api::SubtopicDetail& s : subtopics.value(id)) {
                    if (!s.id) continue;
                    const QString sid = *s.id;
                    const bool subOpen = subtopicsOpen && open.contains(sid);
                    auto toggleSub = [weak, sid] {
                        if (auto held = weak.lock())
                            held->controller->launch(held->controller->toggleSubtopic(sid));
                    };
                    rows->addWidget(editorTreeRow(
                        sheet, sid, s.title.value_or(QString()),
                        QStringLiteral("SUBTOPIC"), 1, subtopicsOpen, subOpen,
                                       types.contains(QStringLiteral("SUBTOPIC")),
                                                      current && current->id == sid, toggleSub,
                                                      pickOf(QStringLiteral("SUBTOPIC"), sid,
                                                                            s.title.value_or(QString()))));
                    if (!subOpen) continue;
                    if (fetching.contains(sid))
                        rows->addWidget(new QMProgressBar(std::nullopt, std::nullopt, 4));
                    for (const qm::api::KnowledgePointDetail& p : points.value(sid)) {
                        if (!p.id) continue;
                        const QString pid = *p.id;
                        rows->addWidget(editorTreeRow(
                            sheet, pid, p.title.value_or(QString()),
                            QStringLiteral("KP"), 2, false, false,
                                types.contains(QStringLiteral("KP")), current && current->id == pid, {},
                                               pickOf(QStringLiteral("KP"), pid,
                                                                     p.title.value_or(QString()))));
                    }
                }
            }
            if (count == 0) {
                auto* none = spacesText(QStringLiteral("This library course has no topics yet."),
                                                       spacesStyle::bodySmallSecondary());
                none->setContentsMargins(px(Space::m), px(Space::m), px(Space::m), px(Space::m));
                rows->addWidget(none);
            }
            rows->addStretch(1);
            spacesLayOutNow(rows->parentWidget());
            scroll->setFixedHeight(std::min(kTreeMaxHeight, rows->parentWidget()->sizeHint().height() + 4));
        });
    });
    return scroll;
}

QWidget* editorLines(const SheetRef& sheet, const QString& role,
                     std::optional<QString> LineEditorChoices::*holder)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("line-editor-lines-") + role);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    std::weak_ptr<EditorSheet> weak = sheet;
    for (const ProposalLine& other : sheet->otherNew) {
        const QString opId = other.opId.value_or(QString());
        const bool picked = (sheet->choices.*holder) == opId;
        auto* row = new EditorRow;
        row->setObjectName(QStringLiteral("line-pick-") + opId);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, px(Space::xxs), 0, px(Space::xxs));
        line->setSpacing(px(Space::s));
        line->addWidget(spacesIcon(picked ? QMIconKind::radioFilled : QMIconKind::radioEmpty, 18));
        line->addWidget(spacesText(other.newTitle ? *other.newTitle : other.outlineTitle.value_or(QString()),
                                   picked ? spacesStyle::labelLarge() : spacesStyle::bodyMedium()),
                        1);
        row->setCursor(Qt::PointingHandCursor);
        row->onTap = [weak, holder, opId] {
            auto held = weak.lock();
            if (!held) return;
            held->choices.*holder = opId;
            editorLater(held);
        };
        rows->addWidget(row);
    }
    return box;
}

QMCheckRow* editorCheck(const QString& key, const QString& title, std::optional<QString> secondary, bool on,
                        std::function<void(bool)> changed)
{
    auto* row = new QMCheckRow(QMCheckRow::Mark::checkbox, title, std::move(secondary));
    row->setObjectName(key);
    row->setCheckable(true);
    row->setChecked(on);
    QObject::connect(row, &QAbstractButton::toggled, row, std::move(changed));
    return row;
}

void editorBuildPart(const SheetRef& sheet)
{
    QVBoxLayout* part = sheet->part;
    if (!part) return;
    // The text fields live as long as the sheet: take them out before the rest goes.
    for (QMTextField* keep :
         {sheet->titleField.data(), sheet->carveField.data(), sheet->renameField.data()}) {
        if (!keep) continue;
        part->removeWidget(keep);
        keep->hide();
        keep->setParent(part->parentWidget());
    }
    spacesClear(part);
    LineEditorChoices& ch = sheet->choices;
    std::weak_ptr<EditorSheet> weak = sheet;
    auto update = [weak](std::function<void(LineEditorChoices&)> change) {
        auto held = weak.lock();
        if (!held) return;
        change(held->choices);
        editorLater(held);
    };
    const QString outlineTitle = sheet->line.outlineTitle.value_or(QString());
    const bool hasOtherNew = !sheet->otherNew.empty();
    auto addField = [part](QMTextField* field) {
        if (!field) return;
        part->addWidget(field);
        field->show();
    };

    if (ch.mode == Mode::same) {
        part->addWidget(spacesText(QStringLiteral("Choose the library entry it is the same as."),
                                                  spacesStyle::bodySmall()));
        part->addWidget(editorTree(
            sheet,
            QStringLiteral("entry"), &LineEditorChoices::entry,
                           {QStringLiteral("MODULE"), QStringLiteral("SUBTOPIC"), QStringLiteral("KP")}));
        part->addWidget(editorCheck(QStringLiteral("line-editor-remember"),
            QStringLiteral("Remember ") + editorQuote(outlineTitle) +
                QStringLiteral(" as another name for it"),
                    QStringLiteral("The next outline that uses this name is placed without asking."),
                                   ch.remember,
                                   [update](bool on) { update([on](auto& c) { c.remember = on; }); }));
        if (ch.entryMoves()) {
            const bool subtopic = ch.entry->type == QLatin1String("SUBTOPIC");
            auto* move =
                new QMCheckRow(QMCheckRow::Mark::switchAtEnd,
                               QStringLiteral("Also move it in the library"), subtopic
                                              ? QStringLiteral("Put this subtopic under a different topic.")
                                              : QStringLiteral("Put this point under a different subtopic."));
            move->setObjectName(QStringLiteral("line-editor-move"));
            move->setCheckable(true);
            move->setChecked(ch.move);
            QObject::connect(move, &QAbstractButton::toggled, move,
                             [update](bool on) { update([on](auto& c) { c.move = on; }); });
            part->addWidget(move);
            if (ch.move) {
                std::vector<QMRadioGroup::Option> options{{QStringLiteral("library"), subtopic ? QStringLiteral("A topic already in the library")
                                         : QStringLiteral("A subtopic already in the library")}};
                if (hasOtherNew)
                    options.push_back(
                        {QStringLiteral("newLine"), QStringLiteral("A new entry in this outline")});
                auto* under = new QMRadioGroup(options, QStringLiteral("line-editor-move-under"));
                under->setObjectName(QStringLiteral("line-editor-move-under"));
                under->setCurrent(ch.moveUnder == Under::newLine ? QStringLiteral("newLine")
                                                                 : QStringLiteral("library"));
                under->onChosen = [update](const QString& v) {
                    update([v](auto& c) {
                        c.moveUnder = v == QLatin1String("newLine") ? Under::newLine : Under::library;
                    });
                };
                part->addWidget(under);
                if (ch.moveUnder == Under::newLine && hasOtherNew)
                    part->addWidget(editorLines(sheet, QStringLiteral("move"), &LineEditorChoices::moveLine));
                else
                    part->addWidget(editorTree(
                        sheet,
                        QStringLiteral("move"), &LineEditorChoices::moveTarget,
                                       {subtopic ? QStringLiteral("MODULE") : QStringLiteral("SUBTOPIC")}));
            }
        }
        if (ch.entry) {
            part->addWidget(editorCheck(
                QStringLiteral("line-editor-rename"),
                               QStringLiteral("Also rename it in the library"),
                                              editorQuote(ch.entry->title) +
                                                  QStringLiteral(" is kept as another name for it."),
                                                                 ch.rename, [update](bool on) {
                                                                     update([on](auto& c) { c.rename = on; });
                                                                 }));
            if (ch.rename) addField(sheet->renameField);
            part->addWidget(editorCheck(QStringLiteral("line-editor-merge"),
                QStringLiteral("The library also has it as another entry"),
                               QStringLiteral("Fold that duplicate into this one: its questions and course "
                                                       "outlines move here, and it goes away."),
                                              ch.merge, [update](bool on) {
                                                  update([on](auto& c) { c.merge = on; });
                                              }));
            if (ch.merge)
                part->addWidget(editorTree(sheet, QStringLiteral("duplicate"), &LineEditorChoices::duplicate,
                                                                 {ch.entry->type}));
        }
    } else if (ch.mode == Mode::carve) {
        part->addWidget(spacesText(QStringLiteral("Choose the broader entry this is part of."),
                                                  spacesStyle::bodySmall()));
        part->addWidget(
            editorTree(sheet, QStringLiteral("broader"), &LineEditorChoices::broader,
                                             {QStringLiteral("MODULE"), QStringLiteral("SUBTOPIC")}));
        if (ch.broader) {
            part->addSpacing(px(Space::s));
            part->addWidget(
                spacesText(QStringLiteral("What moves into the new entry"), spacesStyle::titleSmall()));
            if (ch.children.empty()) {
                auto* nothing =
                    spacesText(ch.broader->title + QStringLiteral(" has nothing under it to carve out."),
                                                                  spacesStyle::bodySmallSecondary());
                nothing->setObjectName(QStringLiteral("line-editor-nothing-under"));
                nothing->setContentsMargins(px(Space::s), px(Space::s), px(Space::s), px(Space::s));
                part->addWidget(nothing);
            }
            for (const OutlineTreeChild& child : ch.children) {
                const bool ticked =
                    std::find(ch.taking.begin(), ch.taking.end(), child.id) != ch.taking.end();
                const QString id = child.id;
                part->addWidget(editorCheck(QStringLiteral("line-editor-child-") + id, child.title,
                                                           std::nullopt, ticked, [update, id](bool on) {
                                                               update([on, id](auto& c) {
                                                                   std::erase(c.taking, id);
                                                                   if (on) c.taking.push_back(id);
                                                               });
                                                           }));
            }
            part->addSpacing(px(Space::s));
            addField(sheet->carveField);
        }
    } else {
        addField(sheet->titleField);
        part->addSpacing(px(Space::m));
        part->addWidget(spacesText(QStringLiteral("Goes under"), spacesStyle::titleSmall()));
        std::vector<QMRadioGroup::Option> options{
            {QStringLiteral("topLevel"), QStringLiteral("Nothing: a new topic")},
             {QStringLiteral("library"), QStringLiteral("A topic or subtopic already in the library")}};
        if (hasOtherNew)
            options.push_back(
                {QStringLiteral("newLine"), QStringLiteral("Another new entry in this outline")});
        auto* under = new QMRadioGroup(options, QStringLiteral("line-editor-goes-under"));
        under->setObjectName(QStringLiteral("line-editor-goes-under"));
        under->setCurrent(ch.goesUnder == Under::topLevel ? QStringLiteral("topLevel")
                                                          : ch.goesUnder == Under::library
                          ? QStringLiteral("library")
                          : QStringLiteral("newLine"));
        under->onChosen = [update](const QString& v) {
            update([v](auto& c) {
                c.goesUnder = v == QLatin1String("topLevel")  ? Under::topLevel
                              : v == QLatin1String("library") ? Under::library
                                                              : Under::newLine;
            });
        };
        part->addWidget(under);
        if (ch.goesUnder == Under::library)
            part->addWidget(
                editorTree(sheet, QStringLiteral("parent"), &LineEditorChoices::entry,
                                                 {QStringLiteral("MODULE"), QStringLiteral("SUBTOPIC")}));
        else if (ch.goesUnder == Under::newLine && hasOtherNew)
            part->addWidget(editorLines(sheet, QStringLiteral("parent"), &LineEditorChoices::parentLine));
    }
    spacesLayOutNow(part->parentWidget());
}

std::optional<QString> editorTrimmed(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

void editorSend(const SheetRef& sheet, OverlayResult<bool> done)
{
    LineEditorChoices& ch = sheet->choices;
    if (sheet->titleField) ch.titleText = sheet->titleField->text();
    if (sheet->renameField) ch.renameText = sheet->renameField->text();
    if (!ch.ready()) return;
    auto c = sheet->controller;
    Job<bool> op = [&]() -> Job<bool> {
        if (ch.mode == Mode::same) {
            OutlineProposalController::Match match;
            match.saveAlias = ch.remember;
            if (ch.move && ch.entryMoves()) {
                if (ch.moveUnder == Under::library && ch.moveTarget) {
                    match.moveToType = ch.moveTarget->type;
                    match.moveToId = ch.moveTarget->id;
                } else if (ch.moveUnder == Under::newLine) {
                    match.moveToOpId = ch.moveLine;
                }
            }
            if (ch.rename) match.renameTo = editorTrimmed(ch.renameText);
            if (ch.merge && ch.duplicate) match.mergeFromId = ch.duplicate->id;
            return c->matchTo(sheet->line, ch.entry->type, ch.entry->id, match);
        }
        if (ch.mode == Mode::carve)
            return c->extractFrom(sheet->line, ch.taking, editorTrimmed(ch.titleText), ch.broader->id,
                                  ch.broader->type);
        OutlineProposalController::Add add;
        add.newTitle = editorTrimmed(ch.titleText);
        add.topLevel = ch.goesUnder == Under::topLevel;
        if (ch.goesUnder == Under::library && ch.entry) {
            add.parentType = ch.entry->type;
            add.parentId = ch.entry->id;
        } else if (ch.goesUnder == Under::newLine) {
            add.parentOpId = ch.parentLine;
        }
        return c->addUnder(sheet->line, add);
    }();
    c->launch([](Job<bool> sending, OverlayResult<bool> result) -> Job<> {
        const bool took = co_await std::move(sending);
        if (took) result.finish(true); // else the sheet stays open with every choice
    }(std::move(op), done));
}

} // namespace

LineEditorChoices LineEditorChoices::startFor(const ProposalLine& line)
{
    LineEditorChoices ch;
    ch.mode = line.opType == OpType::ADD       ? Mode::isNew
              : line.opType == OpType::EXTRACT ? Mode::carve
                                               : Mode::same;
    ch.titleText = line.newTitle ? *line.newTitle : line.outlineTitle.value_or(QString());
    ch.renameText = line.outlineTitle.value_or(QString());
    return ch;
}

bool LineEditorChoices::entryMoves() const
{
    return entry && (entry->type == QLatin1String("SUBTOPIC") || entry->type == QLatin1String("KP"));
}

bool LineEditorChoices::ready() const
{
    switch (mode) {
    case Mode::same:
        if (!entry) return false;
        if (move && entryMoves()) {
            if (moveUnder == Under::library && !moveTarget) return false;
            if (moveUnder == Under::newLine && !moveLine) return false;
        }
        if (rename && renameText.trimmed().isEmpty()) return false;
        if (merge && (!duplicate || duplicate->id == entry->id)) return false;
        return true;
    case Mode::carve:
        return broader.has_value() && !taking.empty();
    case Mode::isNew:
        if (goesUnder == Under::topLevel) return true;
        if (goesUnder == Under::library) return entry && entry->type != QLatin1String("KP");
        return parentLine.has_value();
    }
    return false;
}

QCoro::Task<> showOutlineLineEditor(std::shared_ptr<OutlineProposalController> controller, ProposalLine line)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer || !controller) co_return;
    controller->ensureTree();
    auto sheet = std::make_shared<EditorSheet>();
    sheet->controller = controller;
    sheet->line = line;
    sheet->choices = LineEditorChoices::startFor(line);
    sheet->otherNew = controller->newLinesExcept(line);
    auto shown = layer->showBottomSheet<bool>([sheet](OverlayResult<bool> done) -> QWidget* {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* modes = new QMSegmented({{QStringLiteral("same"), QStringLiteral("In the library")},
                                        {QStringLiteral("carve"), QStringLiteral("Inside an entry")},
                                         {QStringLiteral("isNew"), QStringLiteral("New")}},
                                         QStringLiteral("line-editor-mode"));
        modes->setObjectName(QStringLiteral("line-editor-mode"));
        column->addWidget(modes);
        column->addSpacing(px(Space::m));
        auto* partBody = new QWidget;
        auto* part = new QVBoxLayout(partBody);
        part->setContentsMargins(0, 0, 0, 0);
        part->setSpacing(px(Space::xs));
        column->addWidget(partBody);
        auto* send = new QMButton(QString(), [sheet, done] { editorSend(sheet, done); });
        send->setObjectName(QStringLiteral("line-editor-send"));
        send->setFullWidth(true);
        // The title stays on top and the button at the foot in any window; only the part scrolls.
        auto* scaffold = new QMOverlayScaffold(
            QStringLiteral("Place ") + editorQuote(sheet->line.outlineTitle.value_or(QString())), content, send);
        scaffold->setObjectName(QStringLiteral("line-editor"));
        scaffold->titleLabel()->setObjectName(QStringLiteral("line-editor-title"));
        sheet->part = part;
        sheet->send = send;
        auto* title = new QMTextField(QStringLiteral("Title in the library"));
        title->setObjectName(QStringLiteral("line-editor-title-field"));
        title->setText(sheet->choices.titleText);
        auto* rename = new QMTextField(QStringLiteral("New title"));
        rename->setObjectName(QStringLiteral("line-editor-rename-field"));
        rename->setText(sheet->choices.renameText);
        auto* carve = new QMTextField(QStringLiteral("Title of the new entry"));
        carve->setObjectName(QStringLiteral("line-editor-carve-field"));
        carve->setText(sheet->choices.titleText);
        for (QMTextField* field : {title, carve, rename}) {
            field->setParent(partBody);
            field->hide();
        }
        sheet->titleField = title;
        sheet->carveField = carve;
        sheet->renameField = rename;
        std::weak_ptr<EditorSheet> weak = sheet;
        auto refreshButton = [weak] {
            auto held = weak.lock();
            if (!held || !held->send) return;
            if (held->titleField) held->choices.titleText = held->titleField->text();
            if (held->renameField) held->choices.renameText = held->renameField->text();
            const Mode mode = held->choices.mode;
            held->send->setLabel(mode == Mode::same ? QStringLiteral("Same as this")
                                                    : mode == Mode::carve
                                 ? QStringLiteral("Carve it out")
                                 : QStringLiteral("Add it"));
            held->send->setEnabled(held->choices.ready());
        };
        // The two title fields hold one title.
        QObject::connect(title->lineEdit(), &QLineEdit::textChanged, title,
                         [carve, refreshButton](const QString& t) {
                             if (carve->text() != t) carve->setText(t);
                             refreshButton();
                         });
        QObject::connect(carve->lineEdit(), &QLineEdit::textChanged, carve,
                         [title, refreshButton](const QString& t) {
                             if (title->text() != t) title->setText(t);
                             refreshButton();
                         });
        QObject::connect(rename->lineEdit(), &QLineEdit::textChanged, rename, refreshButton);
        sheet->rebuild = [weak, refreshButton, modes] {
            auto held = weak.lock();
            if (!held) return;
            modes->setCurrent(held->choices.mode == Mode::same ? QStringLiteral("same")
                                                               : held->choices.mode == Mode::carve
                              ? QStringLiteral("carve")
                              : QStringLiteral("isNew"));
            editorBuildPart(held);
            refreshButton();
        };
        modes->onChosen = [weak](const QString& value) {
            auto held = weak.lock();
            if (!held) return;
            held->choices.mode = value == QLatin1String("same")    ? Mode::same
                                 : value == QLatin1String("carve") ? Mode::carve
                                                                   : Mode::isNew;
            held->choices.entry.reset(); // the picked entry belongs to the mode it was picked in
            editorLater(held);
        };
        sheet->rebuild();
        return scaffold;
    });
    co_await std::move(shown);
}

} // namespace qm
