// The outline of a class's course: a nested tree whose topics open and close, a section without
// topics, the curated note, an untitled node, a missing outline shown as an error from the class
// courses page, and, for a viewer who may send an outline, a refused or missing one leading to
// the group's outline submissions. Shots under shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/features/vasks/controllers/class_outline_controller.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "spaces_rig.h"

#include "widgets/qm_expandable_tile.h"
#include "widgets/qm_label.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QVariantMap>

namespace {

using qm::ClassOutlineController;

class ClassOutlineScreen : public qm::test::SpacesScreens
{
protected:
    void openOutline(const QString& courseId, QVariant arguments = {})
    {
        signIn();
        ASSERT_TRUE(
            screen.open(qm::Routes::classOutlinePath(QStringLiteral("demo-vask-1"), courseId), arguments));
    }
};

TEST_F(ClassOutlineScreen, ANestedOutlineOpensTopicByTopic)
{
    openOutline(QStringLiteral("course-cells"));
    ASSERT_TRUE(screen.waitFor("outline-course"));
    EXPECT_TRUE(screen.find("outline-curated"));
    EXPECT_TRUE(screen.find("outline-tile-0-0"));
    EXPECT_FALSE(screen.find("outline-line-0-0-1")); // closed at first
    EXPECT_EQ(screen.text("outline-line-0-2"), QStringLiteral("Microscopy"));
    EXPECT_FALSE(screen.find("outline-line-0-3"));
    ASSERT_TRUE(screen.click("outline-toggle-0-0"));
    ASSERT_TRUE(screen.waitFor("outline-line-0-0-1"));
    EXPECT_EQ(screen.text("outline-line-0-0-1"), QStringLiteral("Organelles"));
    // A subtopic line starts in the column of its sibling tile's title.
    auto* membranes = qobject_cast<qm::QMExpandableTile*>(screen.find("outline-tile-0-0-0"));
    auto* organelles = qobject_cast<QLabel*>(screen.find("outline-line-0-0-1"));
    ASSERT_TRUE(membranes && organelles);
    QWidget* page = screen.find("outline-tile-0-0");
    screen.settle();
    EXPECT_EQ(organelles->mapTo(page, QPoint(organelles->contentsMargins().left(), 0)).x(),
              membranes->titleLabel()->mapTo(page, QPoint()).x());
    EXPECT_FALSE(screen.find("outline-send"));
    shots(QStringLiteral("class-outline"));
}

TEST_F(ClassOutlineScreen, ATopicWithoutATitleReadsUntitled)
{
    screen.service().json(
        "GET", "/api/v1/class-offerings/demo-vask-1/subjects/course-plain/outline", 200,
        R"({"courseId":"course-plain","title":"Plain","sections":[)"
        R"({"courseId":"course-plain","title":"Plain","topics":[{"title":"Microscopy"},{}]}]})");
    openOutline(QStringLiteral("course-plain"));
    ASSERT_TRUE(screen.waitFor("outline-line-0-1"));
    EXPECT_EQ(screen.text("outline-line-0-0"), QStringLiteral("Microscopy"));
    EXPECT_EQ(screen.text("outline-line-0-1"), QStringLiteral("Untitled"));
}

TEST_F(ClassOutlineScreen, ASectionWithoutTopicsSaysSo)
{
    openOutline(QStringLiteral("course-genetics"));
    ASSERT_TRUE(screen.waitFor("outline-section-empty-1"));
    EXPECT_FALSE(screen.find("outline-section-empty-0"));
    EXPECT_FALSE(screen.find("outline-curated"));
}

TEST_F(ClassOutlineScreen, AMissingOutlineIsAnErrorFromTheClassCourses)
{
    openOutline(QStringLiteral("course-ecology"));
    ASSERT_TRUE(screen.waitFor("outline-retry"));
    shots(QStringLiteral("class-outline-missing"));
}

QCoro::Task<qm::api::ClassCourseOutlineDto> refusedWith(int status)
{
    qm::api::RawResponse raw;
    raw.statusCode = status;
    throw qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, qm::api::ApiRequest{},
                                QStringLiteral("refused"), raw);
    co_return qm::api::ClassCourseOutlineDto{};
}

QCoro::Task<qm::api::ClassCourseOutlineDto> offline()
{
    throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, qm::api::ApiRequest{},
                                QStringLiteral("offline"));
    co_return qm::api::ClassCourseOutlineDto{};
}

struct Opened
{
    QString route;
    QVariant arguments;
};

std::shared_ptr<ClassOutlineController>
outlineWith(std::function<QCoro::Task<qm::api::ClassCourseOutlineDto>()> read,
            std::optional<QString> groupSpaceId, std::vector<Opened>* replaced)
{
    ClassOutlineController::Deps deps;
    deps.spaceId = QStringLiteral("s-1");
    deps.courseId = QStringLiteral("c-1");
    deps.groupSpaceId = std::move(groupSpaceId);
    deps.title = QStringLiteral("Genetics");
    deps.outline = [read](QString, QString) { return read(); };
    deps.replace = [replaced](const QString& route, const QVariant& arguments) {
        replaced->push_back({route, arguments});
    };
    auto c = std::make_shared<ClassOutlineController>(deps);
    c->load();
    return c;
}

TEST_F(ClassOutlineScreen, ARefusedOutlineLeadsToTheGroupsSubmissions)
{
    for (const int status : {404, 403}) {
        std::vector<Opened> replaced;
        auto c = outlineWith([status] { return refusedWith(status); }, QStringLiteral("g-space"), &replaced);
        ASSERT_TRUE(screen.waitUntil([&] { return !c->loading(); }));
        ASSERT_EQ(replaced.size(), 1u) << status;
        EXPECT_EQ(replaced[0].route,
                  qm::Routes::groupOutlinesPath(QStringLiteral("g-space"), QStringLiteral("c-1")));
        EXPECT_EQ(replaced[0].arguments.toMap().value(QStringLiteral("title")).toString(),
                                                      QStringLiteral("Genetics"));
        EXPECT_FALSE(c->error().has_value());
    }
    // Without the group (the class courses page), or without an HTTP answer, it is an error.
    std::vector<Opened> replaced;
    auto fromClass = outlineWith([] { return refusedWith(404); }, std::nullopt, &replaced);
    auto offlineOne = outlineWith([] { return offline(); }, QStringLiteral("g-space"), &replaced);
    ASSERT_TRUE(screen.waitUntil([&] { return !fromClass->loading() && !offlineOne->loading(); }));
    EXPECT_TRUE(replaced.empty());
    EXPECT_TRUE(fromClass->error().has_value());
    EXPECT_TRUE(offlineOne->error().has_value());
}

} // namespace
