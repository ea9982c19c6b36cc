// The demo's facts that no page pair of the walk can read, checked over the demo's own answers as
// each account asks for them: the applicants' addresses, SS1 Chemistry's nicknames, the answer
// corrections, Physics SS2's bank, the class prices and the tests the pages name.
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_org_facts.h"
#include "fake_service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace qm::test {
namespace {

class DemoFactsTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        installDemoData(service());
    }

    // The answer of GET `path` as `email` (signed in first), or null when it is not a 200.
    QJsonDocument getAs(const char* email, const std::string& path)
    {
        httplib::Client client("127.0.0.1", service().port());
        const std::string login =
            QJsonDocument(QJsonObject{{"email", email}, {"password", demoPassword}}).toJson().toStdString();
        const auto signedIn = client.Post("/api/v1/auth/login", login, "application/json");
        if (!signedIn || signedIn->status != 200) {
            ADD_FAILURE() << email << " could not sign in";
            return {};
        }
        const QString token = QJsonDocument::fromJson(QByteArray::fromStdString(signedIn->body))
                                  .object()
                                  .value("accessToken")
                                  .toString();
        const auto answer =
            client.Get(path, httplib::Headers{{"Authorization", "Bearer " + token.toStdString()}});
        if (!answer || answer->status != 200) {
            ADD_FAILURE() << "GET " << path << " as " << email << ": "
                          << (answer ? std::to_string(answer->status) + " " + answer->body : "no answer");
            return {};
        }
        return QJsonDocument::fromJson(QByteArray::fromStdString(answer->body));
    }

    // The titles of every test the account's tests list holds, current and archived.
    QStringList listedTests(const char* email)
    {
        QStringList titles;
        for (const char* status : {"ACTIVE", "ARCHIVED"})
            for (const QJsonValue& t :
                 getAs(email, std::string("/api/v1/tests?size=100&status=") + status)["items"].toArray())
                titles << t["title"].toString();
        return titles;
    }
};

// Each applicant writes from an address of their own name, as the people of the demo do: no
// numbered addresses, no two people alike.
TEST_F(DemoFactsTest, EachApplicantWritesFromAnAddressOfTheirOwnName)
{
    QSet<QString> names, addresses;
    int entries = 0;
    for (const char* status : {"NEW", "CONTACTED", "ACCEPTED"})
        for (const QJsonValue& e :
             getAs(demoStaffEmail,
                   std::string("/api/v1/admin/expert-interest?size=100&status=") + status)["items"]
                 .toArray()) {
            const QString name = e["fullName"].toString();
            const QString email = e["email"].toString();
            SCOPED_TRACE(email.toStdString());
            ++entries;
            EXPECT_FALSE(name.contains(QRegularExpression(u"\\d"_s))) << name.toStdString();
            EXPECT_EQ(email.section(u'@', 0, 0).split(u'.'), name.toLower().split(u' '));
            names.insert(name);
            addresses.insert(email);
        }
    EXPECT_GT(entries, 10);
    EXPECT_EQ(names.size(), entries) << "a name of one's own";
    EXPECT_EQ(addresses.size(), entries);
}

// A nickname in SS1 Chemistry is one student's own, begun as their name is, and no role's word.
TEST_F(DemoFactsTest, SS1ChemistrysNicknamesAreEachOneStudentsOwn)
{
    const QStringList roles{u"rep"_s, u"coordinator"_s, u"monitor"_s, u"prefect"_s, u"captain"_s, u"tutor"_s};
    std::map<QString, QString> byNickname;
    for (int page = 0; page < 20; ++page) {
        const QJsonObject members =
            getAs(demoTutorEmail, "/api/v1/class-offerings/" + std::string(demo::chemistryClass.id) +
                                      "/members?size=50&page=" + std::to_string(page))
                .object();
        for (const QJsonValue& m : members["items"].toArray()) {
            const QString nickname = m["alias"].toString();
            if (nickname.isEmpty()) continue;
            const QString name = m["displayName"].toString();
            SCOPED_TRACE(QString(name + u" (" + nickname + u')').toStdString());
            EXPECT_FALSE(roles.contains(nickname.toLower()));
            EXPECT_EQ(nickname.front().toLower(), name.front().toLower());
            EXPECT_TRUE(byNickname.emplace(nickname, name).second)
                << "also " << byNickname[nickname].toStdString();
        }
        if (page + 1 >= members["totalPages"].toInt()) break;
    }
    EXPECT_GE(byNickname.size(), 3u);
}

