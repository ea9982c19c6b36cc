// The fake service over real HTTP, seen from a QNetworkAccessManager on the test thread.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "demo_org_facts.h"
#include "fake_service_fixture.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qm::test {
namespace {

using namespace std::chrono_literals;

constexpr int kReplyTimeoutMs = 5000;

struct HttpResult
{
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QVariant status; // invalid when no HTTP answer arrived
    QByteArray body;
    QByteArray contentType;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Spins a local event loop until the reply finishes (or the timeout passes).
bool awaitReply(QNetworkReply* reply, int timeoutMs = kReplyTimeoutMs)
{
    if (reply->isFinished()) return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    return reply->isFinished();
}

HttpResult fetch(QNetworkAccessManager& manager, const QByteArray& method, const QUrl& url,
                 const QByteArray& body = {},
                 const std::vector<std::pair<QByteArray, QByteArray>>& headers = {})
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, method, body));
    HttpResult result;
    result.finished = awaitReply(reply.get());
    if (!result.finished) reply->abort();
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    return result;
}

void expectErrorBody(const HttpResult& result, int status, const QString& code)
{
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.status.toInt(), status);
    EXPECT_EQ(result.contentType, "application/json");
    const QJsonObject body = result.json();
    EXPECT_EQ(body.value("code").toString(), code) << result.body.toStdString();
    EXPECT_FALSE(body.value("message").toString().isEmpty());
    EXPECT_FALSE(body.value("traceId").toString().isEmpty());
    EXPECT_TRUE(body.value("fieldErrors").isArray());
}

class FakeServiceHttpTest : public FakeServiceTest
{
protected:
    HttpResult get(const std::string& pathAndQuery)
    {
        return fetch(manager, "GET", service().url(pathAndQuery));
    }

    QNetworkAccessManager manager;
};

TEST_F(FakeServiceHttpTest, AnswersJsonRoutesWithPathAndQueryParameters)
{
    service().route("GET", "/api/v1/vasks/:vaskId/posts/:postId", [](const FakeRequest& r) {
        QJsonObject echo;
        echo["vaskId"] = QString::fromStdString(r.pathParam("vaskId"));
        echo["postId"] = QString::fromStdString(r.pathParam("postId"));
        echo["tag"] = QString::fromStdString(r.queryValue("tag"));
        echo["sort"] = QString::fromStdString(r.queryValue("sort"));
        echo["route"] = QString::fromStdString(r.routePattern);
        return FakeResponse::json(200, echo);
    });
    const HttpResult result = get("/api/v1/vasks/v%201/posts/p%2F2?sort=new&tag=a%26b");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.error, QNetworkReply::NoError);
    EXPECT_EQ(result.status.toInt(), 200);
    EXPECT_EQ(result.contentType, "application/json");
    const QJsonObject body = result.json();
    EXPECT_EQ(body["vaskId"].toString(), "v 1");
    EXPECT_EQ(body["postId"].toString(), "p/2"); // an encoded slash stays inside its segment
    EXPECT_EQ(body["tag"].toString(), "a&b");
    EXPECT_EQ(body["sort"].toString(), "new");
    EXPECT_EQ(body["route"].toString(), "/api/v1/vasks/:vaskId/posts/:postId");
}

TEST_F(FakeServiceHttpTest, LastAddedRouteWinsAndFixedAnswersKeepTheirBody)
{
    service().json("GET", "/api/v1/me", 200, R"({"name":"first"})");
    service().json("GET", "/api/v1/:anything", 200, R"({"name":"generic"})");
    EXPECT_EQ(get("/api/v1/me").json()["name"].toString(), "generic");

    service().json("GET", "/api/v1/me", 201, QJsonDocument(QJsonObject{{"name", "override"}}));
    const HttpResult result = get("/api/v1/me");
    EXPECT_EQ(result.status.toInt(), 201);
    EXPECT_EQ(result.json()["name"].toString(), "override");

    service().removeRoutes("GET", "/api/v1/me");
    EXPECT_EQ(get("/api/v1/me").json()["name"].toString(), "generic");
}

// The newest route wins, so a demo area's "/resources/:resourceId" laid over an earlier one's
// "/resources/count" must hand that path on rather than answer it as a resource named "count".
TEST_F(FakeServiceHttpTest, TheDemoAnswersTheResourceOperationsBesideAResourceById)
{
    qm::test::installDemoData(service());
    const HttpResult count = get("/api/v1/resources/count?attachedNodeType=COURSE&attachedNodeId=course-any");
    EXPECT_EQ(count.status.toInt(), 200);
    EXPECT_TRUE(count.json().value("count").isDouble()) << count.body.toStdString();
    EXPECT_FALSE(count.json().contains("id")) << count.body.toStdString();
    const HttpResult tree = get("/api/v1/resources/tree?attachedNodeType=COURSE&attachedNodeId=course-any");
    EXPECT_EQ(tree.status.toInt(), 200);
    EXPECT_EQ(tree.json().value("nodeId").toString(), "course-any") << tree.body.toStdString();
    const HttpResult one = get("/api/v1/resources/res-past-paper-2024");
    EXPECT_EQ(one.json().value("id").toString(), "res-past-paper-2024") << one.body.toStdString();
}

// The demo's class chats as each account reads them, as the app reads them: its Vasks (current
// and archived) say which spaces are classes, a class's members say who teaches it, and every
// message of a class chat, paged back to the first, comes from someone who is not one of its
// tutors (tutors read only what is addressed to them). A poll in a class chat is put to the
// class's students.
class DemoClassChatTest : public FakeServiceHttpTest
{
protected:
    void SetUp() override
    {
        FakeServiceHttpTest::SetUp();
        installDemoData(service());
    }

