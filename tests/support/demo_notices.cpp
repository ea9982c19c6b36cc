// Demo answers of the notices feature and the admin inbox, kept in one state for the life of the
// fake service: a class (Physics SS2, at Kings College Lagos) with 25 notices, one of them
// withdrawn (replying answers 409), each account's own replies to them (the student's seeded, the
// tutor's and the staff account's its own), the student's @admin alerts (her side of the staff's
// alerts she raised as Physics SS2's coordinator; the tutor and the staff account, who read no
// class chat, have raised none), the student's and the
// tutor's conversations with the service team (the staff account is on the team: NOT_YET), and on
// the staff side the inbox summary
// with its counts, alerts open and handled with the people who raised them, sent notices
// (withdrawn, edited, one with 25 reply threads and unread replies), direct conversations with
// the demo's student and tutor (about labels, an erased and a suspended member), the people
// search (one with a conversation, one on the team, one suspended), a directory row's people,
// and the notice targets (classes, courses, counts). POST routes change the state: replies,
// answers (written as the staff account), status changes, edits, withdrawals, new notices (once
// per client request id) and direct messages.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

void installNoticesInboxDemo(FakeService& service);

namespace {

constexpr int kStaffPage = 20;
constexpr int kMessagePage = 50;

QString agoIso(qint64 minutes)
{
    return demo::demoStart().addSecs(-minutes * 60).toString(Qt::ISODateWithMs);
}

// What the demo accounts write under.
const QString kStudentName = QString::fromUtf8(demo::studentAccount.name);
const QString kTutorName = QString::fromUtf8(demo::tutorAccount.name);
const QString kStaffName = QString::fromUtf8(demo::staffAccount.name);

QString studentId() { return QString::fromUtf8(demo::studentAccount.id); }

// The name a demo account's own messages carry.
QString writerName(DemoAccount who)
{
    if (who == DemoAccount::tutor) return kTutorName;
    if (who == DemoAccount::staff) return kStaffName;
    return kStudentName;
}

// A member's name of its own, for the lists longer than the names the demo holds.
QString memberName(int n)
{
    static const char* const given[] = {"Tolu", "Efe", "Zainab", "Kunle", "Ngozi", "Obinna", "Sade", "Yusuf"};
    static const char* const family[] = {"Adebayo", "Okon", "Danjuma", "Eze", "Lawal", "Nnamdi", "Ogun"};
    return QString::fromUtf8(given[n % 8]) + QLatin1Char(' ') + QString::fromUtf8(family[(n / 8 + n) % 7]);
}

// Who wrote the revision notice's reply thread i (1..25): the five named first, then others.
QString revisionMemberName(int i, const QStringList& named)
{
    return i <= named.size() ? named.at(i - 1) : memberName(i + 30);
}

QJsonObject noticePageOf(const QJsonArray& all, int page, int size)
{
    QJsonArray items;
    for (int i = page * size; i < std::min<int>(int(all.size()), (page + 1) * size); ++i)
        items.append(all.at(i));
    const int pages = std::max(1, int((all.size() + size - 1) / size));
    return QJsonObject{{"items", items},
                       {"page", page},
                       {"size", size},
                       {"totalElements", int(all.size())},
                       {"totalPages", pages}};
}

int pageParam(const FakeRequest& request)
{
    return std::max(0, std::atoi(request.queryValue("page").c_str()));
}

// Physics SS2 is Kings College Lagos's class.
const QString kPhysicsSchool = QString::fromUtf8(demo::kingsCollege.name);

QJsonObject place(const QString& spaceId, const QString& kind, const QString& name, const QString& code = {},
                  const QString& className = {}, const QString& institution = kPhysicsSchool)
{
    QJsonObject p{{"spaceId", spaceId}, {"kind", kind}, {"name", name}};
    if (!institution.isEmpty()) p["institutionName"] = institution;
    if (!code.isEmpty()) p["courseCode"] = code;
    if (!className.isEmpty()) p["className"] = className;
    return p;
}

QJsonObject noticePerson(const QString& id, const QString& name)
{
    return QJsonObject{{"userId", id}, {"displayName", name}};
}

QJsonObject message(const QString& id, bool mine, const QString& author, const QString& body,
                    qint64 minutesAgo, bool fromTeam)
{
    return QJsonObject{{"id", id},
                       {"mine", mine},
                       {"fromTeam", fromTeam},
                       {"authorName", author},
                       {"body", body},
                       {"sentAt", agoIso(minutesAgo)}};
}

// One private conversation, oldest message first.
struct DemoThread
{
    QJsonArray messages;
    QString withName;
    QString withEmail;
    QString about;
    QString noticeId;
    bool direct = false;
    QString cannotWriteReason; // empty: writing allowed
    bool unread = false;
    QString aboutLabel;
};

struct DemoNoticesState
{
    std::mutex mutex;
    int nextId = 1;
    // Member side.
    QJsonArray spaceNotices; // newest first
    // Each account's own replies to the notices (the student's are seeded).
    std::map<DemoAccount, std::map<QString, QJsonArray>> noticeReplies;
    // The student's @admin alerts (a class coordinator's way to the team, from the class's chat).
    // Each one her view of a staff alert ("my-alert-1" is "alert-1"): its conversation is
    // the alert's thread, its status the alert's.
    QJsonArray myAlerts;
    // The conversations with the service team: the student's, and the tutor's (the team wrote about
    // the programme it asked for).
    QJsonArray quillmereMessages;
    QJsonArray tutorQuillmereMessages;
    // Staff side.
    QJsonArray alerts;
    QJsonArray adminNotices;
    std::map<QString, QJsonArray> noticeThreads; // notice id -> threads (newest first)
    std::map<QString, DemoThread> threads;       // thread id -> conversation
    QJsonArray direct;                           // direct conversations, newest first
    QJsonArray people;
    QJsonArray targets;
    std::map<QString, QJsonObject> sentByRequest; // clientRequestId -> the notice made
    std::map<QString, QString> messagedByRequest; // clientRequestId -> thread id

    QString fresh(const char* prefix) { return QString::fromLatin1(prefix) + QString::number(nextId++); }

    // The staff's alert behind one of the student's ("my-alert-1" is "alert-1").
    QJsonObject staffAlertOf(const QString& myAlertId) const
    {
        const int i = indexOf(myAlerts, "id", myAlertId);
        const int a =
            i < 0 ? -1 : indexOf(alerts, "id", myAlerts.at(i).toObject().value("alertId").toString());
        return a < 0 ? QJsonObject{} : alerts.at(a).toObject();
    }

    // One of the student's alerts as its pages read it: the staff's alert, its answers counted.
    QJsonObject myAlert(const QString& myAlertId) const
    {
        const QJsonObject staff = staffAlertOf(myAlertId);
        const int i = indexOf(myAlerts, "id", myAlertId);
        QJsonObject alert{{"id", myAlertId},
                          {"status", staff.value("status")},
                          {"place", staff.value("place")},
                          {"body", staff.value("body")},
                          {"raisedAt", staff.value("raisedAt")},
                          {"messageCount", std::max(0, staff.value("messageCount").toInt() - 1)},
                          {"hasUnreadAnswer", myAlerts.at(i).toObject().value("hasUnreadAnswer")}};
        if (staff.contains("handledAt")) alert["handledAt"] = staff.value("handledAt");
        return alert;
    }