// The answer corrections on the first screen are corrections of many keys: each puts another
// letter in place of the wrong one, and they are not all the same change.
TEST_F(DemoFactsTest, TheAnswerCorrectionsChangeKeysOfTheirOwn)
{
    QSet<QString> changes;
    const QJsonArray corrections =
        getAs(demoStaffEmail, "/api/v1/admin/key-changes?page=0&size=20")["items"].toArray();
    ASSERT_GE(corrections.size(), 10);
    for (const QJsonValue& k : corrections) {
        SCOPED_TRACE(k["id"].toString().toStdString());
        EXPECT_NE(k["fromLabel"].toString(), k["toLabel"].toString());
        changes.insert(k["fromLabel"].toString() + u" → " + k["toLabel"].toString());
    }
    EXPECT_GE(changes.size(), 4) << QStringList(changes.begin(), changes.end()).join(u", "_s).toStdString();
}

// Physics SS2's bank reads as written by people: two questions in a row of a point are never the
// same sentence with other numbers, and a point is named as its teachers write it (a Greek letter
// as the letter).
TEST(DemoPhysicsBank, NoTwoQuestionsInARowAreOneSentenceWithOtherNumbers)
{
    const QRegularExpression numbers(u"\\d+(\\.\\d+)?"_s);
    const auto& bank = demo::physicsBank();
    for (std::size_t i = 1; i < bank.size(); ++i) {
        if (bank[i].place.point != bank[i - 1].place.point) continue;
        SCOPED_TRACE(QString(bank[i - 1].id + u", " + bank[i].id).toStdString());
        EXPECT_NE(QString(bank[i - 1].stem).replace(numbers, u"#"_s),
                  QString(bank[i].stem).replace(numbers, u"#"_s));
    }
    const QRegularExpression spelledGreek(u"\\b(alpha|beta|gamma|delta|theta|lambda|mu|omega)\\b"_s);
    for (const demo::DemoPointRef& ref : demo::physicsPoints())
        EXPECT_FALSE(QString::fromUtf8(ref.point->title).contains(spelledGreek)) << ref.point->title;
}

// Class prices are told in credits in the directory and in naira on the provider's own list, at
// one credit a naira (the wallet's unit): the directory's paid classes cost what the tutor's own
// classes cost, give or take, not a hundredth of it.
TEST_F(DemoFactsTest, ClassPricesInCreditsAndNairaAreOfOneScale)
{
    std::vector<double> naira;
    for (const QJsonValue& c :
         getAs(demoStudentEmail, "/api/v1/programmes/prog-waec-bio/classes")["items"].toArray())
        if (const int credits = c["priceCredits"].toInt(); credits > 0) naira.push_back(credits);
    const std::size_t directory = naira.size();
    for (const QJsonValue& c : getAs(demoTutorEmail, "/api/v1/providers/me/classes").array())
        if (const int hundredths = c["priceCredits"].toInt(); hundredths > 0) {
            EXPECT_EQ(hundredths % 100, 0) << "a whole naira: " << hundredths;
            naira.push_back(hundredths / 100.0);
        }
    ASSERT_GE(directory, 1u);
    ASSERT_GT(naira.size(), directory);
    const auto [low, high] = std::minmax_element(naira.begin(), naira.end());
    EXPECT_LE(*high, *low * 4) << "from ₦" << *low << " to ₦" << *high;
}

