// Demo answers of the notices feature and the admin inbox, kept in one state for the life of the
// fake service: a class (Physics SS2, at Northgate College) with 25 notices, one of them
// withdrawn (replying answers 409), each account's own replies to them (the student's seeded, the
// tutor's and the staff account's its own), the tutor's @admin alerts (the student and the staff
// account have raised none), the student's conversation with the service team (the tutor has
// none yet: NOT_YET; the staff account is on the team), and on the staff side the inbox summary
// with its counts, alerts open and handled with the people who raised them, sent notices
// (withdrawn, edited, one with 25 reply threads and unread replies), direct conversations with
// the demo's student and tutor (about labels, an erased and a suspended member), the people
// search (one with a conversation, one on the team, one suspended), a directory row's people,
// and the notice targets (classes, courses, counts). POST routes change the state: replies,
// answers (written as the staff account), status changes, edits, withdrawals, new notices (once
// per client request id) and direct messages.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

QJsonObject place(const QString& spaceId, const QString& kind, const QString& name, const QString& code = {},
                  const QString& className = {})
{
    QJsonObject p{
        {"spaceId", spaceId}, {"kind", kind}, {"name", name}, {"institutionName", "Northgate College"}};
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
    // The tutor's @admin alerts (the coordinators' and tutors' way to the team).
    QJsonArray myAlerts;
    std::map<QString, QJsonArray> myAlertMessages;
    QJsonArray quillmereMessages;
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
        notice("notice-outline", "No course outline yet",
               "This course does not have an outline yet. We are working on it and will post "
               "here when it is ready. Reply to this notice if you have a question.",
               3 * 24 * 60);
    outline["editedAt"] = agoIso(2 * 24 * 60);
    outline["myMessageCount"] = 2;
    s.spaceNotices.append(outline);
    QJsonObject gone = notice("notice-withdrawn", "Mock exam moved", "", 4 * 24 * 60);
    gone["withdrawn"] = true;
    gone["withdrawnAt"] = agoIso(4 * 24 * 60 - 90);
    gone["canReply"] = false;
    s.spaceNotices.append(gone);
    for (int i = 4; i <= 26; ++i)
        s.spaceNotices.append(notice(QStringLiteral("notice-phy-%1").arg(i),
            QStringLiteral("Weekly update %1").arg(27 - i),
                           QStringLiteral("What we covered this week and what to read before the next "
                                                    "lesson. Practice set %1 is on the tests page.")
                                              .arg(27 - i),
                                          qint64(i) * 7 * 24 * 60));
    auto& replies = s.noticeReplies[DemoAccount::student];
    replies["notice-lab"] =
        QJsonArray{message("r-lab-1", true, kStudentName,
                           "Can I borrow a lab coat from the school? Mine is too small now.", 25 * 60, false),
                   message("r-lab-2", false, "Quillmere",
                           "Yes: ask at the lab office before 1 pm, they keep a few spares.", 20 * 60, true)};
    replies["notice-outline"] = QJsonArray{
        message("r-out-1", true, kStudentName, "Which textbook should we use until the outline is ready?",
                3 * 24 * 60 - 30, false),
        message("r-out-2", true, kStudentName, "Also: will the first test follow the old outline?",
                3 * 24 * 60 - 20, false)};
    replies["notice-withdrawn"] = QJsonArray{message(
        "r-gone-1", true, kStudentName, "Is the mock exam still on Monday?", 4 * 24 * 60 - 60, false)};

    s.myAlerts = QJsonArray{
        QJsonObject{{"id", "my-alert-1"},
                    {"status", "OPEN"},
                    {"place", place("space-phy-ss2", "CLASS", "Physics SS2")},
                    {"body", "A student keeps posting answers to the weekly test in the class chat."},
                    {"raisedAt", agoIso(5 * 60)},
                    {"messageCount", 2},
                    {"hasUnreadAnswer", true}},
        QJsonObject{{"id", "my-alert-2"},
                    {"status", "HANDLED"},
                    {"place", place("space-phy-ss2", "COURSE", "Waves and optics", "PHY 204", "Physics SS2")},
                    {"body", "The optics videos do not play for half of the class."},
                    {"raisedAt", agoIso(6 * 24 * 60)},
                    {"handledAt", agoIso(5 * 24 * 60)},
                    {"messageCount", 2},
                    {"hasUnreadAnswer", false}}};
    s.myAlertMessages["my-alert-1"] = QJsonArray{
        message("ma1-1", false, "Quillmere",
                "Thanks for flagging this. We have hidden the messages and are talking to the student.",
                4 * 60, true),
        message("ma1-2", false, "Quillmere", "The weekly test is being replaced for this class.", 60, true)};
    s.myAlertMessages["my-alert-2"] = QJsonArray{
        message("ma2-1", false, "Quillmere", "The videos are fixed now. Please tell us if any still fail.",
                5 * 24 * 60, true),
        message("ma2-2", true, kTutorName, "All of them play now, thank you.", 5 * 24 * 60 - 30, false)};

    s.quillmereMessages = QJsonArray{
        message("msg-welcome", false, "Quillmere", "Welcome to Quillmere! Write to us here any time.",
                7 * 24 * 60, true),
        message("msg-verify", false, "Quillmere",
                "We verified Kings College Lagos, which you added. It is now listed in the directory.",
                3 * 24 * 60, true),
        message("msg-thanks", true, kStudentName, "Thank you! My classmates can find it now.",
                3 * 24 * 60 - 45, false),
        // The team has the last word, so the notification centre's card quotes the team.
        message("msg-glad", false, "Quillmere", "Glad it helps. Write to us here any time.", 3 * 24 * 60 - 60,
                true)};
    QJsonObject about{{"type", "INSTITUTION"},
                      {"ref", "inst-kings"},
                      {"label", "Kings College Lagos"},
                      {"relation", "ADDED_IT"},
                      {"state", "LISTED"}};
    QJsonObject verify = s.quillmereMessages.at(1).toObject();
    verify["about"] = about;
    s.quillmereMessages[1] = verify;
}