    QJsonObject call(const QByteArray& method, const std::string& path, const QByteArray& body = {})
    {
        std::vector<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
        if (!token.isEmpty()) headers.emplace_back("Authorization", "Bearer " + token);
        const HttpResult result = fetch(manager, method, service().url(path), body, headers);
        EXPECT_EQ(result.status.toInt(), 200)
            << method.toStdString() << ' ' << path << ": " << result.body.toStdString();
        last = QJsonDocument::fromJson(result.body);
        return last.object();
    }
    QJsonArray callList(const std::string& path)
    {
        call("GET", path);
        return last.array();
    }

    void signIn(const char* email)
    {
        token.clear();
        const QJsonObject tokens =
            call("POST", "/api/v1/auth/login",
                 QJsonDocument(QJsonObject{{"email", email}, {"password", demoPassword}}).toJson());
        token = tokens.value("accessToken").toString().toUtf8();
        ASSERT_FALSE(token.isEmpty());
    }

    QByteArray token;
    QJsonDocument last;
};

TEST_F(DemoClassChatTest, NoClassChatMessageIsWrittenByOneOfTheClassTutors)
{
    std::set<QString> classChats;
    for (const char* email : {demoStudentEmail, demoTutorEmail, demoStaffEmail}) {
        SCOPED_TRACE(email);
        signIn(email);
        std::set<QString> classes;
        for (const char* archived : {"false", "true"})
            for (const auto& v :
                 call("GET", std::string("/api/v1/me/vasks?page=0&size=100&archived=") + archived)
                     .value("items")
                     .toArray())
                if (v.toObject().value("kind") == QLatin1String("CLASS"))
                    classes.insert(v.toObject().value("id").toString());
        for (const auto& c : callList("/api/v1/chat/channels")) {
            const QJsonObject channel = c.toObject();
            const QString spaceId = channel.value("spaceId").toString();
            const QString channelId = channel.value("channelId").toString();
            if (channel.value("kind") != QLatin1String("SPACE") || !classes.count(spaceId) ||
                channelId.isEmpty())
                continue;
            SCOPED_TRACE(channel.value("title").toString().toStdString());
            classChats.insert(spaceId);
            std::set<QString> tutors;
            int students = 0;
            for (const auto& m :
                 call("GET", "/api/v1/class-offerings/" + spaceId.toStdString() + "/members?page=0&size=100")
                     .value("items")
                     .toArray()) {
                const QJsonObject member = m.toObject();
                if (member.value("role") == QLatin1String("TUTOR"))
                    tutors.insert(member.value("userId").toString());
                else
                    ++students;
            }
            ASSERT_FALSE(tutors.empty());
            std::string page = "/api/v1/chat/channels/" + channelId.toStdString() + "/messages";
            for (int pages = 0; pages < 20; ++pages) {
                const QJsonArray messages = callList(page);
                if (messages.isEmpty()) break;
                for (const auto& m : messages) {
                    const QJsonObject message = m.toObject();
                    EXPECT_FALSE(tutors.count(message.value("authorId").toString()))
                        << message.value("authorName").toString().toStdString() << " wrote \""
                        << message.value("body").toString().toStdString() << '"';
                    if (!message.contains("poll")) continue;
                    const QJsonObject poll =
                        call("GET", "/api/v1/chat/messages/" + message.value("id").toString().toStdString() +
                                        "/poll");
                    EXPECT_EQ(poll.value("electorateSize").toInt(), students)
                        << message.value("body").toString().toStdString();
                    EXPECT_LE(poll.value("votersCount").toInt(), students);
                }
                page = "/api/v1/chat/channels/" + channelId.toStdString() +
                       "/messages?before=" + std::to_string(messages.first().toObject().value("seq").toInt());
            }
        }
    }
    // Biology 101's chat, with its polls, is among them, and so are the other classes'.
    EXPECT_TRUE(classChats.count(QString::fromUtf8(demo::biologyClass.id)));
    EXPECT_GE(classChats.size(), 3u);
}

// Each conversation's members are its own: everyone who wrote in it is among them, the direct
// conversation holds its two people alone, and no two conversations of different kinds share a
// list.
TEST_F(DemoClassChatTest, EachConversationsMembersAreItsOwn)
{
    signIn(demoStudentEmail);
    std::map<QString, std::set<QString>> membersByKind;
    for (const auto& c : callList("/api/v1/chat/channels")) {
        const QJsonObject channel = c.toObject();
        const std::string channelId = channel.value("channelId").toString().toStdString();
        if (channelId.empty()) continue;
        SCOPED_TRACE(channel.value("title").toString().toStdString());
        std::set<QString> members;
        for (const auto& m : callList("/api/v1/chat/channels/" + channelId + "/members"))
            members.insert(m.toObject().value("userId").toString());
        for (const auto& m : callList("/api/v1/chat/channels/" + channelId + "/messages")) {
            const QJsonObject message = m.toObject();
            EXPECT_TRUE(members.count(message.value("authorId").toString()))
                << message.value("authorName").toString().toStdString() << " wrote here";
        }
        if (channel.value("kind") == QLatin1String("DIRECT")) {
            EXPECT_EQ(members, (std::set<QString>{QString::fromUtf8(demo::studentAccount.id),
                                                  QString::fromUtf8(demo::staffAccount.id)}));
        }
        if (channel.value("spaceId") == QLatin1String(demo::biologyClass.id)) {
            EXPECT_EQ(members.size(), demo::biologyRoster().size()) << "the class's students";
        }
        membersByKind[channel.value("kind").toString()] = members;
    }
    ASSERT_EQ(membersByKind.size(), 2u);
    EXPECT_NE(membersByKind[QStringLiteral("DIRECT")], membersByKind[QStringLiteral("SPACE")]);
}