// A test a page names is a test on a list: Biology 101's class tests, as its tutors' Progress
// names them, are on the lists of the tutor and the staff account, with their questions, and a
// question shared in its chat is of a test on the student's.
TEST_F(DemoFactsTest, TheTestsThePagesNameAreOnTheirListsOfTests)
{
    for (const char* email : {demoTutorEmail, demoStaffEmail}) {
        SCOPED_TRACE(email);
        std::map<QString, int> listed;
        const QStringList titles = listedTests(email);
        for (const QJsonValue& t :
             getAs(email, std::string("/api/v1/analytics/class-tests?spaceId=") + demo::biologyClass.id)
                 .array()) {
            EXPECT_TRUE(titles.contains(t["title"].toString())) << t["title"].toString().toStdString();
            listed[t["title"].toString()] = t["questionCount"].toInt();
        }
        EXPECT_TRUE(listed.count(QString::fromUtf8(demo::cellsQuiz.title)));
        for (const QJsonValue& t : getAs(email, "/api/v1/tests?size=100")["items"].toArray())
            if (listed.count(t["title"].toString())) {
                EXPECT_EQ(t["questionCount"].toInt(), listed[t["title"].toString()])
                    << t["title"].toString().toStdString();
            }
    }

    const QStringList hers = listedTests(demoStudentEmail);
    int shared = 0;
    for (const QJsonValue& m :
         getAs(demoStudentEmail, "/api/v1/chat/channels/demo-chat-bio/messages").array()) {
        const QJsonObject question = m["sharedQuestion"].toObject();
        if (question.isEmpty()) continue;
        const QString title = question["testTitle"].toString();
        // A test taken off the list is named as removed.
        const QJsonDocument card = getAs(
            demoStudentEmail, "/api/v1/chat/messages/" + m["id"].toString().toStdString() + "/question");
        if (card["reason"].toString() == u"REMOVED"_s) continue;
        ++shared;
        EXPECT_TRUE(hers.contains(title)) << title.toStdString();
    }
    EXPECT_GE(shared, 2);
}

// Every open dispute of Physics SS2, whose courses take their tutors from the Library, waits in
// one queue: that of its course's lead in the class; and a queue holds only disputes of the
// courses its tutor leads there.
TEST_F(DemoFactsTest, EveryOpenDisputeWaitsWithItsCoursesLead)
{
    std::map<QString, QString> leadOf; // by the course's title, the lead's user id
    for (const demo::DemoLibraryCourseFacts& course : demo::libraryCourseFacts)
        for (int c = 0; c < course.classCount; ++c)
            if (QLatin1String(course.classes[c].classSpaceId) == QLatin1String(demo::physicsClass.id) &&
                course.classes[c].leadId)
                leadOf[QString::fromUtf8(course.title)] = QString::fromUtf8(course.classes[c].leadId);
    std::map<QString, QSet<QString>> waiting; // by the lead's user id
    for (const auto& [userId, email] :
         {std::pair{demo::tutorAccount.id, demoTutorEmail}, std::pair{demo::staffAccount.id, demoStaffEmail}})
        for (const QJsonValue& d : getAs(email, "/api/v1/tutors/me/disputes?size=100")["items"].toArray()) {
            SCOPED_TRACE(d["id"].toString().toStdString());
            EXPECT_EQ(leadOf[d["courseLabel"].toString()], QString::fromUtf8(userId)) << email;
            waiting[QString::fromUtf8(userId)].insert(d["id"].toString());
        }
    int open = 0;
    for (const QJsonValue& d : getAs(demoStaffEmail, std::string("/api/v1/spaces/") + demo::physicsClass.id +
                                                         "/disputes?size=100")["items"]
                                   .toArray()) {
        if (d["status"].toString() != u"OPEN"_s) continue;
        SCOPED_TRACE(d["id"].toString().toStdString());
        ++open;
        const QString lead = leadOf[d["courseLabel"].toString()];
        EXPECT_FALSE(lead.isEmpty()) << d["courseLabel"].toString().toStdString();
        EXPECT_TRUE(waiting[lead].contains(d["id"].toString())) << "in no queue of its course's lead";
    }
    EXPECT_GE(open, 2);
}