void seedStaff(DemoNoticesState& s)
{
    const QJsonObject phy = place("space-phy-ss2", "CLASS", "Physics SS2");
    const QJsonObject chm = place("space-chm-ss2", "CLASS", "Chemistry SS2");
    const QJsonObject optics = place("space-phy-204", "COURSE", "Waves and optics", "PHY 204", "Physics SS2");
    // Alerts, each with its thread.
    struct A
    {
        const char* id;
        const char* status;
        QJsonObject where;
        const char* by;
        const char* body;
        qint64 ago;
        bool unread;
    };
    const std::vector<A> alerts{
        {"alert-1", "OPEN", phy, demo::tutorAccount.name,
         "A student keeps posting answers to the weekly test in the class chat.", 5 * 60, true},
        {"alert-2", "HANDLED", optics, demo::tutorAccount.name,
         "The optics videos do not play for half of the class.", 6 * 24 * 60, false},
        {"alert-3", "HANDLED", chm, "Chiamaka Eze", "Two students were added to the wrong class.",
         3 * 24 * 60, false},
        {"alert-4", "OPEN", chm, "Kelechi Obi",
         "Please check the titration practical marks, several look wrong.", 4 * 24 * 60, true},
    };
    for (const A& a : alerts) {
        const QString threadId = QStringLiteral("thread-") + a.id;
        QJsonObject alert{{"id", a.id},        {"status", a.status},        {"place", a.where},
                          {"body", a.body},    {"raisedAt", agoIso(a.ago)}, {"threadId", threadId},
                          {"messageCount", 2}, {"unread", a.unread}};
        if (*a.by)
            alert["raisedBy"] =
                noticePerson(QString(a.by) == kTutorName ? QString::fromUtf8(demo::tutorAccount.id)
                                                         : QStringLiteral("u-") + a.id, a.by);
        if (QString(a.status) == "HANDLED") {
            alert["handledAt"] = agoIso(a.ago - 120);
            alert["handledBy"] = noticePerson(QString::fromUtf8(demo::staffAccount.id), kStaffName);
        }
        s.alerts.append(alert);
        DemoThread t;
        t.withName = *a.by ? a.by : "";
        t.about = QString(a.body).left(40);
        t.messages =
            QJsonArray{message(threadId + "-1", false, *a.by ? a.by : "Coordinator", a.body, a.ago, false),
                       message(threadId + "-2", true, kStaffName, "Thanks, we are looking into it now.",
                               a.ago - 30, true)};
        s.threads[threadId] = t;
    }
    // Sent notices.
    auto adminNotice = [&](const QString& id, const QString& title, const QString& body, qint64 ago,
                           QJsonArray places, int recipients, int replies, int unread) {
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
                    10 * 60, QJsonArray{phy, chm, optics}, 84, 25, 3));
    QJsonObject edited =
        adminNotice("anotice-outline", "No course outline yet",
                    "This course does not have an outline yet. We are working on it and will post here "
                    "when it is ready. Reply to this notice if you have a question.",
                    3 * 24 * 60, QJsonArray{optics}, 1, 1, 0);
    edited["editedAt"] = agoIso(2 * 24 * 60);
    s.adminNotices.append(edited);
    QJsonObject withdrawn =
        adminNotice("anotice-mock", "Mock exam moved", "The mock exam moves to Wednesday.", 4 * 24 * 60,
                    QJsonArray{phy}, 31, 4, 0);
    withdrawn["withdrawnAt"] = agoIso(4 * 24 * 60 - 90);
    withdrawn["editedAt"] = agoIso(4 * 24 * 60 - 100);
    s.adminNotices.append(withdrawn);
    s.adminNotices.append(
        adminNotice("anotice-tutor", "Your tutor has been appointed",
                    "A tutor has been appointed for this course. You’ll see them on the course page. "
                    "Reply to this notice if you have a question.",
                    9 * 24 * 60, QJsonArray{chm}, 30, 0, 0));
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
        t.about = "No course outline yet";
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
         "Kings College Lagos", "", false, true, "Glad it helps. Write to us here any time.",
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
    auto target = [](const QString& id, const QString& kind, const QString& name, const QString& code,
                     const QString& className, int students, int tutors) {
        QJsonObject t{{"spaceId", id},
                      {"kind", kind},
                      {"name", name},
                      {"institutionName", "Northgate College"},
                      {"studentCount", students},
                      {"tutorCount", tutors}};
        if (!code.isEmpty()) t["courseCode"] = code;
        if (!className.isEmpty()) t["className"] = className;
        return t;
    };
    s.targets =
        QJsonArray{target("space-phy-ss2", "CLASS", "Physics SS2", "", "", 31, 2),
                   target("space-phy-101", "COURSE", "Mechanics", "PHY 101", "Physics SS2", 31, 1),
                   target("space-phy-204", "COURSE", "Waves and optics", "PHY 204", "Physics SS2", 29, 1),
                   target("space-chm-ss2", "CLASS", "Chemistry SS2", "", "", 30, 2),
                   target("space-chm-110", "COURSE", "Organic chemistry", "CHM 110", "Chemistry SS2", 28, 1),
                   target("space-bio-ss2", "CLASS", "Biology SS2", "", "", 1, 1),
                   target("space-mth-ss2", "CLASS", "Mathematics SS2", "", "", 64, 3)};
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
    // The @admin alerts are the tutor's; the student and the staff account have raised none.
    const auto alertsOf = [where](const FakeRequest& r) {
        const DemoAccount who = demoAccountKindOf(*where, r);
        return who == DemoAccount::tutor || who == DemoAccount::nobody;
    };
    service.route("GET", "/api/v1/me/admin-alerts", [s, alertsOf](const FakeRequest& r) {
        const bool own = alertsOf(r);
        std::lock_guard lock(s->mutex);
        const QString space = QString::fromStdString(r.queryValue("spaceId"));
        QJsonArray list;
        if (own)
            for (const auto& a : s->myAlerts)
                if (a.toObject().value("place").toObject().value("spaceId").toString() == space ||
                    space == "space-phy-ss2")
                    list.append(a);
        return FakeResponse::json(200, noticePageOf(list, 0, 3));
    });
    service.route("GET", "/api/v1/me/admin-alerts/:alertId", [s, alertsOf](const FakeRequest& r) {
        const bool own = alertsOf(r);
        std::lock_guard lock(s->mutex);
        const int i =
            own ? s->indexOf(s->myAlerts, "id", QString::fromStdString(r.pathParam("alertId"))) : -1;
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This message is not there any more.");
        QJsonObject alert = s->myAlerts.at(i).toObject();
        alert["hasUnreadAnswer"] = false;
        s->myAlerts[i] = alert;
        return FakeResponse::json(200, alert);
    });
    service.route("GET", "/api/v1/me/admin-alerts/:alertId/messages", [s, alertsOf](const FakeRequest& r) {
        const bool own = alertsOf(r);
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("alertId"));
        if (!own || s->indexOf(s->myAlerts, "id", id) < 0)
            return FakeResponse::error(404, "NOT_FOUND", "This message is not there any more.");
        QJsonObject p = noticePageOf(s->myAlertMessages[id], pageParam(r), kMessagePage);
        p["canWrite"] = true;
        return FakeResponse::json(200, p);
    });
    service.route("POST", "/api/v1/me/admin-alerts/:alertId/messages", [s, alertsOf](const FakeRequest& r) {
        const bool own = alertsOf(r);
        std::lock_guard lock(s->mutex);
        const QString id = QString::fromStdString(r.pathParam("alertId"));
        const int i = own ? s->indexOf(s->myAlerts, "id", id) : -1;
        if (i < 0) return FakeResponse::error(404, "NOT_FOUND", "This message is not there any more.");
        QJsonObject alert = s->myAlerts.at(i).toObject();
        alert["status"] = "OPEN";
        alert.remove("handledAt");
        s->myAlerts[i] = alert;
        const QJsonObject m =
            message(s->fresh("ma-"), true, kTutorName, r.json.object().value("body").toString(), 0, false);
        s->myAlertMessages[id].append(m);
        return FakeResponse::json(201, m);
    });
    // The conversation with the service team is the student's; the tutor has none yet and the
    // staff account is on the team.
    const auto studentsOwn = [memberOf](const FakeRequest& r) { return memberOf(r) == DemoAccount::student; };
    service.route("GET", "/api/v1/me/quillmere-messages", [s, studentsOwn](const FakeRequest& r) {
        const bool own = studentsOwn(r);
        std::lock_guard lock(s->mutex);
        if (!own) {
            QJsonObject p = noticePageOf(QJsonArray{}, 0, kMessagePage);
            p["canWrite"] = false;
            p["cannotWriteReason"] = "NOT_YET";
            return FakeResponse::json(200, p);
        }
        QJsonObject p = noticePageOf(s->quillmereMessages, pageParam(r), kMessagePage);
        p["canWrite"] = true;
        return FakeResponse::json(200, p);
    });
    service.route("POST", "/api/v1/me/quillmere-messages", [s, studentsOwn](const FakeRequest& r) {
        const bool own = studentsOwn(r);
        std::lock_guard lock(s->mutex);
        if (!own)
            return FakeResponse::error(409, "NOT_YET",
                                       "You can write here once the team has written to you.");
        const QJsonObject m =
            message(s->fresh("qm-"), true, kStudentName, r.json.object().value("body").toString(), 0, false);
        s->quillmereMessages.append(m);
        return FakeResponse::json(201, m);
    });
    service.route("GET", "/api/v1/me/quillmere-messages/summary", [s, studentsOwn](const FakeRequest& r) {
        const bool own = studentsOwn(r);
        std::lock_guard lock(s->mutex);
        if (!own) return FakeResponse::json(200, QJsonObject{{"exists", false}});
        const QJsonObject last = s->quillmereMessages.last().toObject();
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
