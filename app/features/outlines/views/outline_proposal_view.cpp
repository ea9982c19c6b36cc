#include "app/features/outlines/views/outline_proposal_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/outlines/controllers/outline_proposal_controller.h"
#include "app/features/outlines/widgets/outline_line_editor.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>

#include <cmath>

namespace qm {

Q_LOGGING_CATEGORY(lcOutlineProposal, "qm.outlines.proposal", QtWarningMsg)

namespace {

using ProposalWeak = std::weak_ptr<OutlineProposalController>;
using OpType = qm::api::OutlineOpDtoOpTypeEnum;
using Decision = qm::api::OutlineOpDtoDecisionEnum;

constexpr int kSideBySideWidth = 560;
constexpr int kDepthIndent = 16;
const QColor kProposalGreen = QColor::fromRgba(0xFF1E9E5A);
const QColor kProposalRed = QColor::fromRgba(0xFFD64545);
const QColor kProposalBlue = QColor::fromRgba(0xFF2F6FED);
const QColor kProposalAmber = QColor::fromRgba(0xFFE0A100);

QString proposalQuote(const QString& text) { return u'"' + text + u'"'; }

StyleOf proposalColoured(StyleOf base, QColor colour)
{
    return [base, colour](const AppTheme& t) { return base(t).withColor(colour); };
}

// A rounded outline tag in one colour (the secondary text colour when none is given).
class ProposalTag : public QMPill
{
public:
    ProposalTag(const QString& label, std::optional<QColor> colour) : QMPill(label), _colour(colour) {}

protected:
    Look look() const override
    {
        const AppTheme& t = activeTheme();
        Look l;
        l.font = scaledFont(t.textTheme.labelSmall);
        const QColor colour = _colour ? *_colour : QMTagColorsOf::secondaryText(t);
        l.text = colour;
        l.fill = Qt::transparent;
        QColor border = colour;
        border.setAlphaF(0.6);
        l.border = border;
        l.padH = 8;
        l.padV = 2;
        return l;
    }

private:
    std::optional<QColor> _colour;
};

QWidget* proposalTag(const QString& text, std::optional<QColor> colour = std::nullopt)
{
    auto* tag = new ProposalTag(text, colour);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(tag);
    row->addStretch(1);
    holder->setObjectName(QStringLiteral("tag-holder"));
    tag->setObjectName(QStringLiteral("proposal-tag-text"));
    return holder;
}

QWidget* proposalHeadline(QMIconKind icon, QColor colour, const QString& text)
{
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(px(Space::xs));
    auto* mark = new QMIconView(icon, 16, colour);
    box->addWidget(mark, 0, Qt::AlignTop);
    auto* words = spacesText(text, spacesStyle::bodyMedium());
    words->setObjectName(QStringLiteral("proposal-headline"));
    box->addWidget(words, 1);
    return row;
}

QString proposalNodeTitle(const std::optional<qm::api::OutlineNodeDto>& node, const QString& fallback)
{
    return node && node->title ? *node->title : fallback;
}

QString proposalAddKind(const ProposalLine& line)
{
    if (!line.parent || !line.parent->nodeType) return QStringLiteral("entry");
    switch (*line.parent->nodeType) {
    case qm::api::OutlineNodeDtoNodeTypeEnum::COURSE:
        return QStringLiteral("topic");
    case qm::api::OutlineNodeDtoNodeTypeEnum::MODULE:
        return QStringLiteral("subtopic");
    case qm::api::OutlineNodeDtoNodeTypeEnum::SUBTOPIC:
        return QStringLiteral("point");
    default:
        return QStringLiteral("entry");
    }
}

QString proposalParentText(const ProposalLine& line)
{
    if (line.parent && line.parent->nodeType == qm::api::OutlineNodeDtoNodeTypeEnum::COURSE)
        return QStringLiteral("as a new topic of ") + line.parent->title.value_or(QString());
    if (!line.parent) return line.parentOpId ? QStringLiteral("under the new entry above it") : QString();
    const QString title = line.parent->title.value_or(QString());
    const QString path = line.parent->path.value_or(QString());
    return QStringLiteral("under ") + (path.isEmpty() ? title : path + QStringLiteral(" / ") + title);
}

std::optional<QString> proposalSourceTag(const ProposalLine& line)
{
    if (!line.source_) return std::nullopt;
    switch (*line.source_) {
    case qm::api::OutlineOpDtoSource_Enum::EXACT:
        return QStringLiteral("Same title");
    case qm::api::OutlineOpDtoSource_Enum::ALIAS:
        return QStringLiteral("Known name");
    case qm::api::OutlineOpDtoSource_Enum::AI:
        if (line.confidence)
            return QStringLiteral("Suggested \u00b7 ") +
                                  QString::number(qint64(std::round(line.confidence->toDouble() * 100))) +
                                  u'%';
        return QStringLiteral("Suggested");
    default:
        return std::nullopt;
    }
}

QString proposalNewTitle(const ProposalLine& line)
{
    if (line.newTitle) return *line.newTitle;
    return line.outlineTitle.value_or(QString());
}

QWidget* proposalLibrarySide(const ProposalLine& line)
{
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("proposal-library-") + line.opId.value_or(QString()));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    auto plain = [column](const QString& text, std::optional<QColor> colour = std::nullopt) {
        column->addWidget(spacesText(text, colour ? proposalColoured(spacesStyle::bodySmall(), *colour)
                                                  : spacesStyle::bodySmallSecondary()));
    };
    const QString path = line.node ? line.node->path.value_or(QString()) : QString();
    switch (line.opType.value_or(OpType::UNMATCHED)) {
    case OpType::MATCH:
        column->addWidget(proposalHeadline(
            QMIconKind::link, kProposalGreen,
            QStringLiteral("Same as ") + proposalNodeTitle(line.node, QStringLiteral("a library entry"))));
        if (!path.isEmpty()) plain(QStringLiteral("in ") + path);
        if (line.saveAlias.value_or(false))
            plain(QStringLiteral("Will remember ") + proposalQuote(line.outlineTitle.value_or(QString())) +
                                 QStringLiteral(" as another name for it."));
        if (line.moveTo || line.moveToOpId)
            plain(QStringLiteral("Also moves in the library, under ") +
                                 proposalNodeTitle(line.moveTo, QStringLiteral("the new entry above")),
                                                   kProposalBlue);
        if (line.renameTo && !line.renameTo->isEmpty())
            plain(QStringLiteral("Renamed in the library to ") + proposalQuote(*line.renameTo),
                                 kProposalBlue);
        if (line.mergeFrom)
            plain(QStringLiteral("Folds in the duplicate ") + proposalQuote(line.mergeFrom->title.value_or(QString())) +
                QStringLiteral(": its questions and course outlines move here"), kProposalBlue);
        break;
    case OpType::ADD: {
        column->addWidget(proposalHeadline(QMIconKind::add, kProposalBlue,
                                           QStringLiteral("New ") + proposalAddKind(line) +
                                                          QStringLiteral(": ") + proposalNewTitle(line)));
        const QString parent = proposalParentText(line);
        if (!parent.isEmpty()) plain(parent);
        if (line.alsoReaches && !line.alsoReaches->empty())
            plain(QStringLiteral("Also appears in ") +
                                 QStringList(line.alsoReaches->begin(), line.alsoReaches->end())
                                     .join(QStringLiteral(", ")) +
                                           QStringLiteral(", which include everything there."),
                                                          kProposalAmber);
        break;
    }
    case OpType::UNMATCHED:
        column->addWidget(
            proposalHeadline(QMIconKind::helpCircle, kProposalAmber, QStringLiteral("Not placed")));
        break;
    case OpType::UNCITE:
        column->addWidget(proposalHeadline(
            QMIconKind::minusCircle, kProposalRed,
            QStringLiteral("Remove ") + proposalNodeTitle(line.node, QStringLiteral("this")) +
                                                          QStringLiteral(" from this course")));
        if (!path.isEmpty()) plain(QStringLiteral("in ") + path);
        break;
    case OpType::EXTRACT: {
        const bool topic = line.node && line.node->nodeType == qm::api::OutlineNodeDtoNodeTypeEnum::MODULE;
        column->addWidget(proposalHeadline(
            QMIconKind::hierarchy, kProposalBlue,
            QStringLiteral("New ") + (topic ? QStringLiteral("topic") : QStringLiteral("subtopic")) +
                                      QStringLiteral(": ") + proposalNewTitle(line)));
        plain(QStringLiteral("carved out of ") +
                             proposalNodeTitle(line.node, QStringLiteral("a library entry")));
        QStringList taken;
        for (const auto& child : line.children.value_or(std::vector<qm::api::OutlineNodeDto>{}))
            if (child.title && !child.title->isEmpty()) taken << *child.title;
        if (!taken.isEmpty()) plain(QStringLiteral("Takes ") + taken.join(QStringLiteral(", ")));
        break;
    }
    }
    if (const auto source = proposalSourceTag(line)) {
        QWidget* tag = proposalTag(*source);
        tag->setObjectName(QStringLiteral("proposal-source-") + line.opId.value_or(QString()));
        column->addWidget(tag);
    }
    if (line.rationale && !line.rationale->isEmpty() &&
        line.source_ != qm::api::OutlineOpDtoSource_Enum::EXACT)
        plain(*line.rationale);
    if (line.keeps && !line.keeps->empty())
        plain(QStringLiteral("Also added to ") +
                             QStringList(line.keeps->begin(), line.keeps->end())
                                 .join(QStringLiteral(", ")) +
                                       QStringLiteral(", so ") + (line.keeps->size() == 1
                                                                  ? QStringLiteral("it keeps")
                                                                  : QStringLiteral("they keep")) +
                                                                  QStringLiteral(" the same material."));
    if (line.citedBy && !line.citedBy->empty())
        plain(QStringLiteral("Also listed by ") +
            QStringList(line.citedBy->begin(), line.citedBy->end()).join(QStringLiteral(", ")));
    if (line.appliedNode && (line.opType == OpType::ADD || line.opType == OpType::EXTRACT))
        plain(QStringLiteral("Added as ") + line.appliedNode->title.value_or(QString()));
    return side;
}

int proposalDepth(const ProposalLine& line)
{
    return int(std::clamp<qint64>(line.outlineDepth.value_or(1), 1, 3));
}

StyleOf proposalOutlineStyle(int depth)
{
    if (depth == 1) return spacesStyle::titleSmall();
    if (depth == 2) return spacesStyle::bodyMedium();
    return spacesStyle::bodySmall();
}

// The two sides of a line: side by side from 560 wide, else one above the other.
class ProposalSides : public QWidget
{
public:
    ProposalSides(QWidget* outline, QWidget* library, bool uncite) : _outline(outline), _uncite(uncite)
    {
        _box = new QBoxLayout(QBoxLayout::TopToBottom, this);
        _box->setContentsMargins(0, 0, 0, 0);
        _box->setSpacing(px(Space::xs));
        _arrow = spacesIcon(QMIconKind::chevronRight, 16);
        _arrow->setObjectName(QStringLiteral("proposal-arrow"));
        if (outline) _box->addWidget(outline, 5, Qt::AlignTop);
        _box->addWidget(_arrow, 0, Qt::AlignTop);
        _box->addWidget(library, 6, Qt::AlignTop);
        arrange(width());
    }
    bool sideBySide() const { return _box->direction() == QBoxLayout::LeftToRight; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const_cast<ProposalSides*>(this)->arrange(w);
        return _box->totalHeightForWidth(w);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        arrange(event->size().width());
        QWidget::resizeEvent(event);
    }

private:
    void arrange(int w)
    {
        const bool wide = w >= kSideBySideWidth && !_uncite && _outline;
        const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (_box->direction() != direction) _box->setDirection(direction);
        _box->setSpacing(wide ? px(Space::s) : px(Space::xs));
        _arrow->setVisible(wide);
    }
    QBoxLayout* _box;
    QWidget* _outline;
    QWidget* _arrow;
    bool _uncite;
};

QWidget* proposalDecisionRow(const ProposalLine& line,
                             const std::shared_ptr<OutlineProposalController>& shared)
{
    OutlineProposalController* c = shared.get();
    ProposalWeak weak = shared;
    const QString opId = line.opId.value_or(QString());
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, px(Space::xs), 0, 0);
    column->setSpacing(0);
    autorun(holder, [c, weak, line, opId, column] {
        const bool acting = c->canDecide() && c->isOpen();
        const bool inFlight = c->busy().contains(opId);
        untracked([&] {
            spacesClear(column);
            std::optional<QString> label;
            const Decision decision = line.decision.value_or(Decision::PENDING);
            if (decision == Decision::ACCEPTED) label = QStringLiteral("Accepted");
            if (decision == Decision::EDITED) label = QStringLiteral("Accepted with changes");
            if (decision == Decision::REJECTED) label = QStringLiteral("Rejected");
            if (!acting) {
                if (label) {
                    QWidget* tag = proposalTag(*label);
                    tag->setObjectName(QStringLiteral("proposal-decided-") + opId);
                    column->addWidget(tag);
                }
                return;
            }
            if (inFlight) {
                auto* bar = new QMProgressBar(std::nullopt, std::nullopt, 4);
                bar->setObjectName(QStringLiteral("proposal-busy-") + opId);
                column->addWidget(bar);
                return;
            }
            if (label) {
                auto* row = new QWidget;
                auto* box = new QHBoxLayout(row);
                box->setContentsMargins(0, 0, 0, 0);
                QWidget* tag =
                    proposalTag(*label, decision == Decision::REJECTED ? kProposalRed : kProposalGreen);
                tag->setObjectName(QStringLiteral("proposal-decided-") + opId);
                box->addWidget(tag);
                box->addStretch(1);
                auto* undo = new QMButton(
                    QStringLiteral("Undo"),
                                   [weak, line] {
                                       if (auto held = weak.lock()) held->launch(held->undo(line));
                                   },
                                   QMButtonVariant::text);
                undo->setObjectName(QStringLiteral("proposal-undo-") + opId);
                box->addWidget(undo);
                column->addWidget(row);
                return;
            }
            auto* buttons = new QWidget;
            auto* flow = new QMFlowLayout(buttons, px(Space::xs));
            auto button = [&](const QString& key, const QString& text, QMIconKind icon,
                              std::function<void()> run) {
                auto* b = new QMButton(text, std::move(run), QMButtonVariant::text);
                b->setIconKind(icon);
                b->setObjectName(key + opId);
                flow->addWidget(b);
            };
            const OpType kind = line.opType.value_or(OpType::UNMATCHED);
            auto accept = [weak, line] {
                if (auto held = weak.lock()) held->launch(held->accept(line));
            };
            auto reject = [weak, line] {
                if (auto held = weak.lock()) held->launch(held->reject(line));
            };
            auto change = [weak, line] {
                if (auto held = weak.lock())
                    detach(showOutlineLineEditor(held, line), lcOutlineProposal(),
                           QStringLiteral("the line editor"));
            };
            if (kind == OpType::UNCITE) {
                button(QStringLiteral("proposal-accept-"), QStringLiteral("Remove"), QMIconKind::check,
                                                                          accept);
                button(QStringLiteral("proposal-reject-"), QStringLiteral("Keep"), QMIconKind::close, reject);
            } else if (kind == OpType::UNMATCHED) {
                button(QStringLiteral("proposal-change-"), QStringLiteral("Place it"), QMIconKind::edit,
                                                                          change);
                button(QStringLiteral("proposal-reject-"), QStringLiteral("Reject"), QMIconKind::close,
                                                                          reject);
            } else {
                button(QStringLiteral("proposal-accept-"), QStringLiteral("Accept"), QMIconKind::check,
                                                                          accept);
                button(QStringLiteral("proposal-change-"), QStringLiteral("Change"), QMIconKind::edit,
                                                                          change);
                button(QStringLiteral("proposal-reject-"), QStringLiteral("Reject"), QMIconKind::close,
                                                                          reject);
            }
            column->addWidget(buttons);
        });
        spacesLayOutNow(column->parentWidget());
    });
    return holder;
}