// The reports the moderator reads are about other people, each in a conversation it names: a
// class's or group's chat by its name, or a direct one; the message is the reported person's.
TEST_F(DemoClassChatTest, AReportIsAboutSomeoneElseInANamedChat)
{
    signIn(demoStaffEmail);
    const QJsonArray reports =
        call("GET", "/api/v1/chat/moderation/reports?page=0&size=100").value("items").toArray();
    ASSERT_FALSE(reports.isEmpty());
    for (const auto& r : reports) {
        const QJsonObject report = r.toObject();
        SCOPED_TRACE(report.value("id").toString().toStdString());
        EXPECT_NE(report.value("authorName").toString(), QString::fromUtf8(demo::staffAccount.name));
        if (report.value("kind") == QLatin1String("SPACE")) {
            EXPECT_FALSE(report.value("spaceName").toString().isEmpty());
        }
        if (report.contains("message")) {
            EXPECT_EQ(report.value("message").toObject().value("authorName"), report.value("authorName"));
        }
    }
}

// Physics SS2's courses as the pages read them: each of the Library courses it learns has one
// lead for it, from the course's pool and among the class's tutors, and whoever leads it (on the
// pool and on their own My tutoring, where the questions to vet are only in the classes they
// lead) rules on its disputes; the tutor who ticked its Mechanics topics is Mechanics' lead. The
// fixes an account decides are other people's.
TEST_F(DemoClassChatTest, EachPhysicsCourseHasOneLeadWhoHoldsItsDisputes)
{
    const QString physics = QString::fromUtf8(demo::physicsClass.id);
    signIn(demoStaffEmail);
    std::set<QString> tutorsOfTheClass;
    for (const auto& m : call("GET", "/api/v1/class-offerings/space-phy-ss2/members?page=0&size=100")
                             .value("items")
                             .toArray())
        if (m.toObject().value("role") == QLatin1String("TUTOR"))
            tutorsOfTheClass.insert(m.toObject().value("userId").toString());
    // The lead of each course in Physics SS2, by the course's title.
    std::map<QString, QString> leadOf;
    std::map<QString, std::map<QString, QString>> leadsOfCourse; // course id -> class -> its lead
    for (const char* course : {demo::libraryMechanics.id, demo::libraryWaves.id}) {
        SCOPED_TRACE(course);
        std::set<QString> pool;
        const std::string base = std::string("/api/v1/admin/library/courses/") + course + "/tutors";
        for (const auto& t : call("GET", base).value("items").toArray())
            pool.insert(t.toObject().value("userId").toString());
        for (const auto& c : call("GET", base + "/classes").value("items").toArray()) {
            const QJsonObject row = c.toObject();
            const QString klass = row.value("classSpaceId").toString();
            std::map<QString, QString>& leads = leadsOfCourse[QString::fromUtf8(course)];
            EXPECT_FALSE(leads.count(klass)) << "one row, one lead: " << klass.toStdString();
            const QString lead = row.value("lead").toObject().value("userId").toString();
            leads[klass] = lead;
            if (lead.isEmpty()) continue;
            EXPECT_TRUE(pool.count(lead)) << lead.toStdString();
            if (klass != physics) continue;
            EXPECT_TRUE(tutorsOfTheClass.count(lead)) << lead.toStdString() << " teaches Physics SS2";
            for (const QString& tutor : pool)
                EXPECT_TRUE(tutorsOfTheClass.count(tutor)) << tutor.toStdString() << " is seated in it";
        }
        const demo::DemoLibraryCourseFacts& facts =
            QLatin1String(course) == QLatin1String(demo::libraryMechanics.id) ? demo::libraryMechanics
                                                                              : demo::libraryWaves;
        ASSERT_TRUE(leadsOfCourse[QString::fromUtf8(course)].count(physics));
        leadOf[QString::fromUtf8(facts.title)] = leadsOfCourse[QString::fromUtf8(course)][physics];
    }
    ASSERT_EQ(leadOf.size(), 2u);

    const std::map<const char*, const demo::DemoPerson*> accounts{{demoTutorEmail, &demo::tutorAccount},
                                                                  {demoStaffEmail, &demo::staffAccount}};
    std::set<QString> coursesWithAQueue;
    for (const auto& [email, person] : accounts) {
        SCOPED_TRACE(email);
        signIn(email);
        const QString me = QString::fromUtf8(person->id);
        for (const char* status : {"WAITING", "RULED"})
            for (const auto& d :
                 call("GET", std::string("/api/v1/tutors/me/disputes?page=0&size=50&status=") + status)
                     .value("items")
                     .toArray()) {
                const QString course = d.toObject().value("courseLabel").toString();
                EXPECT_EQ(leadOf[course], me) << course.toStdString() << "'s dispute is with its lead";
                coursesWithAQueue.insert(course);
            }
        // My tutoring says "You lead" where the pool says so, and only there are questions to vet.
        for (const auto& c : call("GET", "/api/v1/me/tutoring?page=0&size=50").value("items").toArray()) {
            const QJsonObject course = c.toObject();
            const QString courseId = course.value("course").toObject().value("courseId").toString();
            for (const auto& k : course.value("classes").toArray()) {
                const QJsonObject row = k.toObject();
                const QString klass = row.value("classSpaceId").toString();
                const bool leads = row.value("role") == QLatin1String("LEAD");
                EXPECT_EQ(leads, leadsOfCourse[courseId][klass] == me)
                    << courseId.toStdString() << ' ' << klass.toStdString();
                if (!leads) {
                    EXPECT_EQ(row.value("vettingWaiting").toInt(), 0) << klass.toStdString();
                }
            }
        }
        // The fixes it decides: Mechanics questions' fixes proposed by someone else, as many as
        // its Home says.
        int toDecide = 0;
        for (const auto& f : call("GET", "/api/v1/question-fixes?page=0&size=100").value("items").toArray()) {
            const QJsonObject fix = f.toObject();
            if (!fix.value("canDecideLibrary").toBool() && !fix.value("canDecideSchool").toBool()) continue;
            ++toDecide;
            EXPECT_NE(fix.value("proposedByName").toString(), QString::fromUtf8(person->name))
                << fix.value("id").toString().toStdString();
            EXPECT_EQ(fix.value("courseTitle").toString(), QString::fromUtf8(demo::mechanics.title));
        }
        int homeSays = -1;
        for (const auto& i : call("GET", "/api/v1/me/home").value("items").toArray())
            if (i.toObject().value("kind") == QLatin1String("QUESTION_FIX"))
                homeSays = i.toObject().value("title").toString().section(QLatin1Char(' '), 0, 0).toInt();
        EXPECT_EQ(homeSays, toDecide) << "the fixes Home asks it to decide";
        // Who ticked the topics of Mechanics is its lead.
        for (const auto& t : call("GET", "/api/v1/flash/taught/space-phy-ss2").value("items").toArray()) {
            const QJsonObject topic = t.toObject();
            if (!topic.value("taught").toBool()) continue;
            EXPECT_EQ(topic.value("courseTitle").toString(), QString::fromUtf8(demo::mechanics.title));
            EXPECT_EQ(topic.value("tickedBy").toString(), QString::fromUtf8(demo::tutorAccount.name));
        }
    }
    EXPECT_EQ(leadOf[QString::fromUtf8(demo::mechanics.title)], QString::fromUtf8(demo::tutorAccount.id));
    EXPECT_EQ(coursesWithAQueue.size(), 2u) << "both courses' disputes are ruled on";
}

