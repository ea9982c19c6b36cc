#include "app/features/tests/scope/test_scope_picker_sheet.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/tests/list/tests_list_widgets.h"
#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "theme/qm_tag_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QtMath>

namespace qm {

namespace {

// Spacing: steps of the scale.
constexpr Space kSpGap = Space::m;       // between the sheet's controls
constexpr Space kSpLabelGap = Space::xs; // between a drop-down's label and its box
constexpr Space kSpLevelGap = Space::m;  // between the level drop-downs

// Sizes in logical pixels.
constexpr int kSpSheetHeight = 600; // room for every level; the sheet is at most 90 % high
constexpr int kSpSpinnerSize = 28;
constexpr int kSpLevelSpinnerSize = 16;

const QString kSpPlaceholder = QStringLiteral("Choose…");

StyleOf spTitleStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.titleLarge; };
}

StyleOf spFieldLabelStyle()
{
    return [](const AppTheme& theme) {
        return theme.textTheme.labelMedium.withColor(QMTagColorsOf::secondaryText(theme));
    };
}

template <class Node>
std::vector<QString> spTitles(const std::vector<Node>& nodes)
{
    std::vector<QString> titles;
    titles.reserve(nodes.size());
    for (const Node& node : nodes)
        titles.push_back(node.title.value_or(QString()));
    return titles;
}

template <class Node>
int spChosenIndex(const std::vector<Node>& nodes, const std::optional<Node>& chosen)
{
    if (!chosen) return -1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].id == chosen->id) return int(i);
    }
    return -1;
}

// Keeps a level drop-down in step with its list, its choice and its loading mark; a pick calls
// `select` with the node.
template <class Node>
void spBindLevel(ScopeLevelDropdown* dropdown, Rx<std::vector<Node>>& list, Rx<std::optional<Node>>& chosen,
                 const Observable<bool>* loading, std::function<void(std::optional<Node>)> select)
{
    Rx<std::vector<Node>>* items = &list;
    Rx<std::optional<Node>>* pick = &chosen;
    autorun(dropdown, std::function<void()>([dropdown, items, pick] {
                const std::vector<Node>& nodes = items->value();
                const std::optional<Node>& current = pick->value();
                dropdown->setEntries(spTitles(nodes), spChosenIndex(nodes, current));
            }));
    if (loading) bindProperty(dropdown, &ScopeLevelDropdown::setLoading, *loading);
    dropdown->setOnChosen([items, select](int index) {
        const std::vector<Node>& nodes = items->peek();
        if (index < 0 || index >= int(nodes.size())) return;
        select(nodes[std::size_t(index)]);
    });
}

} // namespace

// ---- ScopeLevelDropdown

ScopeLevelDropdown::ScopeLevelDropdown(const QString& label, const QString& key, QWidget* parent)
    : QWidget(parent), _box(new QMDropdown), _spinner(new QMSpinner(kSpLevelSpinnerSize, 2))
{
    setObjectName(key);
    _box->setObjectName(key + QStringLiteral("-box"));
    _box->setAccessibleName(label);
    _box->setPlaceholderText(kSpPlaceholder);
    _box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _box->setMinimumContentsLength(1);
    _spinner->setObjectName(key + QStringLiteral("-loading"));
    _spinner->hide();
    auto* caption = new QMLabel(label, spFieldLabelStyle());
    caption->setObjectName(key + QStringLiteral("-label"));
    using namespace layout;
    // clang-format off
    Column{
        caption,
        Row{Grow{_box, 1}, _spinner}.spacing(Space::s),
    }.spacing(kSpLabelGap).attachTo(this);
    // clang-format on
    connect(_box, &QComboBox::activated, this, [this](int index) {
        if (_loading || !_onChosen) return;
        _onChosen(index);
    });
}

void ScopeLevelDropdown::setEntries(const std::vector<QString>& titles, int chosen)
{
    const QSignalBlocker blocker(_box);
    if (titles != _titles) {
        _titles = titles;
        _box->clear();
        for (const QString& title : titles)
            _box->addItem(title);
    }
    _box->setCurrentIndex(chosen);
}