QWidget* proposalLineCard(const ProposalLine& line, const std::shared_ptr<OutlineProposalController>& c)
{
    const bool uncite = line.opType == OpType::UNCITE;
    const int depth = proposalDepth(line);
    QWidget* outline = nullptr;
    if (!uncite) outline = spacesText(line.outlineTitle.value_or(QString()), proposalOutlineStyle(depth));
    auto* sides = new ProposalSides(outline, proposalLibrarySide(line), uncite);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sides);
    column->addWidget(proposalDecisionRow(line, c));
    auto* card = spacesCard(inner);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("proposal-line-") + line.opId.value_or(QString()));
    auto* box = new QHBoxLayout(holder);
    box->setContentsMargins(uncite ? 0 : (depth - 1) * kDepthIndent, 0, 0, px(Space::s));
    box->addWidget(card);
    return holder;
}

QWidget* proposalSummary(const std::shared_ptr<OutlineProposalController>& shared)
{
    OutlineProposalController* c = shared.get();
    ProposalWeak weak = shared;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* title = spacesText(QString(), spacesStyle::titleMedium());
    title->setObjectName(QStringLiteral("proposal-title"));
    auto* subtitle = spacesText(QString(), spacesStyle::bodySmall());
    subtitle->setObjectName(QStringLiteral("proposal-subtitle"));
    auto* matcher = spacesText(QString(), spacesStyle::bodySmallSecondary());
    matcher->setObjectName(QStringLiteral("proposal-matcher"));
    auto* tags = new QWidget;
    auto* tagFlow = new QMFlowLayout(tags, px(Space::xs));
    auto* selection = spacesText(QString(), spacesStyle::bodySmall());
    selection->setObjectName(QStringLiteral("proposal-selection"));
    auto* follow =
        spacesText(QStringLiteral("A curator of the library reviews this. You can follow along here."),
                                  spacesStyle::bodySmallSecondary());
    follow->setObjectName(QStringLiteral("proposal-follow"));
    auto* result = spacesText(QString(), spacesStyle::bodyMedium());
    result->setObjectName(QStringLiteral("proposal-result"));
    auto* waiting =
        spacesText(QStringLiteral("The library has been updated. The course outline is waiting for "
                                              "someone who can edit it."),
                                  cautionStyle(proposalColoured(spacesStyle::bodySmall(), kProposalAmber)));
    auto* write = new QMButton(
        QStringLiteral("Write the course outline"),
                       [weak] {
                           if (auto held = weak.lock()) held->launch(held->applyCourseOutline());
                       },
                       QMButtonVariant::secondary);
    write->setObjectName(QStringLiteral("proposal-write-outline"));
    bindProperty(write, &QMButton::setBusy, [c] { return c->applying(); });
    auto* writeRow = new QWidget;
    auto* writeBox = new QHBoxLayout(writeRow);
    writeBox->setContentsMargins(0, 0, 0, 0);
    writeBox->addWidget(write);
    writeBox->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{title, subtitle, matcher, tags, selection, follow,
                                                      result, waiting, writeRow})
        column->addWidget(w);

    auto shownSubmission = [c]() -> std::optional<qm::api::OutlineSubmissionDto> {
        const auto& held = c->proposal();
        if (held && held->submission) return held->submission;
        return c->submission();
    };
    bindText(title, [shownSubmission] {
        const auto s = shownSubmission();
        return s && s->label ? *s->label : QStringLiteral("Outline");
    });
    bindText(subtitle, [shownSubmission] {
        const auto s = shownSubmission();
        QStringList parts;
        if (s && s->libraryCourseTitle) parts << QStringLiteral("Against ") + *s->libraryCourseTitle;
        parts << (s && s->forSpaceName ? QStringLiteral("for ") + *s->forSpaceName
                                       : QStringLiteral("reference outline (library only)"));
        return parts.join(QStringLiteral(", "));
    });
    bindText(matcher, [c]() -> QString {
        const auto& held = c->proposal();
        if (!held || !held->matcherStatus) return QString();
        switch (*held->matcherStatus) {
        case qm::api::OutlineProposalDtoMatcherStatusEnum::NOT_NEEDED:
            return QStringLiteral("Every line was placed by its title or by a name recorded from an earlier outline.");
        case qm::api::OutlineProposalDtoMatcherStatusEnum::ASKED:
        case qm::api::OutlineProposalDtoMatcherStatusEnum::CACHED:
            return QStringLiteral("Lines marked \"Suggested\" were placed by the matcher. Check each one.");
        case qm::api::OutlineProposalDtoMatcherStatusEnum::UNAVAILABLE:
            return QStringLiteral("The matcher was not available, so lines it would have placed are left for you. "
                                  "Place them by hand, or compare again later.");
        }
        return QString();
    });
    autorun(tags, [c, tagFlow, tags] {
        const auto& held = c->proposal();
        const bool open = c->isOpen();
        untracked([&] {
            while (QLayoutItem* item = tagFlow->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            if (!held || !held->counts) {
                tags->setVisible(false);
                return;
            }
            tags->setVisible(true);
            const auto& n = *held->counts;
            int index = 0;
            auto add = [&](const QString& text, std::optional<QColor> colour) {
                auto* tag = new ProposalTag(text, colour);
                tag->setObjectName(QStringLiteral("proposal-tag-") + QString::number(index++));
                tagFlow->addWidget(tag);
            };
            add(QString::number(n.matched.value_or(0)) + QStringLiteral(" already there"), std::nullopt);
            add(QString::number(n.added.value_or(0)) + QStringLiteral(" new"), std::nullopt);
            if (n.unmatched.value_or(0) > 0)
                add(QString::number(*n.unmatched) + QStringLiteral(" to place"), kProposalAmber);
            if (n.uncited.value_or(0) > 0)
                add(QString::number(*n.uncited) + QStringLiteral(" dropped"), std::nullopt);
            if (open)
                add(QString::number(n.pending.value_or(0)) + QStringLiteral(" undecided"), kProposalBlue);
        });
    });
    bindText(selection, [c]() -> QString {
        const auto& held = c->proposal();
        const qint64 n = held ? held->selectionPreview.value_or(0) : 0;
        return QStringLiteral("Applied as it stands, this course's outline will hold ") + QString::number(n) +
                              QStringLiteral(" library ") + (n == 1 ? QStringLiteral("entry")
                                                                    : QStringLiteral("entries")) +
                                                             u'.';
    });
    bindVisible(selection, [shownSubmission] {
        const auto s = shownSubmission();
        return s && s->forSpaceName.has_value();
    });
    bindVisible(follow, [c] { return !c->canDecide() && c->isOpen(); });
    bindText(result, [c] {
        const auto& r = c->result();
        return r ? OutlineProposalController::describeResult(*r) : QString();
    });
    bindVisible(result, [c] { return c->result().has_value(); });
    bindVisible(waiting, [c] { return c->courseOutlinePending() && c->canDecide(); });
    bindVisible(writeRow, [c] { return c->courseOutlinePending() && c->canDecide(); });
    auto* card = spacesCard(inner);
    card->setObjectName(QStringLiteral("proposal-summary"));
    return card;
}