// A class's coordinator is one of its students, as its page and its members say; the "@admin"
// alerts are raised by the coordinator of the class whose chat they come from, in a chat that
// coordinator reads, and the student's alerts are her own class's.
TEST_F(DemoClassChatTest, AClassCoordinatorIsAStudentWhoRaisesTheClassChatsAlerts)
{
    signIn(demoStaffEmail);
    std::map<QString, QString> coordinatorOf; // class title -> user id
    for (const char* klass : {demo::chemistryClass.id, demo::biologyClass.id, demo::physicsClass.id,
                              demo::chemistryClassSs2.id}) {
        SCOPED_TRACE(klass);
        if (QLatin1String(klass) == QLatin1String(demo::chemistryClass.id)) signIn(demoTutorEmail);
        QString marked;
        for (const auto& m :
             call("GET", std::string("/api/v1/class-offerings/") + klass + "/members?page=0&size=200")
                 .value("items")
                 .toArray()) {
            const QJsonObject member = m.toObject();
            if (!member.value("coordinator").toBool()) continue;
            EXPECT_TRUE(marked.isEmpty()) << "one coordinator";
            EXPECT_EQ(member.value("role").toString(), QStringLiteral("STUDENT"));
            marked = member.value("userId").toString();
        }
        const QJsonObject detail = call("GET", std::string("/api/v1/class-offerings/") + klass);
        EXPECT_EQ(detail.value("coordinator").toObject().value("userId").toString(), marked);
        EXPECT_FALSE(marked.isEmpty());
        coordinatorOf[detail.value("title").toString()] = marked;
        signIn(demoStaffEmail);
    }
    for (const auto& a : call("GET", "/api/v1/admin/alerts?page=0&size=50").value("items").toArray()) {
        const QJsonObject alert = a.toObject();
        const QJsonObject place = alert.value("place").toObject();
        const QString klass = place.value("className").toString().isEmpty()
                                  ? place.value("name").toString()
                                  : place.value("className").toString();
        SCOPED_TRACE(alert.value("id").toString().toStdString());
        ASSERT_TRUE(coordinatorOf.count(klass)) << klass.toStdString();
        EXPECT_EQ(alert.value("raisedBy").toObject().value("userId").toString(), coordinatorOf[klass]);
    }
    // The student's own: Physics SS2's, which she coordinates, from its chat, which she reads and
    // may call the team from.
    signIn(demoStudentEmail);
    EXPECT_EQ(coordinatorOf[QString::fromUtf8(demo::physicsClass.title)],
              QString::fromUtf8(demo::studentAccount.id));
    const QJsonArray mine =
        call("GET", "/api/v1/me/admin-alerts?spaceId=space-phy-ss2&page=0&size=3").value("items").toArray();
    ASSERT_FALSE(mine.isEmpty());
    bool readsTheChat = false;
    for (const auto& c : callList("/api/v1/chat/channels")) {
        const QJsonObject channel = c.toObject();
        if (channel.value("spaceId") != QLatin1String(demo::physicsClass.id)) continue;
        readsTheChat =
            !channel.value("channelId").toString().isEmpty() && channel.value("canTagAdmin").toBool();
    }
    EXPECT_TRUE(readsTheChat);
    // The tutor and the staff account read no class chat and raised none.
    for (const char* email : {demoTutorEmail, demoStaffEmail}) {
        signIn(email);
        EXPECT_TRUE(call("GET", "/api/v1/me/admin-alerts?spaceId=space-phy-ss2&page=0&size=3")
                        .value("items")
                        .toArray()
                        .isEmpty())
            << email;
    }
}

