#include "app/features/institutions/browse/browse_node_view.h"

#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/institutions/bindings/institution_bindings.h"
#include "app/features/institutions/browse/browse_node_controller.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kBnvMarkSize = 20;
constexpr int kBnvBarHeight = 4;

using NodeWeak = std::weak_ptr<BrowseNodeController>;

QWidget* bnvColumn(std::initializer_list<QWidget*> widgets, Space gap = Space::xs)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    for (QWidget* w : widgets)
        if (w) column->addWidget(w);
    return holder;
}

QVBoxLayout* bnvSection(QWidget*& holder, const QString& name)
{
    holder = new QWidget;
    holder->setObjectName(name);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    return column;
}

QWidget* nodeRow(const qm::api::BrowseNodeDto& node, NodeWeak weak)
{
    const bool verified = node.verificationStatus.value_or(QString()) == QLatin1String("VERIFIED");
    QWidget* trailing = verified ? nullptr : directoryTag(QStringLiteral("Unverified"));
    const QString kind =
        node.nodeType == qm::api::BrowseNodeDtoNodeTypeEnum::DIVISION ? QStringLiteral("Faculty")
                                                                      : QStringLiteral("Department");
    QMCard* card = directoryRow(node.name.value_or(QStringLiteral("Untitled")), kind, trailing, [weak, node] {
        if (auto c = weak.lock()) c->openChild(node);
    });
    card->setObjectName(QStringLiteral("browse-node-") + node.nodeId.value_or(QString()));
    return card;
}

QWidget* programmeRow(const qm::api::BrowseProgrammeDto& programme, NodeWeak weak)
{
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    if (programme.verificationStatus.value_or(QString()) != QLatin1String("VERIFIED"))
        row->addWidget(directoryTag(QStringLiteral("Unverified")));
    row->addWidget(new QMIconView(QMIconKind::chevronRight, kBnvMarkSize,
                                  [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }));
    QMCard* card =
        directoryRow(programme.title.value_or(QStringLiteral("Programme")), programmeKindLabel(programme),
                                              trailing, [weak, programme] {
                                                  if (auto c = weak.lock()) c->openProgramme(programme);
                                              });
    card->setObjectName(QStringLiteral("browse-programme-") + programme.programmeId.value_or(QString()));
    return card;
}

QWidget* classCard(const qm::api::BrowseClassDto& klass, NodeWeak weak)
{
    const bool joinable = klass.joinable.value_or(true);
    auto* title = directoryPlain(klass.title.value_or(QStringLiteral("Class")), directoryTitle());
    QStringList parts;
    for (const auto& part : {klass.stageTitle, klass.levelLabel, klass.academicPeriod})
        if (part && !part->isEmpty()) parts << *part;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    column->addWidget(title);
    if (!parts.isEmpty())
        column->addWidget(directoryPlain(parts.join(QStringLiteral(" · ")), directorySecondary()));
    if (!joinable) {
        auto* closed = directoryPlain(QStringLiteral("Not open for joining yet"), directorySecondary());
        closed->setObjectName(QStringLiteral("class-not-joinable"));
        column->addWidget(closed);
    } else if (klass.approvalRequired.value_or(false)) {
        auto* approval =
            directoryPlain(QStringLiteral("Approval required to join"), cautionStyle(directoryColoured(kDirectoryAmber)));
        approval->setObjectName(QStringLiteral("class-approval"));
        column->addWidget(approval);
    }
    const QString id = klass.spaceId.value_or(klass.classId.value_or(QString()));
    if (klass.canAdmit.value_or(false)) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(px(Space::s));
        auto* requests = directoryTextButton(joinRequestsLabel(klass.pendingRequests.value_or(0)),
                                             QMIconKind::person, [weak, klass] {
                                                 if (auto c = weak.lock()) c->openJoinRequests(klass);
                                             });
        requests->setObjectName(QStringLiteral("class-requests-") + id);
        auto* open = directoryTextButton(QStringLiteral("Open class"), QMIconKind::school, [weak, klass] {
            if (auto c = weak.lock()) c->openClassPage(klass);
        });
        open->setObjectName(QStringLiteral("class-open-") + id);
        buttons->addWidget(requests);
        buttons->addWidget(open);
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    std::function<void()> tap;
    if (joinable)
        tap = [weak, klass] {
            if (auto c = weak.lock()) c->openClass(klass);
        };
    // A class one can join opens its join page: the chevron says so, as on the programme rows.
    auto* body = new QWidget;
    auto* line = new QHBoxLayout(body);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::s));
    line->addWidget(inner, 1);
    if (joinable) {
        auto* chevron = new QMIconView(QMIconKind::chevronRight, kBnvMarkSize,
                                       [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); });
        chevron->setObjectName(QStringLiteral("class-chevron"));
        line->addWidget(chevron, 0, Qt::AlignVCenter);
    }
    QMCard* card = directoryCard(body, tap);
    card->setObjectName(QStringLiteral("browse-class-") + id);
    return card;
}