// Biology 101's coordinator is one of its students, so each course of the class has a
// coordinator of its own, one of the class's tutors, as its students and its tutors read them.
TEST_F(DemoFactsTest, BiologysCoursesAreEachCoordinatedByATutorOfTheClass)
{
    const std::string klass = std::string("/api/v1/class-offerings/") + demo::biologyClass.id;
    QSet<QString> tutors;
    for (const QJsonValue& m : getAs(demoStaffEmail, klass + "/members?size=100")["items"].toArray()) {
        if (m["role"].toString() == u"TUTOR"_s) tutors.insert(m["displayName"].toString());
        if (m["coordinator"].toBool()) {
            EXPECT_EQ(m["role"].toString(), u"STUDENT"_s) << m["displayName"].toString().toStdString();
        }
    }
    ASSERT_GE(tutors.size(), 1);
    for (const char* email : {demoStudentEmail, demoTutorEmail, demoStaffEmail}) {
        const QJsonArray courses = getAs(email, klass + "/courses").array();
        EXPECT_GE(courses.size(), 8) << email;
        for (const QJsonValue& c : courses)
            EXPECT_TRUE(tutors.contains(c["coordinatorName"].toString()))
                << email << ": " << c["title"].toString().toStdString() << " is run by \""
                << c["coordinatorName"].toString().toStdString() << '"';
    }
}

// A student coordinator's address reaches her class's tutors, the staff and herself, never her
// classmates.
TEST_F(DemoFactsTest, AStudentCoordinatorsAddressIsNotForHerClassmates)
{
    struct Case
    {
        const char* classId;
        const char* email;
        bool withAddress;
    };
    for (const Case& c : {Case{demo::biologyClass.id, demoStudentEmail, false},
                          Case{demo::biologyClass.id, demoTutorEmail, true},
                          Case{demo::biologyClass.id, demoStaffEmail, true},
                          Case{demo::chemistryClassSs2.id, demoStudentEmail, false},
                          Case{demo::chemistryClassSs2.id, demoTutorEmail, true},
                          Case{demo::chemistryClassSs2.id, demoStaffEmail, true},
                          Case{demo::chemistryClass.id, demoTutorEmail, true},
                          // The student coordinates Physics SS2: her own address.
                          Case{demo::physicsClass.id, demoStudentEmail, true}}) {
        SCOPED_TRACE(std::string(c.classId) + " as " + c.email);
        const QJsonObject coordinator =
            getAs(c.email, std::string("/api/v1/class-offerings/") + c.classId)["coordinator"].toObject();
        ASSERT_FALSE(coordinator.isEmpty());
        EXPECT_EQ(!coordinator["email"].toString().isEmpty(), c.withAddress);
    }
}

// A Library course's class lacks a lead only when its pool has no room for it: no tutor leads
// more classes than they may; a class the primary leads over capacity leaves no other tutor with
// room, and a class nobody may lead leaves nobody with room, the primary neither. The tutor gaps
// count those classes as the pool's classes mark them.
TEST_F(DemoFactsTest, ALibraryClassLacksALeadOnlyWhenItsPoolHasNoRoom)
{
    std::map<QString, std::map<QString, qint64>> gapsOf; // by course id, the classes of each reason
    for (const QJsonValue& g :
         getAs(demoStaffEmail, "/api/v1/admin/tutors/gaps?scope=SHORT&size=50")["items"].toArray())
        for (const QJsonValue& r : g["reasons"].toArray())
            gapsOf[g["course"]["courseId"].toString()][r["reason"].toString()] = r["classes"].toInteger();
    int gaps = 0;
    for (const demo::DemoLibraryCourseFacts& course : demo::libraryCourseFacts) {
        SCOPED_TRACE(course.code);
        const std::string pool = std::string("/api/v1/admin/library/courses/") + course.id + "/tutors";
        bool tutorsRoom = false, primaryRoom = false;
        QString primary;
        for (const QJsonValue& t : getAs(demoStaffEmail, pool)["items"].toArray()) {
            const qint64 led = t["classesLed"].toInteger();
            const bool limited = t.toObject().contains("capacityClasses");
            if (limited) {
                EXPECT_LE(led, t["capacityClasses"].toInteger()) << t["name"].toString().toStdString();
            }
            const bool room =
                t["available"].toBool(true) && (!limited || led < t["capacityClasses"].toInteger());
            if (t["rank"].toString() == u"PRIMARY"_s) {
                primary = t["userId"].toString();
                primaryRoom = room;
            } else {
                tutorsRoom = tutorsRoom || room;
            }
        }
        std::map<QString, qint64> marked;
        for (const QJsonValue& k : getAs(demoStaffEmail, pool + "/classes")["items"].toArray()) {
            const QString gap = k["gap"].toString();
            if (gap.isEmpty()) continue;
            SCOPED_TRACE(k["className"].toString().toStdString());
            ++marked[gap];
            ++gaps;
            if (gap == u"NO_LEAD"_s) {
                EXPECT_FALSE(tutorsRoom || primaryRoom) << "nobody may lead it, yet a tutor has room";
                EXPECT_FALSE(k.toObject().contains("lead"));
            } else if (gap == u"OVER_CAPACITY"_s) {
                EXPECT_FALSE(tutorsRoom) << "over capacity, yet a tutor has room";
                EXPECT_EQ(k["lead"]["userId"].toString(), primary);
            }
        }
        if (!marked.empty()) {
            EXPECT_EQ(gapsOf[QString::fromUtf8(course.id)], marked);
        }
    }
    EXPECT_GE(gaps, 2);
}