// A class's tutors sit none of its tests: their tests to do are none, and starting one is
// refused with the reason.
TEST_F(DemoClassChatTest, TheClassesTutorsAreOfferedNoneOfItsTests)
{
    for (const char* email : {demoTutorEmail, demoStaffEmail}) {
        SCOPED_TRACE(email);
        signIn(email);
        EXPECT_FALSE(
            call("GET", "/api/v1/tests?status=ACTIVE&page=0&size=50").value("items").toArray().isEmpty());
        EXPECT_TRUE(call("GET", "/api/v1/tests?status=ACTIVE&attempted=false&page=0&size=50")
                        .value("items")
                        .toArray()
                        .isEmpty());
        const HttpResult started =
            fetch(manager, "POST", service().url("/api/v1/attempts"),
                  QJsonDocument(QJsonObject{{"testId", QString::fromUtf8(demo::cellsTest.id)}}).toJson(),
                  {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}});
        EXPECT_EQ(started.status.toInt(), 403);
        EXPECT_EQ(started.json()["code"].toString(), QStringLiteral("TUTOR_OF_CLASS"));
    }
    signIn(demoStudentEmail);
    EXPECT_FALSE(call("GET", "/api/v1/tests?status=ACTIVE&attempted=false&page=0&size=50")
                     .value("items")
                     .toArray()
                     .isEmpty());
}

TEST_F(FakeServiceHttpTest, AUniqueScopeRefusesASecondRouteForOnePath)
{
    service().json("GET", "/api/v1/me", 200, R"({"name":"the test's own"})");
    {
        FakeService::UniqueRoutes once(service(), {{"PUT", "/api/v1/old/:id"}});
        // Routes from before the scope are not its to judge.
        service().json("GET", "/api/v1/me", 200, R"({"name":"demo"})");
        service().json("GET", "/api/v1/vasks/:vaskId", 200, R"({"name":"first"})");
        try {
            service().json("GET", "/api/v1/vasks/:id", 200, R"({"name":"second"})");
            ADD_FAILURE() << "the second route was taken";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("GET /api/v1/vasks/:id is routed twice"), std::string::npos)
                << e.what();
        }
        // Another method, or a literal where the first has a placeholder, is another route.
        service().json("POST", "/api/v1/vasks/:vaskId", 201, "{}");
        service().json("GET", "/api/v1/vasks/special", 200, R"({"name":"special"})");
        // A route laid over another answers its own requests and hands the rest on.
        service().extend("GET", "/api/v1/vasks/:vaskId", [](const FakeRequest& r) {
            if (r.pathParam("vaskId") != "mine") return FakeResponse::passToEarlier();
            return FakeResponse::json(200, R"({"name":"mine"})");
        });
        // A repeat the scope still lets through is refused again once it is gone.
        service().json("PUT", "/api/v1/old/:id", 200, "{}");
        EXPECT_EQ(once.unusedAllowances(),
                  (std::vector<std::pair<std::string, std::string>>{{"PUT", "/api/v1/old/:id"}}));
        service().json("PUT", "/api/v1/old/:oldId", 200, "{}");
        EXPECT_TRUE(once.unusedAllowances().empty());
        // A route taken away may be routed again; the scope still knows the others.
        service().removeRoutes("POST", "/api/v1/vasks/:vaskId");
        service().json("POST", "/api/v1/vasks/:id", 201, "{}");
        EXPECT_THROW(service().json("GET", "/api/v1/vasks/:other", 200, "{}"), std::logic_error);
    }
    EXPECT_EQ(get("/api/v1/vasks/v1").json()["name"].toString(), "first");
    EXPECT_EQ(get("/api/v1/vasks/mine").json()["name"].toString(), "mine");
    EXPECT_EQ(get("/api/v1/vasks/special").json()["name"].toString(), "special");
    EXPECT_EQ(get("/api/v1/me").json()["name"].toString(), "demo");
    // Once the scope has ended, a test overrides an answer as before.
    service().json("GET", "/api/v1/vasks/:vaskId", 200, R"({"name":"override"})");
    EXPECT_EQ(get("/api/v1/vasks/v1").json()["name"].toString(), "override");
}