// "Add a faculty" / "Add a department" and the card it opens.
class AddChildCard : public QWidget
{
public:
    AddChildCard(BrowseNodeController* c, NodeWeak weak)
    {
        setObjectName(QStringLiteral("browse-add-child"));
        const QString heading = QStringLiteral("Add a ") + c->childLabel().toLower();
        _opener = directoryTextButton(heading, QMIconKind::add, [this] {
            setOpen(true);
            _name->lineEdit()->setFocus(Qt::OtherFocusReason);
        });
        _opener->setObjectName(QStringLiteral("browse-add-child-open"));
        auto* title = directoryPlain(heading, directoryTitle());
        auto* note = directoryPlain(
            QStringLiteral("Check the list below first. If this school manages its own list, your "
                                                   "entry becomes a request to them instead — either way, say what is "
                                                   "missing."),
                           directorySecondary());
        _name = new QMTextField(c->childLabel() + QStringLiteral(" name"));
        _name->lineEdit()->setObjectName(QStringLiteral("browse-add-child-name"));
        auto* add = new QMButton(QStringLiteral("Add"), [this, weak] { submit(weak); });
        add->setObjectName(QStringLiteral("browse-add-child-submit"));
        bindProperty(add, &QMButton::setBusy, c->adding);
        QObject::connect(_name, &QMTextField::submitted, this, [this, weak] { submit(weak); });
        _card = directoryCard(bnvColumn({title, note, _name, add}, Space::s));
        static_cast<QVBoxLayout*>(_card->child()->layout())->setAlignment(add, Qt::AlignLeft);
        _card->setObjectName(QStringLiteral("browse-add-child-card"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(_opener, 0, Qt::AlignLeft);
        layout->addWidget(_card);
        setOpen(false);
    }

    void reset()
    {
        _name->setText(QString());
        setOpen(false);
    }

private:
    void setOpen(bool open)
    {
        _opener->setVisible(!open);
        _card->setVisible(open);
    }

    void submit(const NodeWeak& weak)
    {
        auto c = weak.lock();
        if (!c || c->adding.peek()) return;
        const QString name = _name->text().trimmed();
        if (name.isEmpty()) return;
        _name->setText(QString());
        c->startAddChild(name);
    }

    QMButton* _opener;
    QMCard* _card;
    QMTextField* _name;
};

// "My programme isn't listed" and the request it opens.
class AskProgrammeRow : public QWidget
{
public:
    AskProgrammeRow(BrowseNodeController* c, NodeWeak weak) : _weak(std::move(weak))
    {
        setObjectName(QStringLiteral("browse-ask-programme"));
        _opener = directoryLink(QStringLiteral("My programme isn't listed"), QMIconKind::add, [this] {
            setOpen(true);
            _title->lineEdit()->setFocus(Qt::OtherFocusReason);
        });
        _opener->setObjectName(QStringLiteral("browse-ask-programme-open"));
        auto* heading = directoryPlain(QStringLiteral("Ask for a programme"), directoryTitle());
        auto* note = directoryPlain(
            QStringLiteral("We pass this to the team, who add the programme and its levels. You "
                                                   "will be told when it is ready."),
                           directorySecondary());
        _title = new QMTextField(QStringLiteral("Programme"), QStringLiteral("B.Eng Electrical Engineering"));
        _title->lineEdit()->setObjectName(QStringLiteral("browse-ask-programme-title"));
        _code = new QMTextField(QStringLiteral("Course code (optional)"), QStringLiteral("EEE"));
        _code->lineEdit()->setObjectName(QStringLiteral("browse-ask-programme-code"));
        auto* send = new QMButton(
            QStringLiteral("Send"), [this] { submit(); }, QMButtonVariant::secondary);
        send->setObjectName(QStringLiteral("browse-ask-programme-send"));
        bindProperty(send, &QMButton::setBusy, c->asking);
        QObject::connect(_title, &QMTextField::submitted, this, [this] { submit(); });
        QObject::connect(_code, &QMTextField::submitted, this, [this] { submit(); });
        _body = bnvColumn({directoryDivider(), heading, note, _title, _code, send}, Space::s);
        static_cast<QVBoxLayout*>(_body->layout())->setAlignment(send, Qt::AlignLeft);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(_opener, 0, Qt::AlignLeft);
        layout->addWidget(_body);
        setOpen(false);
    }

    void reset()
    {
        _title->setText(QString());
        _code->setText(QString());
        setOpen(false);
    }

private:
    void setOpen(bool open)
    {
        _opener->setVisible(!open);
        _body->setVisible(open);
    }

    void submit()
    {
        auto c = _weak.lock();
        if (!c || c->asking.peek()) return;
        const QString title = _title->text().trimmed();
        if (title.isEmpty()) return;
        c->launch(ask(c.get(), title, _code->text().trimmed(), QPointer<AskProgrammeRow>(this)));
    }

    static Job<> ask(BrowseNodeController* c, QString title, QString code, QPointer<AskProgrammeRow> row)
    {
        auto asked = c->askForProgramme(title, code);
        const auto answer = co_await std::move(asked);
        if (!answer || !row) co_return;
        row->_title->setText(QString());
        row->_code->setText(QString());
        row->setOpen(false);
    }

    NodeWeak _weak;
    QMButton* _opener;
    QWidget* _body;
    QMTextField* _title;
    QMTextField* _code;
};

} // namespace

BrowseNodeView::BrowseNodeView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<BrowseNodeController>(route, BrowseNodeBinding::tagOf(route)))
{
    setObjectName(QStringLiteral("browseNodeView"));
    BrowseNodeController* c = _controller.get();
    NodeWeak weak = _controller;
    const QString title = c->nodeType == BrowseNodeController::institutionType
        ? QStringLiteral("Institution")
        : c->nodeType == BrowseNodeController::divisionType
        ? QStringLiteral("Faculty")
        : QStringLiteral("Department");
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = title, .refresh = refresh}, nullptr);
    QVBoxLayout* column = page->column();

    // 1. The error line.
    auto* error = directoryPlain(QString(), directoryError());
    error->setObjectName(QStringLiteral("browse-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    // 2. The name.
    auto* name = directoryPlain(QString(), directoryPageTitle());
    name->setObjectName(QStringLiteral("browse-node-name"));
    bindText(name, c->nodeName);
    bindVisible(name, [c] { return !c->nodeName().isEmpty(); });
    column->addWidget(name);

    // 3. The unverified banner.
    {
        auto* heading = directoryPlain(QStringLiteral("Not verified yet"), [](const AppTheme& t) {
            return t.textTheme.titleSmall.withColor(cautionTextColor(t.colorScheme.brightness));
        });
        auto* headingRow = new QWidget;
        auto* hr = new QHBoxLayout(headingRow);
        hr->setContentsMargins(0, 0, 0, 0);
        hr->setSpacing(px(Space::s));
        hr->addWidget(new QMIconView(QMIconKind::info, kBnvMarkSize, kDirectoryAmber));
        hr->addWidget(heading, 1);
        auto* text = directoryPlain(QString(), directoryBody());
        text->setObjectName(QStringLiteral("browse-verify-text"));
        bindText(text, [c]() -> QString {
            return QStringLiteral("Somebody added this and we have not confirmed it yet. You can still use it "
                                  "normally. ") +
                c->supportLabel() + QStringLiteral(".");
        });
        auto* ask = directoryLink(QStringLiteral("Ask us to verify"), QMIconKind::none, [weak] {
            if (auto p = weak.lock()) p->startVerification();
        });
        ask->setObjectName(QStringLiteral("browse-verify"));
        bindText(ask, [c]() -> QString {
            return c->requestedByMe() ? QStringLiteral("You asked for this")
                                      : QStringLiteral("Ask us to verify");
        });
        bindEnabled(ask, [c] { return !c->requestedByMe(); });
        auto* inner = bnvColumn({headingRow, text, ask}, Space::s);
        static_cast<QVBoxLayout*>(inner->layout())->setAlignment(ask, Qt::AlignLeft);
        QMCard* banner = directoryCard(inner);
        banner->setBorderColor(kDirectoryAmber);
        banner->setObjectName(QStringLiteral("browse-unverified"));
        bindVisible(banner, [c] { return !c->isVerified(); });
        column->addWidget(banner);
    }

    // 4. The children.
    {
        QWidget* section = nullptr;
        QVBoxLayout* list = bnvSection(section, QStringLiteral("browse-children"));
        auto* heading = directoryHeading(c->childrenHeading());
        list->addWidget(heading);
        if (c->acceptsChildren()) {
            auto* add = new AddChildCard(c, weak);
            autorun(add, [add, c] {
                if (c->loading()) add->reset();
            });
            list->addWidget(add);
        }
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(px(Space::s));
        autorun(rows, [rowsLayout, c, weak] {
            clearLayout(rowsLayout);
            for (const auto& node : c->mainChildren())
                rowsLayout->addWidget(nodeRow(node, weak));
        });
        list->addWidget(rows);
        bindVisible(section, [c] { return !c->mainChildren().empty() || c->acceptsChildren(); });
        column->addWidget(section);
    }

    // 5. Departments directly under an institution.
    {
        QWidget* section = nullptr;
        QVBoxLayout* list = bnvSection(section, QStringLiteral("browse-direct-departments"));
        list->addWidget(directoryHeading(QStringLiteral("Departments")));
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(px(Space::s));
        autorun(rows, [rowsLayout, c, weak] {
            clearLayout(rowsLayout);
            for (const auto& node : c->directDepartments())
                rowsLayout->addWidget(nodeRow(node, weak));
        });
        list->addWidget(rows);
        bindVisible(section, [c] { return !c->directDepartments().empty(); });
        column->addWidget(section);
    }

    // 6. The programmes.
    {
        QWidget* section = nullptr;
        QVBoxLayout* list = bnvSection(section, QStringLiteral("browse-programmes"));
        list->addWidget(directoryHeading(QStringLiteral("Programmes")));
        auto* create = directoryLink(c->nodeType == BrowseNodeController::departmentType
                                           ? QStringLiteral("Create a programme here")
                                           : QStringLiteral("Add a programme"), QMIconKind::add, [weak] {
                                                 if (auto p = weak.lock()) p->startCreateProgramme();
                                             });
        create->setObjectName(QStringLiteral("browse-create-programme"));
        bindVisible(create, [c] { return c->canCreateProgrammeHere(); });
        list->addWidget(create, 0, Qt::AlignLeft);
        if (c->canAskForProgramme()) {
            auto* ask = new AskProgrammeRow(c, weak);
            // A full reload closes and empties it, like the add-child card.
            autorun(ask, [ask, c] {
                if (c->loading()) ask->reset();
            });
            list->addWidget(ask);
        }

        auto* cardBody = new QWidget;
        auto* cardColumn = new QVBoxLayout(cardBody);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(px(Space::s));
        cardColumn->addWidget(
            directoryPlain(QStringLiteral("Open a programme to see its stages and classes, or ask for "
                                                            "a class that is not running yet."),
                                          directorySecondary()));
        auto* state = new QWidget;
        auto* stateLayout = new QVBoxLayout(state);
        stateLayout->setContentsMargins(0, 0, 0, 0);
        stateLayout->setSpacing(px(Space::s));
        cardColumn->addWidget(state);
        autorun(state, [stateLayout, c, weak] {
            clearLayout(stateLayout);
            if (c->programmesFailed()) {
                auto* failed =
                    directoryPlain(QStringLiteral("Could not load the programmes here."), directoryError());
                failed->setObjectName(QStringLiteral("browse-programmes-failed"));
                stateLayout->addWidget(failed);
                return;
            }
            const auto& loaded = c->loadedProgrammes();
            if (!loaded) {
                auto* bar = new QMProgressBar(std::nullopt, std::nullopt, kBnvBarHeight);
                bar->setObjectName(QStringLiteral("browse-programmes-loading"));
                stateLayout->addWidget(bar);
                return;
            }
            if (loaded->isEmpty()) {
                auto* none = directoryPlain(
                    c->canCreateProgrammeHere()
                    ? QStringLiteral("No programmes here yet. Create one so students can "
                                                                 "join its classes.")
                    : QStringLiteral("Nobody has added the programmes here yet."), directoryBodySecondary());
                none->setObjectName(QStringLiteral("browse-programmes-empty"));
                stateLayout->addWidget(none);
                return;
            }
            for (const auto& programme : loaded->filedProgrammes)
                stateLayout->addWidget(programmeRow(programme, weak));
            if (!loaded->unfiledProgrammes.empty()) {
                auto* label =
                    directoryPlain(QStringLiteral("Not filed under a department yet"), directoryTitle());
                label->setObjectName(QStringLiteral("browse-unfiled"));
                stateLayout->addWidget(label);
                stateLayout->addWidget(directoryPlain(
                    QStringLiteral("Listed for the whole institution, so they may not be taught here."),
                                   directorySecondary()));
                for (const auto& programme : loaded->unfiledProgrammes)
                    stateLayout->addWidget(programmeRow(programme, weak));
            }
        });
        QMCard* card = directoryCard(cardBody);
        card->setObjectName(QStringLiteral("browse-programme-list"));
        bindVisible(card, [c] { return c->showProgrammeList(); });
        list->addWidget(card);
        bindVisible(section, [c] { return c->showProgrammes(); });
        column->addWidget(section);
    }

    // 7. The classes by programme.
    {
        QWidget* section = nullptr;
        QVBoxLayout* list = bnvSection(section, QStringLiteral("browse-classes"));
        list->addWidget(directoryHeading(QStringLiteral("Classes")));
        auto* blocks = new QWidget;
        auto* blocksLayout = new QVBoxLayout(blocks);
        blocksLayout->setContentsMargins(0, 0, 0, 0);
        blocksLayout->setSpacing(px(Space::s));
        autorun(blocks, [blocksLayout, c, weak] {
            clearLayout(blocksLayout);
            const auto shown = c->visibleGroups();
            for (const auto& group : shown) {
                if (shown.size() > 1 || group.groupTitle) {
                    auto* heading = directoryPlain(group.groupTitle.value_or(QStringLiteral("Other classes")),
                                                                             directoryTitle());
                    heading->setObjectName(QStringLiteral("browse-group-heading"));
                    blocksLayout->addWidget(heading);
                }
                for (const auto& klass : group.groupClasses)
                    blocksLayout->addWidget(classCard(klass, weak));
            }
        });
        list->addWidget(blocks);
        bindVisible(section, [c] { return !c->visibleGroups().empty(); });
        column->addWidget(section);
    }
    column->addStretch(1);

    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