// A question is measured once 30 students or more have answered it: a course of Physics SS2
// measures questions only when its classes hold 30 students between them, and its students
// disagree with a label only on the questions it measured.
TEST_F(DemoFactsTest, ACourseMeasuresQuestionsOnlyWhenItsClassesHoldThirtyStudents)
{
    std::map<QString, int> students; // by the class course's id
    for (const demo::DemoLibraryCourseFacts& course : demo::libraryCourseFacts)
        for (int c = 0; c < course.classCount; ++c)
            students[QString::fromUtf8(course.classCourseId)] += course.classes[c].students;
    int courses = 0;
    for (const QJsonValue& row :
         getAs(demoStaffEmail, "/api/v1/admin/difficulty/courses")["items"].toArray()) {
        const auto taught = students.find(row["courseId"].toString());
        if (taught == students.end()) continue;
        SCOPED_TRACE(row["title"].toString().toStdString());
        ++courses;
        const qint64 measured = row["measured"].toInteger();
        EXPECT_LE(row["disagreeing"].toInteger(), measured);
        if (taught->second < 30) {
            EXPECT_EQ(measured, 0) << "from " << taught->second << " students";
        }
    }
    EXPECT_EQ(courses, 2);
}

// Progress's class tests of SS1 Chemistry and Physics SS2 are on the lists of tests of their
// classes' tutors and students, with their questions, and the tests the student's Physics SS2
// pages name (its chat, her @admin alert and its answers) are on hers; a class test of a class
// she is not in is not.
TEST_F(DemoFactsTest, TheClassTestsProgressNamesAreOnTheClassesListsOfTests)
{
    struct Reader
    {
        const char* email;
        const demo::DemoSpace* klass;
    };
    for (const Reader& reader :
         {Reader{demoTutorEmail, &demo::chemistryClass}, Reader{demoTutorEmail, &demo::physicsClass},
          Reader{demoStaffEmail, &demo::physicsClass}, Reader{demoStudentEmail, &demo::physicsClass}}) {
        SCOPED_TRACE(std::string(reader.email) + " " + reader.klass->title);
        std::map<QString, int> listed;
        for (const QJsonValue& t : getAs(reader.email, "/api/v1/tests?size=100")["items"].toArray())
            listed[t["title"].toString()] = t["questionCount"].toInt();
        const QJsonArray classTests =
            getAs(reader.email, std::string("/api/v1/analytics/class-tests?spaceId=") + reader.klass->id)
                .array();
        ASSERT_FALSE(classTests.isEmpty());
        for (const QJsonValue& t : classTests) {
            const QString title = t["title"].toString();
            ASSERT_TRUE(listed.count(title)) << title.toStdString();
            EXPECT_EQ(listed[title], t["questionCount"].toInt()) << title.toStdString();
        }
    }
    EXPECT_FALSE(listedTests(demoStudentEmail).contains(QString::fromUtf8(demo::atomicStructureCheck.title)));

    // What the student reads in Physics SS2 names tests by "answers to T", "replacing T's questions" or "T is
    // on the tests page".
    QStringList read;
    for (const QJsonValue& m :
         getAs(demoStudentEmail, "/api/v1/chat/channels/demo-chat-phy/messages").array())
        read << m["body"].toString();
    for (const QJsonValue& a :
         getAs(demoStudentEmail, "/api/v1/me/admin-alerts?spaceId=space-phy-ss2")["items"].toArray()) {
        read << a["body"].toString();
        const std::string messages =
            "/api/v1/me/admin-alerts/" + a["id"].toString().toStdString() + "/messages";
        for (const QJsonValue& m : getAs(demoStudentEmail, messages)["items"].toArray())
            read << m["body"].toString();
    }
    for (const QJsonValue& n :
         getAs(demoStudentEmail, "/api/v1/notices?spaceId=space-phy-ss2&size=100")["items"].toArray())
        read << n["body"].toString();
    const QStringList hers = listedTests(demoStudentEmail);
    const QRegularExpression naming(
        u"answers to (.+?) (?:in|out of)\\b|replacing (.+?)'s questions|(\\S.+?) is on the tests page"_s);
    int named = 0;
    for (const QString& text : read)
        for (auto match = naming.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const QString title = m.captured(1) + m.captured(2) + m.captured(3);
            ++named;
            EXPECT_TRUE(hers.contains(title)) << title.toStdString() << " in: " << text.toStdString();
        }
    EXPECT_GE(named, 2);
}