TEST_F(FakeServiceHttpTest, UnmatchedRequestsGetTheNotFoundErrorBody)
{
    service().json("GET", "/api/v1/vasks/:vaskId", 200, "{}");
    const struct
    {
        QByteArray method;
        std::string path;
    } cases[] = {
        {"GET", "/api/v1/unknown"},       {"POST", "/api/v1/vasks/v1"}, // the method takes part in matching
        {"GET", "/api/v1/vasks/v1/more"},                               // the whole path must match
        {"GET", "/api/v1/vasks/"},                                      // a placeholder needs a value
        {"GET", "/api/v1/vasks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method.toStdString() + " " + c.path);
        const HttpResult result = fetch(manager, c.method, service().url(c.path));
        EXPECT_EQ(result.error, QNetworkReply::ContentNotFoundError);
        expectErrorBody(result, 404, "NOT_FOUND");
    }
}

TEST_F(FakeServiceHttpTest, ErrorHelperAndThrowingHandlersAnswerTheErrorBody)
{
    service().route("POST", "/api/v1/posts", [](const FakeRequest&) {
        return FakeResponse::error(422, "VALIDATION_FAILED", "Check the fields",
                                   {{"title", "Required"}, {"body", "Too long"}});
    });
    service().route("GET", "/api/v1/broken",
                    [](const FakeRequest&) -> FakeResponse { throw std::runtime_error("boom"); });

    const HttpResult invalid = fetch(manager, "POST", service().url("/api/v1/posts"), "{}");
    expectErrorBody(invalid, 422, "VALIDATION_FAILED");
    const QJsonArray fieldErrors = invalid.json()["fieldErrors"].toArray();
    ASSERT_EQ(fieldErrors.size(), 2);
    EXPECT_EQ(fieldErrors[0].toObject()["field"].toString(), "title");
    EXPECT_EQ(fieldErrors[0].toObject()["message"].toString(), "Required");
    EXPECT_EQ(fieldErrors[1].toObject()["field"].toString(), "body");

    expectErrorBody(get("/api/v1/broken"), 500, "INTERNAL_ERROR");
}

TEST_F(FakeServiceHttpTest, RecordsEveryRequestWithMethodHeadersAndBody)
{
    service().route("PUT", "/api/v1/posts/:id", [](const FakeRequest&) { return FakeResponse::noContent(); });
    const HttpResult put =
        fetch(manager, "PUT", service().url("/api/v1/posts/p7?draft=1"), R"({"title":"Hi"})",
              {{"Content-Type", "application/json"}, {"X-Trace-Token", "abc"}});
    EXPECT_EQ(put.status.toInt(), 204);
    get("/api/v1/nowhere");

    const std::vector<FakeRequest> all = service().requests();
    ASSERT_EQ(all.size(), 2u);
    const FakeRequest& first = all[0];
    EXPECT_EQ(first.method, "PUT");
    EXPECT_EQ(first.path, "/api/v1/posts/p7");
    EXPECT_EQ(first.rawQuery, "draft=1");
    EXPECT_EQ(first.queryValue("draft"), "1");
    EXPECT_EQ(first.header("x-trace-token"), "abc"); // header names are case-insensitive
    EXPECT_EQ(first.body, R"({"title":"Hi"})");
    ASSERT_TRUE(first.isJson());
    EXPECT_EQ(first.json.object()["title"].toString(), "Hi");
    EXPECT_EQ(first.pathParam("id"), "p7");
    EXPECT_EQ(all[1].routePattern, ""); // unmatched ones are recorded too
    EXPECT_LE(first.receivedAt, all[1].receivedAt);

    EXPECT_EQ(service().requestsTo("PUT", "/api/v1/posts/:id").size(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/posts/:id").size(), 0u);
    const auto waited = service().waitForRequestTo("GET", "/api/v1/nowhere", 1, 100ms);
    ASSERT_TRUE(waited.has_value());
    EXPECT_EQ(waited->method, "GET");
    EXPECT_FALSE(service().waitForRequestTo("GET", "/api/v1/nowhere", 2, 20ms).has_value());

    service().clearRequests();
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(FakeServiceHttpTest, WaitingForARequestKeepsTheCallersEventsFlowing)
{
    service().json("POST", "/api/v1/ping", 200, "{}");
    QNetworkRequest request(service().url("/api/v1/ping"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    std::unique_ptr<QNetworkReply> reply(manager.post(request, QByteArray("x")));
    // The request is only sent once this thread's event loop runs.
    ASSERT_TRUE(service().waitForRequests(1));
    EXPECT_EQ(service().requests()[0].body, "x");
    EXPECT_TRUE(awaitReply(reply.get()));
}

TEST_F(FakeServiceHttpTest, ScriptedStatusesAreConsumedInOrderThenNormalAnswersResume)
{
    service().json("GET", "/api/v1/feed", 200, R"({"ok":true})");
    service().failNext("GET", "/api/v1/feed", Failure::status(503), 2);
    service().failNext("GET", "/api/v1/:any", Failure::status(429, "SLOW_DOWN", "Wait a bit"));
    service().failNext("POST", "/api/v1/feed", Failure::status(500)); // other method: untouched here
    EXPECT_EQ(service().pendingFailureCount(), 4u);

    expectErrorBody(get("/api/v1/feed"), 503, "SERVICE_UNAVAILABLE");
    expectErrorBody(get("/api/v1/feed"), 503, "SERVICE_UNAVAILABLE");
    const HttpResult limited = get("/api/v1/feed");
    expectErrorBody(limited, 429, "SLOW_DOWN");
    EXPECT_EQ(limited.json()["message"].toString(), "Wait a bit");
    const HttpResult normal = get("/api/v1/feed");
    EXPECT_EQ(normal.status.toInt(), 200);
    EXPECT_EQ(normal.json()["ok"].toBool(), true);
    EXPECT_EQ(service().pendingFailureCount(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/feed").size(), 4u);

    // A permanent failure holds until cleared; queued ones still come first.
    service().failAlways("GET", "/api/v1/feed", Failure::answer(FakeResponse::text(418, "teapot")));
    service().failNext("GET", "/api/v1/feed", Failure::status(502));
    expectErrorBody(get("/api/v1/feed"), 502, "BAD_GATEWAY");
    EXPECT_EQ(get("/api/v1/feed").body, "teapot");
    EXPECT_EQ(get("/api/v1/feed").status.toInt(), 418);
    service().clearFailures();
    EXPECT_EQ(get("/api/v1/feed").status.toInt(), 200);
}

TEST_F(FakeServiceHttpTest, HeldAnswersWaitForTheirGateThenLaterOnesPass)
{
    service().json("GET", "/api/v1/slow", 200, R"({"ok":true})");
    FakeGate first, second;
    service().failNext("GET", "/api/v1/slow", Failure::held(first));
    service().failNext("GET", "/api/v1/slow", Failure::status(504).until(second));

    std::unique_ptr<QNetworkReply> a(manager.get(QNetworkRequest(service().url("/api/v1/slow"))));
    ASSERT_TRUE(first.waitForHeld(1));
    std::unique_ptr<QNetworkReply> b(manager.get(QNetworkRequest(service().url("/api/v1/slow"))));
    ASSERT_TRUE(second.waitForHeld(1));
    EXPECT_FALSE(a->isFinished());
    EXPECT_FALSE(b->isFinished());
    EXPECT_EQ(service().pendingFailureCount(), 0u);

    // The later request's gate opens first: its answer overtakes the earlier one.
    second.open();
    ASSERT_TRUE(awaitReply(b.get()));
    EXPECT_EQ(b->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 504);
    EXPECT_FALSE(a->isFinished());
    EXPECT_EQ(first.heldCount(), 1u);
    first.open();
    ASSERT_TRUE(awaitReply(a.get()));
    EXPECT_EQ(a->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(first.heldCount(), 0u);

    // An open gate holds nothing: an always-held route answers at once from now on.
    service().failAlways("GET", "/api/v1/slow", Failure::held(first));
    EXPECT_EQ(get("/api/v1/slow").status.toInt(), 200);
}

TEST(FakeServiceStopTest, StopReleasesAnswersHeldOnAGateThatNeverOpened)
{
    FakeService service;
    service.start();
    service.json("GET", "/api/v1/never", 200, "{}");
    FakeGate gate;
    service.failAlways("GET", "/api/v1/never", Failure::held(gate));
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(service.url("/api/v1/never"))));
    ASSERT_TRUE(gate.waitForHeld(1));
    service.stop(); // returns although the gate stays shut
    EXPECT_EQ(gate.heldCount(), 0u);
    EXPECT_FALSE(gate.isOpen());
}

TEST_F(FakeServiceHttpTest, DroppedConnectionsAreNetworkErrorsWithoutAnHttpStatus)
{
    service().json("GET", "/api/v1/flaky", 200, R"({"ok":true})");
    // Qt re-sends a request once when its connection closes before any answer: drop both tries.
    service().failNext("GET", "/api/v1/flaky", Failure::drop(), 2);
    const HttpResult dropped = get("/api/v1/flaky");
    ASSERT_TRUE(dropped.finished);
    EXPECT_EQ(dropped.error, QNetworkReply::RemoteHostClosedError);
    EXPECT_FALSE(dropped.status.isValid());
    EXPECT_TRUE(dropped.body.isEmpty());
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/flaky").size(), 2u);
    EXPECT_EQ(service().pendingFailureCount(), 0u);

    const HttpResult normal = get("/api/v1/flaky");
    EXPECT_EQ(normal.error, QNetworkReply::NoError);
    EXPECT_EQ(normal.status.toInt(), 200);

    // A drop held on a gate drops when the gate opens.
    FakeGate gate;
    service().failAlways("GET", "/api/v1/flaky", Failure::drop().until(gate));
    std::unique_ptr<QNetworkReply> held(manager.get(QNetworkRequest(service().url("/api/v1/flaky"))));
    ASSERT_TRUE(gate.waitForHeld(1));
    EXPECT_FALSE(held->isFinished());
    gate.open();
    ASSERT_TRUE(awaitReply(held.get()));
    EXPECT_EQ(held->error(), QNetworkReply::RemoteHostClosedError);
}

TEST_F(FakeServiceHttpTest, AServiceCannotShareItsPort)
{
    FakeService::Options options;
    options.port = service().port();
    FakeService second(options);
    EXPECT_THROW(second.start(), std::runtime_error);
    EXPECT_EQ(get("/api/v1/anything").status.toInt(), 404); // the first one still answers
}

// An event-stream reply that collects what arrives.
struct StreamReader
{
    std::unique_ptr<QNetworkReply> reply;
    QByteArray received;

    StreamReader(QNetworkAccessManager& manager, const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "text/event-stream");
        reply.reset(manager.get(request));
        QObject::connect(reply.get(), &QNetworkReply::readyRead, [this] { received += reply->readAll(); });
    }

    bool waitFor(const QByteArray& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (!received.contains(text) && timer.elapsed() < kReplyTimeoutMs) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return received.contains(text);
    }
};

TEST_F(FakeServiceHttpTest, StreamsEventsInOrderUntilDropped)
{
    EXPECT_EQ(service().streamClientCount(), 0u);
    StreamReader stream(manager, service().url("/api/v1/chat/stream"));
    ASSERT_TRUE(service().waitForStreamClients(1));
    EXPECT_EQ(service().streamClientCount(), 1u);

    service().pushEvent("message.created", R"({"id":"m1"})", "1");
    service().pushEvent("typing", "line one\nline two", "2");
    const QByteArray expected = "event: message.created\nid: 1\ndata: {\"id\":\"m1\"}\n\n"
                                "event: typing\nid: 2\ndata: line one\ndata: line two\n\n";
    ASSERT_TRUE(stream.waitFor(expected)) << stream.received.toStdString();
    EXPECT_EQ(stream.received, expected);
    EXPECT_TRUE(stream.reply->rawHeader("Content-Type").startsWith("text/event-stream"));
    EXPECT_EQ(stream.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

    service().dropStreams();
    ASSERT_TRUE(awaitReply(stream.reply.get()));
    EXPECT_EQ(stream.reply->error(), QNetworkReply::NoError);
    EXPECT_TRUE(service().waitForStreamClients(0));
}

TEST_F(FakeServiceHttpTest, AbortedStreamsFailAndClosedClientsLeave)
{
    // Read on a bare socket: whether Qt reports a cut chunked body as an error depends on which of
    // the socket's signals it handles first, but the bytes say exactly how the stream ended.
    QTcpSocket aborted;
    aborted.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(service().port()));
    ASSERT_TRUE(aborted.waitForConnected(kReplyTimeoutMs));
    aborted.write("GET /api/v1/chat/stream HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(service().waitForStreamClients(1));
    service().pushEvent("", "first");
    QByteArray received;
    QElapsedTimer waited;
    waited.start();
    while (!received.contains("data: first\n\n") && waited.elapsed() < kReplyTimeoutMs) {
        aborted.waitForReadyRead(100);
        received += aborted.readAll();
    }
    ASSERT_TRUE(received.contains("data: first\n\n")) << received.toStdString();
    service().dropStreams(StreamEnd::Abort);
    while (aborted.state() == QAbstractSocket::ConnectedState && waited.elapsed() < 2 * kReplyTimeoutMs) {
        aborted.waitForReadyRead(100);
        received += aborted.readAll();
    }
    received += aborted.readAll();
    EXPECT_NE(aborted.state(), QAbstractSocket::ConnectedState);
    // Cut off: the chunked body never gets its closing empty chunk.
    EXPECT_FALSE(received.endsWith("0\r\n\r\n")) << received.toStdString();

    // A client that goes away is noticed without any event being sent.
    ASSERT_TRUE(service().waitForStreamClients(0));
    StreamReader leaving(manager, service().url("/api/v1/chat/stream"));
    ASSERT_TRUE(service().waitForStreamClients(1));
    leaving.reply->abort();
    EXPECT_TRUE(service().waitForStreamClients(0));
}

TEST_F(FakeServiceHttpTest, AnyRouteCanOpenAStreamAndStreamsCanBeScripted)
{
    service().route("GET", "/api/v1/vasks/:id/events",
                    [](const FakeRequest&) { return FakeResponse::eventStream(); });
    service().failNext("GET", "/api/v1/chat/stream", Failure::status(401));
    expectErrorBody(fetch(manager, "GET", service().url("/api/v1/chat/stream")), 401, "UNAUTHORIZED");
    EXPECT_EQ(service().streamClientCount(), 0u);

    StreamReader stream(manager, service().url("/api/v1/vasks/v1/events"));
    ASSERT_TRUE(service().waitForStreamClients(1));
    service().pushRawEvent(": comment\n\n");
    EXPECT_TRUE(stream.waitFor(": comment\n\n"));
}

TEST(FakeServiceStopTest, StopClosesIdleAndStreamingConnectionsInsteadOfWaitingForThem)
{
    FakeService service;
    service.start();
    // An idle kept-alive connection and an open stream, both still connected at stop().
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(service.port()));
    ASSERT_TRUE(idle.waitForConnected(kReplyTimeoutMs));
    idle.write("GET /api/v1/x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(service.waitForRequests(1));
    QTcpSocket streaming;
    streaming.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(service.port()));
    ASSERT_TRUE(streaming.waitForConnected(kReplyTimeoutMs));
    streaming.write("GET /api/v1/chat/stream HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(service.waitForStreamClients(1));

    QElapsedTimer timer;
    timer.start();
    service.stop();
    EXPECT_LT(timer.elapsed(), 1000); // an idle connection alone would hold a worker for 2 s
    EXPECT_FALSE(service.isRunning());
    EXPECT_TRUE(idle.waitForDisconnected(kReplyTimeoutMs) ||
                idle.state() == QAbstractSocket::UnconnectedState);
    service.stop(); // twice is fine
}

// ---------------------------------------------------------------------------------------------
// The program

int freeLocalPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

bool waitUntilAccepting(int port, QProcess& process)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kReplyTimeoutMs && process.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (socket.waitForConnected(200)) return true;
        process.waitForFinished(20);
    }
    return false;
}

TEST(FakeServiceProgramTest, ServesTheDemoOnTheGivenPortAndStopsOnSigterm)
{
    const int port = freeLocalPort();
    ASSERT_GT(port, 0);
    QProcess process;
    process.start(QStringLiteral(QM_FAKE_SERVICE_PROGRAM), {"--port", QString::number(port), "--demo"});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitUntilAccepting(port, process)) << process.readAllStandardError().toStdString();

    {
        QNetworkAccessManager manager;
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(port));
        const HttpResult health = fetch(manager, "GET", base.resolved(QUrl("/api/v1/health")));
        EXPECT_EQ(health.status.toInt(), 200);
        EXPECT_EQ(health.json()["status"].toString(), "UP");
        expectErrorBody(fetch(manager, "GET", base.resolved(QUrl("/api/v1/missing"))), 404, "NOT_FOUND");
    }

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(kReplyTimeoutMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray log = process.readAllStandardError();
    EXPECT_TRUE(log.contains("GET /api/v1/health -> 200")) << log.toStdString();
    EXPECT_TRUE(log.contains("GET /api/v1/missing -> 404")) << log.toStdString();
}

TEST(FakeServiceProgramTest, RefusesBadArguments)
{
    const QStringList cases[] = {
        {}, {"--port"}, {"--port", "abc"}, {"--port", "70000"}, {"--port", "1", "--bogus"}};
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        process.start(QStringLiteral(QM_FAKE_SERVICE_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForFinished(kReplyTimeoutMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
    }
}

} // namespace
} // namespace qm::test