QCoro::Task<> proposalWithdraw(ProposalWeak weak)
{
    auto asking = showConfirmDialog(
        {.title = QStringLiteral("Withdraw this outline?"),
                                 .text = QStringLiteral("Its review ends and nothing from it is applied."),
                                                        .cancelLabel = QStringLiteral("Cancel"),
                                                            .confirmLabel = QStringLiteral("Withdraw"), .destructive = true, .confirmIcon = QMIconKind::block});
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes != true) co_return;
    if (auto c = weak.lock()) c->launch(c->withdraw());
}

} // namespace

void OutlineProposalBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    const QString submissionId = route.param(QStringLiteral("submissionId"));
    registry->lazyPut<OutlineProposalController>(
        [registry, clock, submissionId] {
            return std::make_shared<OutlineProposalController>(
                OutlineProposalController::Deps::fromRegistry(*registry, clock), submissionId);
        },
        submissionId);
}

OutlineProposalView::OutlineProposalView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(
          findController<OutlineProposalController>(route, route.param(QStringLiteral("submissionId"))))
{
    setObjectName(QStringLiteral("outline-proposal"));
    OutlineProposalController* c = _controller.get();
    std::shared_ptr<OutlineProposalController> shared = _controller;
    ProposalWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };

    auto* menuButton = new QMIconButton(QMIconKind::moreVert, QStringLiteral("More"));
    menuButton->setObjectName(QStringLiteral("proposal-menu"));
    auto* menu = new QMMenu(menuButton);
    menu->setObjectName(QStringLiteral("proposal-menu-menu"));
    QAction* withdraw = addDestructiveAction(menu, QMIconKind::block, QStringLiteral("Withdraw this outline"));
    QObject::connect(withdraw, &QAction::triggered, menuButton, [weak] {
        detach(proposalWithdraw(weak), lcOutlineProposal(), QStringLiteral("the withdraw question"));
    });
    QObject::connect(menuButton, &QAbstractButton::clicked, menuButton, [menuButton, menu] {
        menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    });
    bindVisible(menuButton, [c] {
        const auto& s = c->submission();
        if (!s || !s->status) return false;
        using S = qm::api::OutlineSubmissionDtoStatusEnum;
        return *s->status == S::READY || *s->status == S::ALIGNING || *s->status == S::FAILED;
    });
    bindEnabled(menuButton, [c] { return !c->withdrawing() && !c->applying(); });
    auto* frame = new ScreenPage(QStringLiteral("proposal"),
                                 {.title = QStringLiteral("Outline review"),
                                  .actions = {menuButton},
                                  .refresh = reload,
                                  .names = {.list = QStringLiteral("proposal-page")}},
                                 this);
    // While the library compares the outline, and when there is nothing to review: the page's
    // empty body shows one of the two.
    auto* aligning = new QWidget;
    aligning->setObjectName(QStringLiteral("proposal-aligning"));
    {
        auto* spinner = new QMSpinner;
        auto* words = spacesText(QStringLiteral("Comparing this outline with the library\u2026"),
                                                spacesStyle::bodyMedium());
        words->setAlignment(Qt::AlignCenter);
        layout::Column{layout::Stretch{1}, spinner, words, layout::Stretch{1}}.spacing(Space::m).attachTo(
            aligning);
        if (auto* box = qobject_cast<QBoxLayout*>(aligning->layout()))
            box->setAlignment(spinner, Qt::AlignHCenter);
    }
    bindVisible(aligning, [c] { return c->isAligning(); });
    auto* empty = new QMEmptyState(QStringLiteral("Nothing to review."), QMIconKind::inbox);
    empty->setObjectName(QStringLiteral("proposal-empty"));
    bindVisible(empty, [c] { return !c->isAligning(); });
    frame->setEmptyWidget(layout::Column{layout::Grow{aligning, 1}, layout::Grow{empty, 1}}.spacing(Space::none).widget());
    QVBoxLayout* list = frame->column();
    auto* linesBody = new QWidget;
    auto* lines = new QVBoxLayout(linesBody);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    auto* uncitedBody = new QWidget;
    uncitedBody->setObjectName(QStringLiteral("proposal-uncited"));
    auto* uncited = new QVBoxLayout(uncitedBody);
    uncited->setContentsMargins(0, px(Space::m), 0, 0);
    uncited->setSpacing(0);
    autorun(linesBody, [c, shared, lines, uncited, uncitedBody] {
        const std::vector<ProposalLine> ops = c->ops();
        untracked([&] {
            spacesClear(lines);
            spacesClear(uncited);
            bool anyUncite = false;
            for (const ProposalLine& line : ops) {
                if (line.opType == OpType::UNCITE) {
                    anyUncite = true;
                    continue;
                }
                lines->addWidget(proposalLineCard(line, shared));
            }
            uncitedBody->setVisible(anyUncite);
            if (anyUncite) {
                uncited->addWidget(spacesText(QStringLiteral("No longer in this course's outline"),
                                                             spacesStyle::titleSmall()));
                uncited->addSpacing(px(Space::xxs));
                uncited->addWidget(
                    spacesText(QStringLiteral("Removing one takes it out of this course only. It stays "
                                                             "in the library, with its questions."),
                                              spacesStyle::bodySmallSecondary()));
                uncited->addSpacing(px(Space::s));
                for (const ProposalLine& line : ops)
                    if (line.opType == OpType::UNCITE) uncited->addWidget(proposalLineCard(line, shared));
            }
            spacesLayOutNow(lines->parentWidget());
            spacesLayOutNow(uncited->parentWidget());
        });
    });
    list->addWidget(proposalSummary(shared));
    list->addWidget(linesBody);
    list->addWidget(uncitedBody);
    list->addStretch(1);
    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->isAligning() || !c->proposal()) return ScreenState::empty();
        return ScreenState::content();
    });

    auto* realign = new QMButton(
        QStringLiteral("Compare again"),
                       [weak] {
                           if (auto held = weak.lock()) held->launch(held->realign());
                       },
                       QMButtonVariant::secondary);
    realign->setObjectName(QStringLiteral("proposal-realign"));
    bindProperty(realign, &QMButton::setBusy, [c] { return c->realigning(); });
    auto* apply = new QMButton(QStringLiteral("Apply"), [weak] {
        if (auto held = weak.lock()) held->launch(held->apply());
    });
    apply->setObjectName(QStringLiteral("proposal-apply"));
    bindProperty(apply, &QMButton::setLabel, [c] {
        const qint64 n = c->pending();
        return n == 0 ? QStringLiteral("Apply") : QString::number(n) + QStringLiteral(" to decide");
    });
    bindEnabled(apply, [c] { return c->canApply() && !c->withdrawing(); });
    bindProperty(apply, &QMButton::setBusy, [c] { return c->applying(); });
    auto* barRow = new QWidget;
    layout::Row{layout::Grow{realign, 1}, layout::Grow{apply, 1}}
        .spacing(Space::s)
        .margins(Space::none)
        .attachTo(barRow);
    auto* bottom = new QMBottomBar(barRow, 12, 12);
    bottom->setObjectName(QStringLiteral("proposal-bar"));
    bindVisible(bottom, [c] { return c->canDecide() && c->isOpen() && !c->isAligning() && !c->loading(); });

    frame->addFooter(bottom);
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