// Each avatar picture waiting for approval that names a class was sent by one of its members.
TEST_F(DemoFactsTest, ThePicturesToApproveAreSentByMembersOfTheClassesTheyName)
{
    std::map<QString, QSet<QString>> members;
    for (const demo::DemoSpace* klass : {&demo::physicsClass, &demo::biologyClass, &demo::chemistryClassSs2})
        for (const QJsonValue& m : getAs(demoStaffEmail, std::string("/api/v1/class-offerings/") + klass->id +
                                                             "/members?size=100")["items"]
                                       .toArray())
            members[QString::fromUtf8(klass->title)].insert(m["userId"].toString());
    QSet<QString> senders;
    int fromAClass = 0;
    const QJsonArray waiting =
        getAs(demoStaffEmail, "/api/v1/admin/avatar-pictures?status=PENDING_REVIEW&size=100")["items"]
            .toArray();
    for (const QJsonValue& p : waiting) {
        const QString vask = p["vaskName"].toString();
        const QString sender = p["person"]["userId"].toString();
        SCOPED_TRACE(QString(p["person"]["displayName"].toString() + u" from " + vask).toStdString());
        senders.insert(p["person"]["displayName"].toString());
        if (vask.isEmpty()) continue;
        ASSERT_TRUE(members.count(vask));
        EXPECT_TRUE(members[vask].contains(sender));
        ++fromAClass;
    }
    EXPECT_GE(fromAClass, 10);
    EXPECT_EQ(senders.size(), waiting.size()) << "each picture waiting by a person of their own";
}

// A study group or a curation named for SS years or WAEC is named for a secondary school.
TEST_F(DemoFactsTest, WhatIsNamedForSSYearsIsNamedForASecondarySchool)
{
    QStringList names;
    for (const QJsonValue& g : getAs(demoTutorEmail, "/api/v1/groups")["items"].toArray())
        names << g["name"].toString();
    for (const QJsonValue& c :
         getAs(demoStaffEmail, "/api/v1/curations/listed?libraryCourseId=lib-mech")["items"].toArray())
        names << c["name"].toString();
    const QRegularExpression senior(u"\\b(J?SS\\d|WAEC)\\b"_s);
    int schools = 0;
    for (const QString& name : names) {
        if (!name.contains(senior)) continue;
        for (const demo::DemoDirectoryInstitution& school : demo::directoryInstitutions) {
            if (!name.startsWith(QString::fromUtf8(school.name).section(u' ', 0, 0))) continue;
            ++schools;
            EXPECT_STREQ(school.centreType, "SECONDARY") << name.toStdString();
        }
    }
    EXPECT_GE(schools, 2);
}

} // namespace
} // namespace qm::test