    int indexOf(const QJsonArray& list, const QString& key, const QString& id) const
    {
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).toObject().value(key).toString() == id) return i;
        return -1;
    }
    QJsonObject summary() const
    {
        int open = 0;
        for (const auto& a : alerts)
            open += a.toObject().value("status").toString() != "HANDLED" ? 1 : 0;
        int unreadThreads = 0;
        for (const auto& n : adminNotices)
            unreadThreads += n.toObject().value("unreadReplyCount").toInt();
        int unreadDirect = 0;
        for (const auto& d : direct)
            unreadDirect += d.toObject().value("unread").toBool() ? 1 : 0;
        return QJsonObject{{"noticesOn", true},  {"alertsOn", true},
                           {"openAlerts", open}, {"unreadNoticeThreads", unreadThreads},
                           {"messagesOn", true}, {"unreadDirectThreads", unreadDirect}};
    }
};

// The classes and courses notices go to, with their sizes and schools: Kings College Lagos's
// Physics SS2 and its two courses (every student takes both), Chemistry SS2, a class the platform
// runs (no school), and its course, the school's Biology SS2 and a class of another school.
struct NoticeTarget
{
    const char* spaceId;
    const char* kind;
    QString name;
    QString code;
    QString className;
    int students;
    int tutors;
    QString institution = kPhysicsSchool;
};

std::vector<NoticeTarget> noticeTargets()
{
    const QString physics = QString::fromUtf8(demo::physicsClass.title);
    const QString chemistry = QString::fromUtf8(demo::chemistryClassSs2.title);
    return {
        {demo::physicsClass.id, "CLASS", physics, {}, {}, demo::physicsClassStudentCount,
         int(demo::physicsClassTutors().size())},
        {"space-phy-101", "COURSE", QString::fromUtf8(demo::mechanics.title),
         QString::fromUtf8(demo::mechanics.code), physics, demo::physicsClassStudentCount,
         demo::libraryMechanics.tutorCount},
        {"space-phy-204", "COURSE", QString::fromUtf8(demo::wavesAndOptics.title),
         QString::fromUtf8(demo::wavesAndOptics.code), physics, demo::physicsClassStudentCount,
         demo::libraryWaves.tutorCount},
        {demo::chemistryClassSs2.id, "CLASS", chemistry, {}, {}, demo::chemistrySs2StudentCount, 2, {}},
        {"space-chm-110",
         "COURSE",
         QString::fromUtf8(demo::organicChemistry.title),
                        QString::fromUtf8(demo::organicChemistry.code), chemistry,
                        demo::chemistrySs2StudentCount, 1, {}},
         {"space-bio-ss2",
          "CLASS",
          QStringLiteral("Biology SS2"), {}, {}, 1, 1, QString::fromUtf8(demo::kingsCollege.name)},
          {"space-mth-ss2",
           "CLASS",
           QStringLiteral("Mathematics SS2"), {}, {}, 64, 3, QStringLiteral("Riverside Academy")},
          };
}

const NoticeTarget* noticeTarget(const QString& spaceId)
{
    static const std::vector<NoticeTarget> all = noticeTargets();
    for (const NoticeTarget& t : all)
        if (spaceId == QLatin1String(t.spaceId)) return &t;
    return nullptr;
}

// Where a notice or an alert is, as the answers carry it.
QJsonObject placeOf(const char* spaceId)
{
    const NoticeTarget* t = noticeTarget(QString::fromLatin1(spaceId));
    return place(QString::fromLatin1(spaceId), QString::fromLatin1(t->kind), t->name, t->code, t->className,
                 t->institution);
}

// The people a notice to these places reaches: their students and tutors, a course's only once
// when its class is among them.
int recipientsOf(const QJsonArray& places)
{
    QSet<QString> classes;
    for (const auto& p : places)
        if (p.toObject().value("kind").toString() == QLatin1String("CLASS"))
            classes.insert(p.toObject().value("name").toString());
    int people = 0;
    for (const auto& p : places) {
        const QJsonObject o = p.toObject();
        if (o.value("kind").toString() == QLatin1String("COURSE") &&
            classes.contains(o.value("className").toString()))
            continue;
        if (const NoticeTarget* t = noticeTarget(o.value("spaceId").toString()))
            people += t->students + t->tutors;
    }
    return people;
}

