#include "app/features/my_space/resources/resource_list_view.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/my_space/resources/resource_list_controller.h"
#include "app/features/my_space/upload/resource_upload_sheet.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_expandable_tile.h"
#include "widgets/qm_icon_button.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVariantMap>

namespace qm {

Q_LOGGING_CATEGORY(lcResourceList, "qm.myspace.resources", QtWarningMsg)

namespace {

using qm::api::ResourceDetail;
using qm::api::ResourceDetailResourceTypeEnum;
using qm::api::ResourceGroupNode;
using qm::api::ResourceGroupNodeNodeTypeEnum;
using ListWeak = std::weak_ptr<ResourceListController>;


constexpr int kWideScreen = 800;
constexpr int kBadgeRadius = 10;
constexpr int kBadgeAlpha = 38; // 15 % of 255
constexpr Space kResourcesAddInset = Space::l;
// Room under the last card for the floating add button and its inset, so the list scrolls clear
// of it.
constexpr int kResourcesAddClearance = 80;

QColor bandColour(int percent)
{
    if (percent >= 100) return QColor(0x1E, 0x9E, 0x5A);
    if (percent >= 50) return QColor(0xE0, 0xA1, 0x00);
    return QColor(0xD6, 0x45, 0x45);
}

// "<percent>% vetted" in a rounded pill of its band's colour.
class VettedBadge : public QMLabel
{
public:
    explicit VettedBadge(int percent)
        : QMLabel(QString::number(percent) +
                      QStringLiteral("% vetted"),
                                     [colour = bandColour(percent)](const AppTheme& t) {
                                         TextStyle style = t.textTheme.labelSmall.withColor(colour);
                                         style.weight = 600;
                                         return style;
                                     }),
                  _colour(bandColour(percent))
    {
        setContentsMargins(px(Space::s), px(Space::xxs), px(Space::s), px(Space::xxs));
        setWordWrap(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = _colour;
        fill.setAlpha(kBadgeAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), kBadgeRadius, kBadgeRadius);
        painter.end();
        QMLabel::paintEvent(event);
    }

private:
    QColor _colour;
};

// The end of a material card: side by side on a wide screen, one above the other on a narrow one.
class CardEnd : public QWidget
{
public:
    CardEnd()
    {
        _box = new QBoxLayout(QBoxLayout::LeftToRight, this);
        _box->setContentsMargins(0, 0, 0, 0);
        _box->setSpacing(px(Space::s));
    }
    void add(QWidget* widget) { _box->addWidget(widget, 0, Qt::AlignRight | Qt::AlignVCenter); }
    bool isEmpty() const { return _box->count() == 0; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const bool wide = window()->width() >= kWideScreen;
        const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (_box->direction() != direction) _box->setDirection(direction);
    }

private:
    QBoxLayout* _box;
};

// A document for a file, a link, notes, and a plain file for a resource of no type.
QMIconKind resourceIcon(const ResourceDetail& resource)
{
    if (!resource.resourceType) return QMIconKind::file;
    switch (*resource.resourceType) {
    case ResourceDetailResourceTypeEnum::FILE:
        return QMIconKind::article;
    case ResourceDetailResourceTypeEnum::LINK:
        return QMIconKind::link;
    case ResourceDetailResourceTypeEnum::NOTE:
        return QMIconKind::note;
    }
    return QMIconKind::file;
}

QWidget* resourceCard(const ResourceDetail& resource, ResourceListController* c, ListWeak weak)
{
    const QString id = resource.id.value_or(QString());
    auto* title = spacesText(resource.title.value_or(QString()), spacesStyle::titleSmall());
    auto* facts =
        spacesText(ResourceListController::resourceFacts(resource), spacesStyle::bodySmallSecondary());
    facts->setObjectName(QStringLiteral("resource-facts-") + id);
    facts->setVisible(!facts->text().isEmpty());
    auto* text = layout::Column{title, facts}.spacing(Space::xxs).widget();
    auto* note =
        spacesText(QStringLiteral("We couldn't make a reading copy of this file. Upload a PDF version so "
                                           "students can read it."),
                                  spacesStyle::errorSmall());
    note->setObjectName(QStringLiteral("reading-copy-failed-") + id);
    bindVisible(note, [c, resource] { return c->showsReadingCopyFailure(resource); });
    static_cast<QBoxLayout*>(text->layout())->addWidget(note);

    auto* icon = spacesIcon(resourceIcon(resource));
    icon->setObjectName(QStringLiteral("resource-icon-") + id);
    auto* row = new QWidget;
    QBoxLayout* line = layout::Row{icon, layout::Grow{text, 1}}.spacing(Space::m).attachTo(row);
    if (c->canRead(resource)) {
        auto* read = new QMButton(
            QStringLiteral("Read"),
                           [weak, resource] {
                               if (auto held = weak.lock()) held->readResource(resource);
                           },
                           QMButtonVariant::secondary);
        read->setObjectName(QStringLiteral("read-") + id);
        line->addWidget(read, 0, Qt::AlignVCenter);
    } else if (c->showsPreparing(resource)) {
        auto* preparing = new QMButton(QStringLiteral("Preparing\u2026"), {}, QMButtonVariant::secondary);
        preparing->setIconKind(QMIconKind::hourglass);
        preparing->setEnabled(false);
        preparing->setObjectName(QStringLiteral("preparing-") + id);
        line->addWidget(preparing, 0, Qt::AlignVCenter);
    }
    auto* end = new CardEnd;
    const auto vetting = c->vetting.peek();
    if (const auto found = vetting.constFind(id); found != vetting.constEnd())
        if (const std::optional<int> percent = found->percent()) {
            auto* badge = new VettedBadge(*percent);
            badge->setObjectName(QStringLiteral("vetted-") + id);
            end->add(badge);
        }
    if (c->isAdmin.peek()) {
        auto* archive = new QMIconButton(QMIconKind::inbox, QStringLiteral("Archive"));
        archive->setObjectName(QStringLiteral("archive-") + id);
        QObject::connect(archive, &QAbstractButton::clicked, archive, [weak, id] {
            if (auto held = weak.lock()) held->archiveResource(id);
        });
        end->add(archive);
    }
    if (end->isEmpty())
        delete end;
    else
        line->addWidget(end, 0, Qt::AlignVCenter);

    auto* card = spacesCard(row);
    card->setObjectName(QStringLiteral("resource-") + id);
    card->setOnTap([weak, resource] {
        if (auto held = weak.lock()) held->openResource(resource);
    });
    return card;
}

// The mark of a level, so a plain entry lines up with the material cards beside it (a folder for
// a subtopic: the document is a file's).
QMIconKind nodeIcon(const ResourceGroupNode& node)
{
    switch (node.nodeType) {
    case ResourceGroupNodeNodeTypeEnum::COURSE:
        return QMIconKind::book;
    case ResourceGroupNodeNodeTypeEnum::MODULE:
        return QMIconKind::mosaic;
    case ResourceGroupNodeNodeTypeEnum::SUBTOPIC:
        return QMIconKind::folder;
    case ResourceGroupNodeNodeTypeEnum::KNOWLEDGE_POINT:
        break;
    }
    return QMIconKind::lightbulb;
}

QString nodeHeading(const ResourceGroupNode& node)
{
    return ResourceListController::niceType(QString::fromLatin1(wireName(node.nodeType))) +
           QStringLiteral(": ") + node.nodeTitle;
}

QString nodeSubtitle(const ResourceGroupNode& node)
{
    QStringList lines;
    if (node.nodeDescription && !node.nodeDescription->trimmed().isEmpty()) lines << *node.nodeDescription;
    const QString facts = ResourceListController::nodeFacts(node);
    if (!facts.isEmpty()) lines << facts;
    return lines.join(u'\n');
}

QWidget* nodeEntry(const ResourceGroupNode& node, ResourceListController* c, ListWeak weak, int depth);

void fillNode(QMExpandableTile* tile, const ResourceGroupNode& node, ResourceListController* c, ListWeak weak,
              int depth)
{
    for (const ResourceDetail& resource : node.resources)
        tile->addChild(resourceCard(resource, c, weak));
    for (const ResourceGroupNode& child : node.children)
        tile->addChild(nodeEntry(child, c, weak, depth + 1));
}

QWidget* nodeEntry(const ResourceGroupNode& node, ResourceListController* c, ListWeak weak, int depth)
{
    const QString key = QStringLiteral("resource-node-") + node.nodeId;
    const QString subtitle = nodeSubtitle(node);
    if (node.resources.empty() && node.children.empty()) {
        auto* heading = spacesText(nodeHeading(node), spacesStyle::titleSmall());
        auto* column = layout::Column{heading}.spacing(Space::xxs).widget();
        if (!subtitle.isEmpty())
            static_cast<QBoxLayout*>(column->layout())
                ->addWidget(spacesText(subtitle, spacesStyle::bodySmallSecondary()));
        auto* card = spacesCard(
            layout::Row{spacesIcon(nodeIcon(node)), layout::Grow{column, 1}}.spacing(Space::m).widget());
        card->setObjectName(key);
        return card;
    }
    auto* tile = new QMExpandableTile(key, nodeHeading(node));
    tile->setObjectName(key);
    tile->setMemory(&c->folds);
    tile->setDepth(depth);
    tile->titleLabel()->setStyleOf(spacesStyle::titleSmall()); // the node's heading is bold
    if (QLayout* inner = tile->body() ? tile->body()->layout() : nullptr)
        inner->setSpacing(px(kSpacesCardGap));
    if (!subtitle.isEmpty()) tile->setSecondary(subtitle);
    const ResourceGroupNode copy = node;
    tile->setBuildChildren(
        [copy, c, weak, depth](QMExpandableTile* self) { fillNode(self, copy, c, weak, depth); });
    return tile;
}

QWidget* navCard(QMIconKind icon, const QString& label, const QString& key, std::function<void()> open)
{
    auto* text = spacesText(label, spacesStyle::titleSmall());
    text->setWordWrap(false);
    auto* card = spacesCard(
        layout::Row{spacesIcon(icon), layout::Grow{text, 1}, spacesChevron()}.spacing(Space::m).widget());
    card->setObjectName(key);
    card->setOnTap(std::move(open));
    return card;
}

QWidget* groupHeader(ResourceListController* c, ListWeak weak)
{
    auto call = [weak](void (ResourceListController::*open)() const) {
        return [weak, open] {
            if (auto held = weak.lock()) (held.get()->*open)();
        };
    };
    auto* name = spacesText(c->groupName().value_or(QString()), spacesStyle::titleSmall());
    auto* modules =
        navCard(QMIconKind::mosaic, QStringLiteral("Modules"),
                                                   QStringLiteral("resources-nav-modules"),
                                                                  call(&ResourceListController::openModules));
    bindEnabled(modules, [c] { return c->resolvedSpaceId().has_value(); });
    auto* tests = navCard(QMIconKind::quiz,
                          QStringLiteral("Tests"), QStringLiteral("resources-nav-tests"),
                                                                  call(&ResourceListController::openTests));
    auto* analytics =
        navCard(QMIconKind::insights,
                QStringLiteral("Analytics"), QStringLiteral("resources-nav-analytics"),
                                                            call(&ResourceListController::openAnalytics));
    auto* group = navCard(QMIconKind::groups,
                          QStringLiteral("Group detail"),
                                         QStringLiteral("resources-nav-group"),
                                                        call(&ResourceListController::openGroupDetail));
    using namespace layout;
    auto* header =
        Column{
            Row{spacesIcon(QMIconKind::groups), Grow{name, 1}}.spacing(Space::s),
            Row{Grow{modules, 1}, Grow{tests, 1}}.spacing(Space::s),
            Row{Grow{analytics, 1}, Grow{group, 1}}.spacing(Space::s),
        }
            .spacing(Space::s)
            .widget();
    if (c->offersExamPapers())
        static_cast<QBoxLayout*>(header->layout())
            ->addWidget(navCard(QMIconKind::article,
                                QStringLiteral("Exam papers"),
                                               QStringLiteral("resources-nav-exam-papers"),
                                                              call(&ResourceListController::openExamPapers)));
    header->setObjectName(QStringLiteral("resources-group-header"));
    return header;
}

std::optional<QString> resourceListArgument(const QVariant& arguments, const char* key)
{
    if (arguments.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant value = arguments.toMap().value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

QCoro::Task<> addThenReload(ListWeak weak, ServiceRegistry* registry, ResourceUploadTarget target)
{
    auto shown = showResourceUploadSheet(registry, std::move(target));
    const std::optional<ResourceDetail> created = co_await std::move(shown);
    if (!created) co_return;
    if (auto held = weak.lock()) held->load();
}

} // namespace

void ResourceListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    ResourceListController::RouteValues values;
    values.nodeType = route.param(QStringLiteral("nodeType"));
    values.nodeId = route.param(QStringLiteral("nodeId"));
    values.title = resourceListArgument(route.arguments, "title");
    values.spaceId = resourceListArgument(route.arguments, "spaceId");
    values.groupId = resourceListArgument(route.arguments, "groupId");
    registry->lazyPut<ResourceListController>(
        [registry, navigator, clock, values] {
            return std::make_shared<ResourceListController>(
                ResourceListController::Deps::fromRegistry(*registry, navigator, clock), values);
        },
        values.nodeType + u'/' + values.nodeId);
}

ResourceListView::ResourceListView(const RouteContext& route, QWidget* parent)
    : ResourceListView(findController<ResourceListController>(
          route, route.param(QStringLiteral("nodeType")) + u'/' + route.param(QStringLiteral("nodeId"))),
                 route, parent)
{}

ResourceListView::ResourceListView(std::shared_ptr<ResourceListController> controller,
                                   const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("resource-list"));
    ResourceListController* c = _controller.get();
    ListWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };

    auto* titleRow = new QWidget;
    auto* prefix =
        new QMLabel(QStringLiteral("Resources : "), [](const AppTheme& t) { return t.textTheme.titleLarge; });
    auto* name = new QMLabel(c->title, [](const AppTheme& t) {
        TextStyle style = t.textTheme.titleLarge;
        style.italic = true;
        return style;
    });
    name->setObjectName(QStringLiteral("resources-title"));
    name->setTextFormat(Qt::PlainText);
    layout::Row{prefix, layout::Grow{name, 1}}.spacing(Space::none).attachTo(titleRow);
    auto* frame = new ScreenPage(QStringLiteral("resources"),
                                 {.title = c->pageTitle(),
                                  .refresh = reload,
                                  .titleContent = titleRow,
                                  // A saved copy shows with the strip running until the server's
                                  // answer replaces it.
                                  .barBottom = new RefreshingStrip(c->feed.refreshing, c->feed.loading),
                                  .names = {.list = QStringLiteral("resources-items")}},
                                 this);
    frame->setEmpty(QMIconKind::folder, QStringLiteral("No resources yet. Upload a file, add a link, or write a note."));
    QVBoxLayout* list = frame->column();
    autorun(frame->scroll(), [c, weak, list] {
        const std::optional<ResourceGroupNode> root = c->tree();
        (void)c->vetting();
        (void)c->isAdmin();
        (void)c->canUpload();
        untracked([&] {
            spacesClear(list);
            if (!root) return;
            if (root->nodeDescription && !root->nodeDescription->trimmed().isEmpty())
                list->addWidget(spacesText(*root->nodeDescription, spacesStyle::bodyMedium()));
            for (const ResourceDetail& resource : root->resources)
                list->addWidget(resourceCard(resource, c, weak));
            for (const ResourceGroupNode& child : root->children)
                list->addWidget(nodeEntry(child, c, weak, 0));
            list->addStretch(1);
            list->addSpacing(kResourcesAddClearance);
            spacesLayOutNow(list->parentWidget());
        });
    });
    if (c->isGroupCourse()) frame->setHeader(groupHeader(c, weak));
    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        const auto root = c->tree();
        if (c->error() && !root) return ScreenState::failed(c->error().value_or(QString()));
        if (!root || ResourceListController::isTreeEmpty(*root)) return ScreenState::empty();
        return ScreenState::content();
    });
    _body = frame->pane();

    {
        ServiceRegistry* registry = &route.services();
        auto* add = new QMButton(QStringLiteral("Add material"), [weak, registry] {
            auto held = weak.lock();
            if (!held) return;
            const std::optional<ResourceUploadTarget> target = held->uploadTarget();
            if (!target) return;
            detach(addThenReload(weak, registry, *target), lcResourceList(),
                   QStringLiteral("the upload sheet"));
        });
        add->setParent(this);
        add->setIconKind(QMIconKind::add);
        add->setObjectName(QStringLiteral("resources-add"));
        bindVisible(add, [c] { return c->canUpload(); });
        // Until the space is known there is nowhere to upload to: the button waits, rather than
        // taking a click it would drop.
        bindEnabled(add, [c] { return c->resolvedSpaceId().has_value(); });
        _add = add;
    }

    frame->addFooter(new AppBottomNav(0, {}, &route.services()));
    frame->pane()->installEventFilter(this);
    _anchor = frame->pane();
    layout::Column{frame}.spacing(Space::none).attachTo(this);
    placeAddButton();
}

void ResourceListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

bool ResourceListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _anchor && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeAddButton();
    return QWidget::eventFilter(watched, event);
}

void ResourceListView::placeAddButton()
{
    if (!_add || !_anchor) return;
    const QSize size = _add->sizeHint();
    const QPoint bodyEnd = _anchor->geometry().bottomRight() + QPoint(1, 1);
    const int inset = px(kResourcesAddInset);
    _add->setGeometry(bodyEnd.x() - size.width() - inset, bodyEnd.y() - size.height() - inset, size.width(),
                      size.height());
    _add->raise();
}

} // namespace qm