void ScopeLevelDropdown::setLoading(bool loading)
{
    _loading = loading;
    _spinner->setVisible(loading);
    _box->setEnabled(!loading);
}

// ---- QMSwitch

// ---- TestScopePickerSheet

TestScopePickerSheet::TestScopePickerSheet(std::unique_ptr<TestScopePickerModel> model, Use use,
                                           QWidget* parent)
    : QWidget(parent), _model(std::move(model))
{
    setObjectName(QStringLiteral("scope-picker"));
    TestScopePickerModel* m = _model.get();

    auto* title = new QMLabel(QStringLiteral("Test scope"), spTitleStyle());
    title->setObjectName(QStringLiteral("scope-title"));
    auto* hint = new QMLabel(QStringLiteral("Pick a space, then ONE content node to draw questions from."),
                                            secondaryTextStyle(bodyMediumStyle()));
    hint->setWordWrap(true);

    // The space drop-down.
    auto* spaceBox = new QMDropdown;
    spaceBox->setObjectName(QStringLiteral("scope-space"));
    spaceBox->setAccessibleName(QStringLiteral("Space"));
    auto* spaceCaption = new QMLabel(QStringLiteral("Space"), spFieldLabelStyle());
    auto* spaceField = layout::Column{spaceCaption, spaceBox}.spacing(kSpLabelGap).widget();
    spaceField->setObjectName(QStringLiteral("scope-space-field"));
    autorun(spaceBox, std::function<void()>([spaceBox, spaceField, m] {
                const std::vector<ScopeSpaceOption>& entries = m->spaces();
                const QString active = m->activeSpaceId();
                const QSignalBlocker blocker(spaceBox);
                spaceBox->clear();
                int current = -1;
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    spaceBox->addItem(entries[i].name, entries[i].id);
                    if (current < 0 && entries[i].id == active) current = int(i);
                }
                spaceBox->setCurrentIndex(current);
                spaceField->setVisible(entries.size() > 1);
            }));
    connect(spaceBox, &QComboBox::activated, this, [m, spaceBox](int index) {
        if (index < 0) return;
        m->selectSpace(spaceBox->itemData(index).toString());
    });

    // The resource-mode switch.
    auto* resourceSwitch = new QMSwitch(QStringLiteral("Scope to a single resource"));
    resourceSwitch->setObjectName(QStringLiteral("scope-resource-mode"));
    bindChecked(resourceSwitch, m->resourceMode, [m](bool on) { m->setResourceMode(on); });

    // The content area.
    auto* content = new QStackedWidget;
    content->setObjectName(QStringLiteral("scope-content"));
    auto* courseError = new QMEmptyState(QString(), QMIconKind::errorOutline,
                                         QStringLiteral("Retry"), [m] { m->reloadCourses(); });
    courseError->setObjectName(QStringLiteral("scope-course-error"));
    bindText(courseError->messageLabel(), [m] { return m->courseError().value_or(QString()); });
    content->addWidget(courseError);
    auto* loading = layout::Column{layout::Align{new QMSpinner(kSpSpinnerSize, 3), Qt::AlignCenter}}.widget();
    loading->setObjectName(QStringLiteral("scope-courses-loading"));
    content->addWidget(loading);
    auto* noCourses =
        new QMEmptyState(QStringLiteral("This space has no courses yet. Add content to it (or pick "
                                                         "another space) to build a test."),
                                        QMIconKind::folder);
    noCourses->setObjectName(QStringLiteral("scope-no-courses"));
    content->addWidget(noCourses);

    auto* course = new ScopeLevelDropdown(QStringLiteral("Course"), QStringLiteral("scope-course"));
    spBindLevel<qm::api::CourseDetail>(
        course, m->courses, m->chosenCourse, nullptr,
        [m](std::optional<qm::api::CourseDetail> node) { m->selectCourse(node); });
    auto* module =
        new ScopeLevelDropdown(QStringLiteral("Module (optional)"), QStringLiteral("scope-module"));
    spBindLevel<qm::api::ModuleDetail>(
        module, m->modules, m->chosenModule, &m->loadingModules,
        [m](std::optional<qm::api::ModuleDetail> node) { m->selectModule(node); });
    bindVisible(module, [m] { return m->chosenCourse().has_value(); });
    auto* subtopic =
        new ScopeLevelDropdown(QStringLiteral("Subtopic (optional)"), QStringLiteral("scope-subtopic"));
    spBindLevel<qm::api::SubtopicDetail>(
        subtopic, m->subtopics, m->chosenSubtopic, &m->loadingSubtopics,
        [m](std::optional<qm::api::SubtopicDetail> node) { m->selectSubtopic(node); });
    bindVisible(subtopic, [m] { return m->chosenModule().has_value(); });
    auto* point = new ScopeLevelDropdown(QStringLiteral("Knowledge Point (optional)"),
                                                        QStringLiteral("scope-knowledge-point"));
    spBindLevel<qm::api::KnowledgePointDetail>(
        point, m->knowledgePoints, m->chosenKnowledgePoint, &m->loadingKnowledgePoints,
        [m](std::optional<qm::api::KnowledgePointDetail> node) { m->selectKnowledgePoint(node); });
    bindVisible(point, [m] { return m->chosenSubtopic().has_value() && !m->resourceMode(); });
    auto* resource = new ScopeLevelDropdown(QStringLiteral("Resource"), QStringLiteral("scope-resource"));
    spBindLevel<qm::api::ResourceDetail>(
        resource, m->resources, m->chosenResource, &m->loadingResources,
        [m](std::optional<qm::api::ResourceDetail> node) { m->selectResource(node); });
    bindVisible(resource, [m] {
        return m->resourceMode() &&
               (m->chosenCourse() || m->chosenModule() || m->chosenSubtopic() || m->chosenKnowledgePoint());
    });
    auto* levels = new QWidget;
    levels->setObjectName(QStringLiteral("scope-levels"));
    layout::Column{course, module, subtopic, point, resource, layout::Stretch{}}
        .spacing(kSpLevelGap)
        .attachTo(levels);
    auto* levelScroll = new QScrollArea;
    levelScroll->setWidget(levels);
    levelScroll->setWidgetResizable(true);
    levelScroll->setFrameShape(QFrame::NoFrame);
    levelScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    levelScroll->viewport()->setAutoFillBackground(false);
    levels->setAutoFillBackground(false);
    content->addWidget(levelScroll);
    bindProperty(content, &QStackedWidget::setCurrentIndex, [m] {
        if (m->courseError()) return 0;
        if (m->loadingCourses()) return 1;
        if (m->courses().empty()) return 2;
        return 3;
    });

    // "Use this scope".
    auto* useButton = new QMButton(
        QStringLiteral("Use this scope"),
                       [m, use] {
                           if (auto picked = m->answer()) use(*picked);
                       },
                       QMButtonVariant::primary);
    useButton->setObjectName(QStringLiteral("scope-use"));
    useButton->setFullWidth(true);
    bindEnabled(useButton, [m] { return m->currentSelection().has_value(); });

    using namespace layout;
    // clang-format off
    Column{
        title,
        hint,
        spaceField,
        resourceSwitch,
        Grow{content, 1},
        useButton,
    }.spacing(kSpGap).attachTo(this);
    // clang-format on
}

TestScopePickerSheet::~TestScopePickerSheet()
{
    // The widgets and their bindings go before the state they follow.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        delete child;
}

int TestScopePickerSheet::heightForWidth(int width) const
{
    return std::max(QWidget::heightForWidth(width), kSpSheetHeight);
}

QSize TestScopePickerSheet::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), std::max(QWidget::sizeHint().height(), kSpSheetHeight));
}

} // namespace qm