void seedMember(DemoNoticesState& s)
{
    const QJsonArray physics{place("space-phy-ss2", "CLASS", "Physics SS2")};
    auto notice = [&](const QString& id, const QString& title, const QString& body, qint64 minutesAgo) {
        return QJsonObject{{"id", id},
                           {"title", title},
                           {"body", body},
                           {"from", "Quillmere"},
                           {"sentAt", agoIso(minutesAgo)},
                           {"withdrawn", false},
                           {"places", physics},
                           {"canReply", true},
                           {"myMessageCount", 0},
                           {"hasUnreadAnswer", false}};
    };
    QJsonObject lab =
        notice("notice-lab", "Lab coats on Friday",
               "Bring your lab coat for the optics practical on Friday. The lab opens at 1 pm and "
               "we start on time.",
               26 * 60);
    lab["hasUnreadAnswer"] = true;
    lab["myMessageCount"] = 1;
    s.spaceNotices.append(lab);
    QJsonObject outline =
        notice("notice-outline", "Diffraction questions on the way",
               "Diffraction, in Waves and optics, has no practice questions yet. We are writing them and will "
               "post here when they are ready. Reply to this notice if you have a question.",
               3 * 24 * 60);
    outline["editedAt"] = agoIso(2 * 24 * 60);
    outline["myMessageCount"] = 2;
    s.spaceNotices.append(outline);
    QJsonObject gone = notice("notice-withdrawn", "Mock exam moved", "", 4 * 24 * 60);
    gone["withdrawn"] = true;
    gone["withdrawnAt"] = agoIso(4 * 24 * 60 - 90);
    gone["canReply"] = false;
    s.spaceNotices.append(gone);
    // The weekly updates send the class to Flash for the week's practice: Physics SS2's list of
    // tests holds its class tests alone.
    for (int i = 4; i <= 26; ++i)
        s.spaceNotices.append(notice(QStringLiteral("notice-phy-%1").arg(i),
            QStringLiteral("Weekly update %1").arg(27 - i),
                           QStringLiteral("What we covered this week and what to read before the next "
                                          "lesson. Practise the week's topics in Flash."),
                                          qint64(i) * 7 * 24 * 60));
    auto& replies = s.noticeReplies[DemoAccount::student];
    replies["notice-lab"] =
        QJsonArray{message("r-lab-1", true, kStudentName,
                           "Can I borrow a lab coat from the school? Mine is too small now.", 25 * 60, false),
                   message("r-lab-2", false, "Quillmere",
                           "Yes: ask at the lab office before 1 pm, they keep a few spares.", 20 * 60, true)};
    replies["notice-outline"] = QJsonArray{
        message("r-out-1", true, kStudentName, "Which textbook should we use until the questions are ready?",
                3 * 24 * 60 - 30, false),
        message("r-out-2", true, kStudentName, "Also: will the first test cover Diffraction?",
                3 * 24 * 60 - 20, false)};
    replies["notice-withdrawn"] = QJsonArray{message(
        "r-gone-1", true, kStudentName, "Is the mock exam still on Monday?", 4 * 24 * 60 - 60, false)};

    // The student's alerts, raised in Physics SS2's chat, which she coordinates: her side of the
    // staff's alert-1 and alert-2 (seedStaff), read live.
    s.myAlerts =
        QJsonArray{QJsonObject{{"id", "my-alert-1"}, {"alertId", "alert-1"}, {"hasUnreadAnswer", true}},
                   QJsonObject{{"id", "my-alert-2"}, {"alertId", "alert-2"}, {"hasUnreadAnswer", false}}};

    s.quillmereMessages = QJsonArray{
        message("msg-welcome", false, "Quillmere", "Welcome to Quillmere! Write to us here any time.",
                7 * 24 * 60, true),
        message("msg-verify", false, "Quillmere",
                QStringLiteral("We verified %1, which you added. It is now listed in the directory.") .arg(
                                   QString::fromUtf8(demo::kingsCollege.name)),
                               3 * 24 * 60, true),
                message("msg-thanks", true, kStudentName, "Thank you! My classmates can find it now.",
                        3 * 24 * 60 - 45, false),
                // The team has the last word, so the notification centre's card quotes the team.
                message("msg-glad", false, "Quillmere", "Glad it helps. Write to us here any time.",
                        3 * 24 * 60 - 60, true)};
    QJsonObject about{{"type", "INSTITUTION"},
                      {"ref", demo::kingsCollege.id},
                      {"label", QString::fromUtf8(demo::kingsCollege.name)},
                      {"relation", "ADDED_IT"},
                      {"state", "LISTED"}};
    QJsonObject verify = s.quillmereMessages.at(1).toObject();
    verify["about"] = about;
    s.quillmereMessages[1] = verify;

    // The tutor asked for the programme of its classes to be listed; the team wrote when it was.
    QJsonObject asked = message("msg-t-programme", false, "Quillmere",
                                "Hello! A quick word about Senior Secondary Sciences, which you asked for.",
                                26 * 60 + 60, true);
    asked["about"] = QJsonObject{{"type", "PROGRAMME"},
                                 {"ref", "prog-waec-sci"},
                                 {"label", "Senior Secondary Sciences"},
                                 {"relation", "ASKED_FOR_IT"},
                                 {"state", "LISTED"}};
    s.tutorQuillmereMessages =
        QJsonArray{asked, message("msg-t-listed", false, "Quillmere",
                                  "We added the programme; it shows in the directory now.", 26 * 60, true)};
}

void seedStaff(DemoNoticesState& s)
{
    const QJsonObject phy = placeOf(demo::physicsClass.id);
    const QJsonObject chm = placeOf(demo::chemistryClassSs2.id);
    const QJsonObject optics = placeOf("space-phy-204");
    // Alerts, each raised by a class's coordinator in its chat, with its thread: the raiser's
    // words first, then the answers, the student's two being the ones her own alert pages show.
    // Newest first.
    struct Reply
    {
        bool fromTeam;
        const char* body;
        qint64 ago;
    };
    struct A
    {
        const char* id;
        const char* status;
        QJsonObject where;
        const char* by;
        const char* body;
        qint64 ago;
        bool unread;
        std::vector<Reply> replies;
    };
    const std::vector<A> alerts{
        {"alert-1",
         "OPEN",
         phy,
         demo::studentAccount.name,
         "A student keeps posting answers to Kinematics check in the class chat.",
         5 * 60,
         true,
         {{true, "Thanks for flagging this. We have hidden the messages and are talking to the student.",
           4 * 60},
          {true,
           "We are replacing Kinematics check's questions for this class and will close this once it "
           "is done.",
           60}}},
        {"alert-3",
         "HANDLED",
         chm,
         demo::chemistrySs2Coordinator.name,
         "Two students were added to the wrong class.",
         3 * 24 * 60,
         false,
         {{true, "Thanks, we are looking into it now.", 3 * 24 * 60 - 30}}},
        {"alert-4",
         "OPEN",
         chm,
         demo::chemistrySs2Coordinator.name,
         "Please check the titration practical marks, several look wrong.",
         4 * 24 * 60,
         true,
         {{true, "Thanks, we are looking into it now.", 4 * 24 * 60 - 30}}},
        {"alert-2",
         "HANDLED",
         optics,
         demo::studentAccount.name,
         "The optics videos do not play for half of the class.",
         6 * 24 * 60,
         false,
         {{true, "The videos are fixed now. Please tell us if any still fail.", 5 * 24 * 60},
          {false, "All of them play now, thank you.", 5 * 24 * 60 - 30}}},
    };
    for (const A& a : alerts) {
        const QString threadId = QStringLiteral("thread-") + a.id;
        DemoThread t;
        t.withName = *a.by ? a.by : "";
        t.about = QString(a.body).left(40);
        const QString raiser = *a.by ? QString::fromUtf8(a.by) : QStringLiteral("Coordinator");
        t.messages.append(message(threadId + "-1", false, raiser, a.body, a.ago, false));
        int n = 1;
        for (const Reply& reply : a.replies)
            t.messages.append(message(threadId + QStringLiteral("-%1").arg(++n), reply.fromTeam,
                                                                reply.fromTeam ? kStaffName : raiser,
                                                                reply.body, reply.ago, reply.fromTeam));
        QJsonObject alert{{"id", a.id},
                          {"status", a.status},
                          {"place", a.where},
                          {"body", a.body},
                          {"raisedAt", agoIso(a.ago)},
                          {"threadId", threadId},
                          {"messageCount", int(t.messages.size())},
                          {"unread", a.unread}};
        if (*a.by) {
            QString raiserId = QStringLiteral("u-") + a.id;
            for (const demo::DemoPerson& coordinator : {demo::studentAccount, demo::chemistrySs2Coordinator})
                if (raiser == QString::fromUtf8(coordinator.name))
                    raiserId = QString::fromUtf8(coordinator.id);
            alert["raisedBy"] = noticePerson(raiserId, a.by);
        }
        if (QString(a.status) == "HANDLED") {
            alert["handledAt"] = agoIso(a.replies.front().ago);
            alert["handledBy"] = noticePerson(QString::fromUtf8(demo::staffAccount.id), kStaffName);
        }
        s.alerts.append(alert);
        s.threads[threadId] = t;
    }
    // Sent notices.
    auto adminNotice = [&](const QString& id, const QString& title, const QString& body, qint64 ago,
                           QJsonArray places, int replies, int unread) {
        const int recipients = recipientsOf(places);
        return QJsonObject{{"id", id},
                           {"title", title},
                           {"body", body},
                           {"sender", noticePerson(QString::fromUtf8(demo::staffAccount.id), kStaffName)},
                           {"sentAt", agoIso(ago)},
                           {"recipientCount", recipients},
                           {"places", places},
                           {"replyCount", replies},
                           {"unreadReplyCount", unread},
                           {"canEdit", true}};
    };
    s.adminNotices.append(
        adminNotice("anotice-revision", "Revision week timetable",
                    "Revision week starts on Monday. Each class has two sessions a day; the timetable "
                    "is on the class page. Reply to this notice if a session clashes with an exam.",
                    10 * 60, QJsonArray{phy, chm, optics}, 25, 3));
    QJsonObject edited =
        adminNotice("anotice-outline", "Diffraction questions on the way",
                    "Diffraction, in Waves and optics, has no practice questions yet. We are writing them "
                    "and will post here when they are ready. Reply to this notice if you have a question.",
                    3 * 24 * 60, QJsonArray{optics}, 1, 0);
    edited["editedAt"] = agoIso(2 * 24 * 60);
    s.adminNotices.append(edited);
    QJsonObject withdrawn =
        adminNotice("anotice-mock", "Mock exam moved", "The mock exam moves to Wednesday.", 4 * 24 * 60,
                    QJsonArray{phy}, 4, 0);
    withdrawn["withdrawnAt"] = agoIso(4 * 24 * 60 - 90);
    withdrawn["editedAt"] = agoIso(4 * 24 * 60 - 100);
    s.adminNotices.append(withdrawn);
    s.adminNotices.append(
        adminNotice("anotice-tutor", "Your tutor has been appointed",
                    "A tutor has been appointed for this course. You’ll see them on the course page. "
                    "Reply to this notice if you have a question.",
                    9 * 24 * 60, QJsonArray{chm}, 0, 0));
    // The revision notice's 25 reply threads, newest first (the newest an hour ago, the oldest
    // after the notice went out); the first three unread.
    const QStringList names{kStudentName, "Kelechi Obi", "Chiamaka Eze", "Ifeoma Nwosu", "Bayo Ogun"};
    QJsonArray revisionThreads;
    for (int i = 1; i <= 25; ++i) {
        const QString threadId = QStringLiteral("thread-rev-%1").arg(i);
        const QString who = revisionMemberName(i, names);
        const bool unread = i <= 3;
        const bool team = i % 4 == 0;
        const qint64 asked = qint64(i) * 20 + 40;
        const qint64 answered = asked - 15;
        const QString last = team ? QStringLiteral("We moved your second session to the afternoon.")
                                  : QStringLiteral("My Tuesday session clashes with the chemistry exam.");
        revisionThreads.append(
            QJsonObject{{"id", threadId},
                        {"member", noticePerson(QStringLiteral("u-rev-%1").arg(i), who)},
                         {"place", i % 3 == 0 ? optics : (i % 2 ? phy : chm)}, {"lastMessage", last},
                         {"lastMessageAt", agoIso(team ? answered : asked)}, {"lastFromTeam", team},
                         {"messageCount", team ? 2 : 1}, {"unread", unread}});
        DemoThread t;
        t.withName = who;
        t.about = "Revision week timetable";
        t.noticeId = "anotice-revision";
        t.unread = unread;
        t.messages.append(message(threadId + "-1", false, who,
                                  "My Tuesday session clashes with the chemistry exam.", asked, false));
        if (team)
            t.messages.append(message(threadId + "-2", true, kStaffName,
                                      "We moved your second session to the afternoon.", answered, true));
        s.threads[threadId] = t;
    }
    s.noticeThreads["anotice-revision"] = revisionThreads;
    s.noticeThreads["anotice-outline"] =
        QJsonArray{QJsonObject{{"id", "thread-outline-1"},
                               {"member", noticePerson(studentId(), kStudentName)},
                               {"place", optics},
                               {"lastMessage", "Which textbook should we use until then?"},
                               {"lastMessageAt", agoIso(3 * 24 * 60 - 30)},
                               {"lastFromTeam", false},
                               {"unread", false}}};
    {
        DemoThread t;
        t.withName = kStudentName;
        t.about = "Diffraction questions on the way";
        t.noticeId = "anotice-outline";
        t.messages.append(message("thread-outline-1-1", false, kStudentName,
                                  "Which textbook should we use until then?", 3 * 24 * 60 - 30, false));
        s.threads["thread-outline-1"] = t;
    }
    s.noticeThreads["anotice-mock"] = QJsonArray{};
    // Direct conversations.
    struct D
    {
        const char* thread;
        const char* user;
        const char* name;
        const char* email;
        const char* about;
        const char* reason;
        bool unread;
        bool lastFromTeam;
        const char* last;
        qint64 ago;
    };
    const std::vector<D> direct{
        // The student's conversation with the team, as her own page tells it (rewritten below).
        {"thread-dm-1", demo::studentAccount.id, demo::studentAccount.name, demo::studentAccount.email,
         demo::kingsCollege.name, "", false, true, "Glad it helps. Write to us here any time.",
         3 * 24 * 60 - 60},
        {"thread-dm-2", demo::tutorAccount.id, demo::tutorAccount.name, demo::tutorAccount.email,
         "Senior Secondary Sciences", "", false, true,
         "We added the programme; it shows in the directory now.", 26 * 60},
        {"thread-dm-3", "u-gone", "", "", "", "ERASED", false, true, "Your request was turned down, sorry.",
         5 * 24 * 60},
        {"thread-dm-4", "u-susp", "Musa Lawal", "musa.lawal@quillmere.test", "", "SUSPENDED", true, false,
         "Why can’t I sign in any more?", 2 * 24 * 60},
    };
    for (const D& d : direct) {
        QJsonObject row{{"threadId", d.thread},
                        {"userId", d.user},
                        {"lastMessage", d.last},
                        {"lastMessageAt", agoIso(d.ago)},
                        {"lastFromTeam", d.lastFromTeam},
                        {"messageCount", 2},
                        {"unread", d.unread}};
        if (*d.name) row["name"] = d.name;
        if (*d.email) row["email"] = d.email;
        if (*d.about) row["aboutLabel"] = d.about;
        if (d.lastFromTeam) row["lastAuthorName"] = kStaffName;
        s.direct.append(row);
        DemoThread t;
        t.withName = d.name;
        t.withEmail = d.email;
        t.direct = true;
        t.cannotWriteReason = d.reason;
        t.unread = d.unread;
        QJsonObject first = message(QString(d.thread) + "-1", true, kStaffName,
                                    *d.about ? QStringLiteral("Hello! A quick word about %1.").arg(d.about)
                                             : QStringLiteral("Hello! A quick word from the Quillmere team."),
                                                              d.ago + 60, true);
        if (*d.about)
            first["about"] = QJsonObject{{"type", "INSTITUTION"},
                                         {"ref", "inst-kings"},
                                         {"label", d.about},
                                         {"relation", "ADDED_IT"},
                                         {"state", "WAITING"}};
        t.messages.append(first);
        t.messages.append(message(QString(d.thread) + "-2", d.lastFromTeam,
                                  d.lastFromTeam ? kStaffName : d.name, d.last, d.ago, d.lastFromTeam));
        s.threads[d.thread] = t;
    }
    // The team's side of the student's conversation: the team's messages are the staff account's.
    QJsonArray withStudent;
    for (const QJsonValue& v : s.quillmereMessages) {
        QJsonObject m = v.toObject();
        const bool team = m.value("fromTeam").toBool();
        m["mine"] = team;
        m["authorName"] = team ? kStaffName : kStudentName;
        withStudent.append(m);
    }
    s.threads["thread-dm-1"].messages = withStudent;
    // And of the tutor's.
    QJsonArray withTutor;
    for (const QJsonValue& v : s.tutorQuillmereMessages) {
        QJsonObject m = v.toObject();
        const bool team = m.value("fromTeam").toBool();
        m["mine"] = team;
        m["authorName"] = team ? kStaffName : kTutorName;
        withTutor.append(m);
    }
    s.threads["thread-dm-2"].messages = withTutor;
    for (int i = 0; i < s.direct.size(); ++i) {
        QJsonObject row = s.direct.at(i).toObject();
        row["messageCount"] = int(s.threads[row.value("threadId").toString()].messages.size());
        s.direct[i] = row;
    }
    // Newest first.
    QList<QJsonValue> rows(s.direct.begin(), s.direct.end());
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonValue& a, const QJsonValue& b) {
        return a.toObject().value("lastMessageAt").toString() >
               b.toObject().value("lastMessageAt").toString();
    });
    s.direct = QJsonArray();
    for (const QJsonValue& row : rows)
        s.direct.append(row);
    // People to message.
    auto personRow = [](const QString& id, const QString& name, const QString& email, QJsonArray roles,
                        qint64 joinedAgo) {
        return QJsonObject{{"userId", id},
                           {"name", name},
                           {"email", email},
                           {"roles", roles},
                           {"joinedAt", agoIso(joinedAgo)},
                           {"canMessage", true}};
    };
    QJsonObject ada = personRow(studentId(), kStudentName, QString::fromUtf8(demo::studentAccount.email),
                                QJsonArray{"STUDENT"}, 300 * 24 * 60);
    ada["threadId"] = "thread-dm-1";
    ada["lastMessageAt"] = agoIso(3 * 24 * 60 - 60);
    s.people.append(ada);
    s.people.append(personRow("u-adaeze", "Adaeze Okafor", "adaeze.okafor@quillmere.test",
                              QJsonArray{"STUDENT", "COORDINATOR"}, 40 * 24 * 60));
    QJsonObject team =
        personRow("staff-2", "Adamu Sule", "adamu@quillmere.test", QJsonArray{"ADMIN"}, 700 * 24 * 60);
    team["canMessage"] = false;
    team["cannotMessageReason"] = "ON_THE_TEAM";
    s.people.append(team);
    QJsonObject suspended =
        personRow("u-susp", "Musa Lawal", "musa.lawal@quillmere.test", QJsonArray{"STUDENT"}, 200 * 24 * 60);
    suspended["canMessage"] = false;
    suspended["cannotMessageReason"] = "SUSPENDED";
    s.people.append(suspended);
    for (int i = 1; i <= 24; ++i)
        s.people.append(personRow(QStringLiteral("u-stu-%1").arg(i), memberName(i),
            memberName(i).toLower().replace(QLatin1Char(' '), QLatin1Char('.')) +
                QStringLiteral("@quillmere.test"), QJsonArray{"STUDENT"}, qint64(i) * 9 * 24 * 60));
    // Notice targets.
    for (const NoticeTarget& t : noticeTargets()) {
        QJsonObject o{{"spaceId", t.spaceId},
                      {"kind", t.kind},
                      {"name", t.name},
                      {"studentCount", t.students},
                      {"tutorCount", t.tutors}};
        if (!t.institution.isEmpty()) o["institutionName"] = t.institution;
        if (!t.code.isEmpty()) o["courseCode"] = t.code;
        if (!t.className.isEmpty()) o["className"] = t.className;
        s.targets.append(o);
    }
}

QString lowerOf(const QJsonObject& o, const char* key) { return o.value(key).toString().toLower(); }

FakeResponse threadPage(DemoThread& t, int page)
{
    QJsonObject p = noticePageOf(t.messages, page, kMessagePage);
    p["canWrite"] = t.cannotWriteReason.isEmpty();
    if (!t.withName.isEmpty()) p["withName"] = t.withName;
    if (!t.about.isEmpty() && !t.direct) p["about"] = t.about;
    if (!t.noticeId.isEmpty()) p["noticeId"] = t.noticeId;
    p["direct"] = t.direct;
    if (!t.withEmail.isEmpty()) p["withEmail"] = t.withEmail;
    if (!t.cannotWriteReason.isEmpty()) p["cannotWriteReason"] = t.cannotWriteReason;
    return FakeResponse::json(200, p);
}

} // namespace

void installNoticesInboxDemo(FakeService& service)
{
    auto s = std::make_shared<DemoNoticesState>();
    seedMember(*s);
    seedStaff(*s);

    // --- member side
    FakeService* where = &service;
    // Whose notices: a caller of no demo account reads as the student.
    const auto memberOf = [where](const FakeRequest& r) {
        const DemoAccount who = demoAccountKindOf(*where, r);
        return who == DemoAccount::nobody ? DemoAccount::student : who;
    };
    // A notice as this account sees it: its own replies counted, the team's answer unread only
    // where the seeded conversation has one.
    const auto noticeFor = [s](const QJsonObject& seeded, DemoAccount who) {
        if (who == DemoAccount::student) return seeded;
        QJsonObject notice = seeded;
        const QJsonArray& mine = s->noticeReplies[who][notice.value("id").toString()];
        notice["myMessageCount"] = int(mine.size());
        notice["hasUnreadAnswer"] = false;
        return notice;
    };
    service.route("GET", "/api/v1/notices", [s, memberOf, noticeFor](const FakeRequest& r) {
        const DemoAccount who = memberOf(r);
        std::lock_guard lock(s->mutex);
        const QString space = QString::fromStdString(r.queryValue("spaceId"));
        QJsonArray list;
        if (space == "space-phy-ss2")
            for (const auto& n : s->spaceNotices)
                if (!n.toObject().value("withdrawn").toBool())
                    list.append(noticeFor(n.toObject(), who)); // withdrawn: gone from the page
        const int size = std::max(1, std::atoi(r.queryValue("size").c_str()));
        return FakeResponse::json(200, noticePageOf(list, pageParam(r), size));
    });
    service.route("GET", "/api/v1/notices/:noticeId", [s, memberOf, noticeFor](const FakeRequest& r) {
        const DemoAccount who = memberOf(r);
        std::lock_guard lock(s->mutex);
        const int i = s->indexOf(s->spaceNotices, "id", QString::fromStdString(r.pathParam("noticeId")));
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This notice is not there any more.");
        return FakeResponse::json(200, noticeFor(s->spaceNotices.at(i).toObject(), who));
    });
    service.route("GET", "/api/v1/notices/:noticeId/replies", [s, memberOf](const FakeRequest& r) {
        const DemoAccount who = memberOf(r);
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("noticeId"));
        const int i = s->indexOf(s->spaceNotices, "id", id);
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This notice is not there any more.");
        QJsonObject p = noticePageOf(s->noticeReplies[who][id], pageParam(r), kMessagePage);
        const bool withdrawn = s->spaceNotices.at(i).toObject().value("withdrawn").toBool();
        p["canWrite"] = !withdrawn;
        if (withdrawn) p["cannotWriteReason"] = "WITHDRAWN";
        return FakeResponse::json(200, p);
    });
    service.route("POST", "/api/v1/notices/:noticeId/replies", [s, memberOf](const FakeRequest& r) {
        const DemoAccount who = memberOf(r);
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("noticeId"));
        const int i = s->indexOf(s->spaceNotices, "id", id);
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This notice is not there any more.");
        QJsonObject notice = s->spaceNotices.at(i).toObject();
        if (notice.value("withdrawn").toBool())
            return FakeResponse::error(409, "NOTICE_WITHDRAWN",
                                       "This notice was withdrawn, so replies are closed.");
        const QJsonObject m = message(s->fresh("r-"), true, writerName(who),
                                      r.json.object().value("body").toString(), 0, false);
        s->noticeReplies[who][id].append(m);
        if (who == DemoAccount::student) {
            notice["myMessageCount"] = notice.value("myMessageCount").toInt() + 1;
            s->spaceNotices[i] = notice;
        }
        return FakeResponse::json(201, m);
    });
    // The @admin alerts are the student's, Physics SS2's coordinator; the tutor and the staff
    // account have raised none.
    const auto alertsOf = [where](const FakeRequest& r) {
        const DemoAccount who = demoAccountKindOf(*where, r);
        return who == DemoAccount::student || who == DemoAccount::nobody;
    };
    service.route("GET", "/api/v1/me/admin-alerts", [s, alertsOf](const FakeRequest& r) {
        const bool own = alertsOf(r);
        std::lock_guard lock(s->mutex);
        const QString space = QString::fromStdString(r.queryValue("spaceId"));
        QJsonArray list;
        if (own)
            for (const auto& a : s->myAlerts) {
                const QJsonObject alert = s->myAlert(a.toObject().value("id").toString());
                if (alert.value("place").toObject().value("spaceId").toString() == space ||
                    space == "space-phy-ss2")
                    list.append(alert);
            }
        return FakeResponse::json(200, noticePageOf(list, 0, 3));
    });
    service.route("GET", "/api/v1/me/admin-alerts/:alertId", [s, alertsOf](const FakeRequest& r) {
        const bool own = alertsOf(r);
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("alertId"));
        const int i = own ? s->indexOf(s->myAlerts, "id", id) : -1;
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This message is not there any more.");
        const QJsonObject alert = s->myAlert(id);
        QJsonObject mine = s->myAlerts.at(i).toObject();
        mine["hasUnreadAnswer"] = false;
        s->myAlerts[i] = mine;
        return FakeResponse::json(200, alert);
    });
    service.route("GET", "/api/v1/me/admin-alerts/:alertId/messages", [s, alertsOf](const FakeRequest& r) {
        const bool own = alertsOf(r);
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("alertId"));
        if (!own || s->indexOf(s->myAlerts, "id", id) < 0)
            return FakeResponse::error(404, "NOT_FOUND", "This message is not there any more.");
        // The alert's thread as its raiser reads it: the answers after its own first words.
        QJsonArray answers;
        const QJsonArray& thread = s->threads[s->staffAlertOf(id).value("threadId").toString()].messages;
        for (int m = 1; m < thread.size(); ++m) {
            QJsonObject message = thread.at(m).toObject();
            const bool team = message.value("fromTeam").toBool();
            message["mine"] = !team;
            message["authorName"] = team ? QStringLiteral("Quillmere") : kStudentName;
            answers.append(message);
        }
        QJsonObject p = noticePageOf(answers, pageParam(r), kMessagePage);
        p["canWrite"] = true;
        return FakeResponse::json(200, p);
    });
    service.route("POST", "/api/v1/me/admin-alerts/:alertId/messages", [s, alertsOf](const FakeRequest& r) {
        const bool own = alertsOf(r);
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("alertId"));
        if (!own || s->indexOf(s->myAlerts, "id", id) < 0)
            return FakeResponse::error(404, "NOT_FOUND", "This message is not there any more.");
        // Writing again opens the alert for the team.
        const int a = s->indexOf(s->alerts, "id", s->staffAlertOf(id).value("id").toString());
        QJsonObject alert = s->alerts.at(a).toObject();
        const QJsonObject m =
            message(s->fresh("ma-"), false, kStudentName, r.json.object().value("body").toString(), 0, false);
        s->threads[alert.value("threadId").toString()].messages.append(m);
        alert["status"] = "OPEN";
        alert["unread"] = true;
        alert["messageCount"] = alert.value("messageCount").toInt() + 1;
        alert.remove("handledAt");
        alert.remove("handledBy");
        s->alerts[a] = alert;
        QJsonObject mine = m;
        mine["mine"] = true;
        return FakeResponse::json(201, mine);
    });
    // The conversations with the service team: the student's and the tutor's; the staff account
    // is on the team and has none.
    const auto conversationOf = [memberOf](DemoNoticesState& state, const FakeRequest& r) -> QJsonArray* {
        switch (memberOf(r)) {
        case DemoAccount::student:
            return &state.quillmereMessages;
        case DemoAccount::tutor:
            return &state.tutorQuillmereMessages;
        default:
            return nullptr;
        }
    };
    service.route("GET", "/api/v1/me/quillmere-messages", [s, conversationOf](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QJsonArray* own = conversationOf(*s, r);
        if (!own) {
            QJsonObject p = noticePageOf(QJsonArray{}, 0, kMessagePage);
            p["canWrite"] = false;
            p["cannotWriteReason"] = "NOT_YET";
            return FakeResponse::json(200, p);
        }
        QJsonObject p = noticePageOf(*own, pageParam(r), kMessagePage);
        p["canWrite"] = true;
        return FakeResponse::json(200, p);
    });
    service.route("POST", "/api/v1/me/quillmere-messages",
                  [s, conversationOf, memberOf](const FakeRequest& r) {
                      std::lock_guard lock(s->mutex);
                      QJsonArray* own = conversationOf(*s, r);
                      if (!own)
                          return FakeResponse::error(409, "NOT_YET",
                                                     "You can write here once the team has written to you.");
                      const QJsonObject m = message(s->fresh("qm-"), true, writerName(memberOf(r)),
                                                    r.json.object().value("body").toString(), 0, false);
                      own->append(m);
                      return FakeResponse::json(201, m);
                  });
    service.route("GET", "/api/v1/me/quillmere-messages/summary", [s, conversationOf](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QJsonArray* own = conversationOf(*s, r);
        if (!own || own->isEmpty()) return FakeResponse::json(200, QJsonObject{{"exists", false}});
        const QJsonObject last = own->last().toObject();
        return FakeResponse::json(200, QJsonObject{{"exists", true},
                                                   {"unread", !last.value("mine").toBool()},
                                                   {"lastMessage", last.value("body")},
                                                   {"lastMessageAt", last.value("sentAt")},
                                                   {"lastFromTeam", last.value("fromTeam")}});
    });

    // --- staff side
    service.route("GET", "/api/v1/admin/inbox", [s](const FakeRequest&) {
        std::lock_guard lock(s->mutex);
        return FakeResponse::json(200, s->summary());
    });
    service.route("GET", "/api/v1/admin/alerts", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        return FakeResponse::json(200, noticePageOf(s->alerts, pageParam(r), kStaffPage));
    });
    service.route("GET", "/api/v1/admin/alerts/:alertId", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const int i = s->indexOf(s->alerts, "id", QString::fromStdString(r.pathParam("alertId")));
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This alert is not there any more.");
        QJsonObject alert = s->alerts.at(i).toObject();
        alert["unread"] = false;
        s->alerts[i] = alert;
        return FakeResponse::json(200, alert);
    });
    service.route("POST", "/api/v1/admin/alerts/:alertId/status", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const int i = s->indexOf(s->alerts, "id", QString::fromStdString(r.pathParam("alertId")));
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This alert is not there any more.");
        QJsonObject alert = s->alerts.at(i).toObject();
        const QString status = r.json.object().value("status").toString();
        if (status != "OPEN" && status != "HANDLED")
            return FakeResponse::error(400, "BAD_STATUS", "Unknown status.");
        alert["status"] = status;
        if (status == "HANDLED") {
            alert["handledAt"] = agoIso(0);
            alert["handledBy"] = noticePerson(QString::fromUtf8(demo::staffAccount.id), kStaffName);
        } else {
            alert.remove("handledAt");
            alert.remove("handledBy");
        }
        s->alerts[i] = alert;
        return FakeResponse::json(200, alert);
    });
    service.route("GET", "/api/v1/admin/notices", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const bool fresh = r.queryValue("filter") == "NEW_REPLIES";
        QJsonArray list;
        for (const auto& n : s->adminNotices)
            if (!fresh || n.toObject().value("unreadReplyCount").toInt() > 0) list.append(n);
        return FakeResponse::json(200, noticePageOf(list, pageParam(r), kStaffPage));
    });
    service.route("GET", "/api/v1/admin/notices/:noticeId", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const int i = s->indexOf(s->adminNotices, "id", QString::fromStdString(r.pathParam("noticeId")));
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This notice is not there any more.");
        return FakeResponse::json(200, s->adminNotices.at(i).toObject());
    });
    // After the notice route: the last added route wins, and "targets" is no notice id.
    service.route("GET", "/api/v1/admin/notices/targets", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QString q = QString::fromStdString(r.queryValue("q")).toLower();
        std::vector<QString> ids;
        for (auto [it, end] = r.query.equal_range("spaceIds"); it != end; ++it)
            ids.push_back(QString::fromStdString(it->second));
        QJsonArray list;
        for (const auto& t : s->targets) {
            const QJsonObject o = t.toObject();
            if (!ids.empty() && std::find(ids.begin(), ids.end(), o.value("spaceId").toString()) == ids.end())
                continue;
            if (!q.isEmpty() && !lowerOf(o, "name").contains(q) && !lowerOf(o, "courseCode").contains(q) &&
                !lowerOf(o, "className").contains(q))
                continue;
            list.append(o);
        }
        const int size = std::max(1, std::atoi(r.queryValue("size").c_str()));
        return FakeResponse::json(200, noticePageOf(list, 0, size));
    });
    service.route("PATCH", "/api/v1/admin/notices/:noticeId", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const int i = s->indexOf(s->adminNotices, "id", QString::fromStdString(r.pathParam("noticeId")));
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This notice is not there any more.");
        QJsonObject n = s->adminNotices.at(i).toObject();
        if (n.contains("withdrawnAt"))
            return FakeResponse::error(409, "NOTICE_WITHDRAWN", "A withdrawn notice can’t be changed.");
        n["title"] = r.json.object().value("title");
        n["body"] = r.json.object().value("body");
        n["editedAt"] = agoIso(0);
        s->adminNotices[i] = n;
        return FakeResponse::json(200, n);
    });
    service.route("POST", "/api/v1/admin/notices/:noticeId/withdraw", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const int i = s->indexOf(s->adminNotices, "id", QString::fromStdString(r.pathParam("noticeId")));
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This notice is not there any more.");
        QJsonObject n = s->adminNotices.at(i).toObject();
        if (!n.contains("withdrawnAt")) n["withdrawnAt"] = agoIso(0);
        s->adminNotices[i] = n;
        for (const auto& t : s->noticeThreads[n.value("id").toString()])
            s->threads[t.toObject().value("id").toString()].cannotWriteReason = "WITHDRAWN";
        return FakeResponse::json(200, n);
    });
    service.route("POST", "/api/v1/admin/notices", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QJsonObject body = r.json.object();
        const QString key = body.value("clientRequestId").toString();
        if (!key.isEmpty() && s->sentByRequest.count(key))
            return FakeResponse::json(201, s->sentByRequest[key]);
        QJsonArray places;
        int people = 0;
        for (const auto& id : body.value("targetSpaceIds").toArray()) {
            const int i = s->indexOf(s->targets, "spaceId", id.toString());
            if (i < 0) continue;
            const QJsonObject t = s->targets.at(i).toObject();
            people += t.value("studentCount").toInt() + t.value("tutorCount").toInt();
            QJsonObject p{
                {"spaceId", t.value("spaceId")}, {"kind", t.value("kind")}, {"name", t.value("name")}};
            if (t.contains("courseCode")) p["courseCode"] = t.value("courseCode");
            if (t.contains("className")) p["className"] = t.value("className");
            places.append(p);
        }
        if (places.isEmpty())
            return FakeResponse::error(400, "NO_TARGETS", "Choose at least one class or course.");
        const QJsonObject n{{"id", s->fresh("anotice-new-")},
                            {"title", body.value("title")},
                            {"body", body.value("body")},
                            {"sender", noticePerson(QString::fromUtf8(demo::staffAccount.id), kStaffName)},
                            {"sentAt", agoIso(0)},
                            {"recipientCount", people},
                            {"places", places},
                            {"replyCount", 0},
                            {"unreadReplyCount", 0},
                            {"canEdit", true}};
        s->adminNotices.prepend(n);
        s->noticeThreads[n.value("id").toString()] = QJsonArray{};
        if (!key.isEmpty()) s->sentByRequest[key] = n;
        return FakeResponse::json(201, n);
    });
    service.route("GET", "/api/v1/admin/notices/:noticeId/threads", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("noticeId"));
        return FakeResponse::json(200, noticePageOf(s->noticeThreads[id], pageParam(r), kStaffPage));
    });
    service.route("GET", "/api/v1/admin/inbox/threads/:threadId/messages", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("threadId"));
        auto found = s->threads.find(id);
        if (found == s->threads.end())
            return FakeResponse::error(404, "NOT_FOUND", "This conversation is not there any more.");
        DemoThread& t = found->second;
        // Reading a thread marks it read in its notice and in the direct list.
        if (t.unread) {
            t.unread = false;
            if (!t.noticeId.isEmpty()) {
                QJsonArray& rows = s->noticeThreads[t.noticeId];
                const int i = s->indexOf(rows, "id", id);
                if (i >= 0) {
                    QJsonObject row = rows.at(i).toObject();
                    row["unread"] = false;
                    rows[i] = row;
                }
                const int n = s->indexOf(s->adminNotices, "id", t.noticeId);
                if (n >= 0) {
                    QJsonObject notice = s->adminNotices.at(n).toObject();
                    notice["unreadReplyCount"] = std::max(0, notice.value("unreadReplyCount").toInt() - 1);
                    s->adminNotices[n] = notice;
                }
            }
            const int d = s->indexOf(s->direct, "threadId", id);
            if (d >= 0) {
                QJsonObject row = s->direct.at(d).toObject();
                row["unread"] = false;
                s->direct[d] = row;
            }
        }
        return threadPage(t, pageParam(r));
    });
    service.route("POST", "/api/v1/admin/inbox/threads/:threadId/messages", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("threadId"));
        auto found = s->threads.find(id);
        if (found == s->threads.end())
            return FakeResponse::error(404, "NOT_FOUND", "This conversation is not there any more.");
        if (!found->second.cannotWriteReason.isEmpty())
            return FakeResponse::error(409, "CANNOT_WRITE", "This conversation can’t be written to.");
        const QJsonObject m =
            message(s->fresh("team-"), true, kStaffName, r.json.object().value("body").toString(), 0, true);
        found->second.messages.append(m);
        const int a = s->indexOf(s->alerts, "threadId", id);
        if (a >= 0) {
            QJsonObject alert = s->alerts.at(a).toObject();
            alert["messageCount"] = int(found->second.messages.size());
            s->alerts[a] = alert;
            // The student sees the answer as new.
            for (int i = 0; i < s->myAlerts.size(); ++i) {
                QJsonObject mine = s->myAlerts.at(i).toObject();
                if (mine.value("alertId") != alert.value("id")) continue;
                mine["hasUnreadAnswer"] = true;
                s->myAlerts[i] = mine;
            }
        }
        return FakeResponse::json(201, m);
    });
    service.route("GET", "/api/v1/admin/inbox/direct", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const bool fresh = r.queryValue("filter") == "NEW_REPLIES";
        QJsonArray list;
        for (const auto& d : s->direct)
            if (!fresh || d.toObject().value("unread").toBool()) list.append(d);
        return FakeResponse::json(200, noticePageOf(list, pageParam(r), kStaffPage));
    });
    service.route("GET", "/api/v1/admin/inbox/people", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QString q = QString::fromStdString(r.queryValue("q")).toLower();
        QJsonArray list;
        for (const auto& p : s->people) {
            const QJsonObject o = p.toObject();
            if (lowerOf(o, "name").contains(q) || lowerOf(o, "email").contains(q)) list.append(o);
        }
        return FakeResponse::json(200, noticePageOf(list, pageParam(r), kStaffPage));
    });
    service.route("GET", "/api/v1/admin/inbox/request-people", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const std::string type = r.queryValue("targetType");
        QJsonArray items;
        auto at = [&](const QString& id) {
            return s->people.at(s->indexOf(s->people, "userId", id)).toObject();
        };
        items.append(QJsonObject{
            {"person", at(studentId())}, {"relation", "ADDED_IT"}, {"relatedAt", agoIso(10 * 24 * 60)}});
        if (r.queryValue("targetId") != "inst-single") {
            items.append(QJsonObject{{"person", at("u-adaeze")},
                                     {"relation", "ASKED_TO_VERIFY"},
                                     {"relatedAt", agoIso(8 * 24 * 60)}});
            items.append(QJsonObject{
                {"person", at("u-susp")}, {"relation", "ASKED_FOR_IT"}, {"relatedAt", agoIso(6 * 24 * 60)}});
        }
        QJsonObject p = noticePageOf(items, 0, 50);
        p["aboutLabel"] = type == "PROGRAMME" ? "Senior Secondary Sciences" : "Kings College Lagos";
        return FakeResponse::json(200, p);
    });
    service.route("POST", "/api/v1/admin/inbox/direct", [s](const FakeRequest& r) {
        std::lock_guard lock(s->mutex);
        const QJsonObject body = r.json.object();
        const QString key = body.value("clientRequestId").toString();
        if (!key.isEmpty() && s->messagedByRequest.count(key))
            return FakeResponse::json(201, QJsonObject{{"threadId", s->messagedByRequest[key]}});
        const QString userId = body.value("userId").toString();
        const int pi = s->indexOf(s->people, "userId", userId);
        if (pi < 0) return FakeResponse::error(404, "NOT_FOUND", "This person is not there any more.");
        QJsonObject who = s->people.at(pi).toObject();
        if (!who.value("canMessage").toBool())
            return FakeResponse::error(409, "CANNOT_MESSAGE", "This person can’t be messaged.");
        QString threadId = who.value("threadId").toString();
        if (threadId.isEmpty()) {
            threadId = s->fresh("thread-dm-new-");
            DemoThread t;
            t.withName = who.value("name").toString();
            t.withEmail = who.value("email").toString();
            t.direct = true;
            s->threads[threadId] = t;
            who["threadId"] = threadId;
            s->people[pi] = who;
            s->direct.prepend(QJsonObject{{"threadId", threadId},
                                          {"userId", userId},
                                          {"name", who.value("name")},
                                          {"email", who.value("email")},
                                          {"messageCount", 0},
                                          {"unread", false}});
        }
        QJsonObject m = message(s->fresh("team-"), true, kStaffName, body.value("body").toString(), 0, true);
        s->threads[threadId].messages.append(m);
        who["lastMessageAt"] = m.value("sentAt");
        s->people[pi] = who;
        const int d = s->indexOf(s->direct, "threadId", threadId);
        if (d >= 0) {
            QJsonObject row = s->direct.at(d).toObject();
            row["lastMessage"] = m.value("body");
            row["lastMessageAt"] = m.value("sentAt");
            row["lastFromTeam"] = true;
            row["lastAuthorName"] = kStaffName;
            row["messageCount"] = row.value("messageCount").toInt() + 1;
            s->direct[d] = row;
        }
        if (!key.isEmpty()) s->messagedByRequest[key] = threadId;
        return FakeResponse::json(201, QJsonObject{{"threadId", threadId}});
    });
}

} // namespace qm::test
