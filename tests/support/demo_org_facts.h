#pragma once
// The organisation and administration demo's facts that more than one page states: the tutor's
// SS1 Chemistry (its roster and join requests), the Library courses' tutors, classes and
// students, the chat policy everyone agrees to, the institution directory, the outline
// submissions' names and the notice targets' sizes. Every page that counts one of these counts
// it from here (or from the list built from here), so a count and the list it opens agree.
//
//   #include "demo_org_facts.h"
//   using namespace qm::test::demo;
//   int(sizeof(libraryCourseFacts) / sizeof(libraryCourseFacts[0]));
//
// The entities themselves (accounts, people, Vasks, courses) are demo_entities.h's.
#include "demo_entities.h"
#include "demo_time.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <cstddef>
#include <vector>

namespace qm::test::demo {

// --- SS1 Chemistry (chemistryClass), the class the tutor account runs ---
// Its students, as its members page lists them and every page counts them; the two
// chemistryJoinRequests wait outside it.
inline constexpr int chemistryClassStudentCount = 120;
// Its tutors: the tutor account, who owns the class, and Mr Bassey.
inline constexpr int chemistryClassTutorCount = 2;

// --- Chemistry SS2 (chemistryClassSs2), the staff account's second class ---
inline constexpr int chemistrySs2StudentCount = 28;
// The student its tutors appointed its coordinator, who raises its chat's "@admin" alerts.
inline constexpr DemoPerson chemistrySs2Coordinator{"user-tari", "Tari Ebi", "tari.ebi@quillmere.test"};

// --- The institution directory ---
// Every institution that "Find your institution" lists, as the directory holds it. The ones not
// verified yet are the institutions of the staff's verification queue, with the same asks; the
// ones the tutor account runs (Northgate College, Harbour Tutorial Centre) are these same entries.
struct DemoDirectoryInstitution
{
    const char* id;
    const char* name;
    const char* centreType; // "HIGHER_INSTITUTION", "TUTORIAL_CENTRE", "SECONDARY"
    const char* state;
    const char* town; // the queue's context: town and state
    bool verified;
    int supporters; // people who asked for it to be verified
    int threshold;
};

inline constexpr DemoDirectoryInstitution northgateCollege{
    "inst-northgate", "Northgate College", "HIGHER_INSTITUTION", "Lagos", "Yaba, Lagos", true, 12, 10};
// The school the student added, which the service team verified (its message says so).
inline constexpr DemoDirectoryInstitution kingsCollege{
    "inst-kings", "Kings College Lagos", "SECONDARY", "Lagos", "Lagos Island, Lagos", true, 10, 10};
// The tutorial centre the tutor account coordinates, waiting for the staff's review: its
// coordinator asked for it to be verified, and two of its students.
inline constexpr DemoDirectoryInstitution harbourCentre{"inst-harbour",
                                                        "Harbour Tutorial Centre",
                                                        "TUTORIAL_CENTRE",
                                                        "Rivers",
                                                        "Port Harcourt, Rivers",
                                                        false,
                                                        3,
                                                        10};
// A university as many asked for as its mark (the student among them): it heads the staff's
// verification queue, waiting for their decision.
inline constexpr DemoDirectoryInstitution lagosStateUniversity{
    "inst-lasu", "Lagos State University", "HIGHER_INSTITUTION", "Lagos", "Ojo, Lagos", false, 10, 10};

inline constexpr DemoDirectoryInstitution directoryInstitutions[] = {
    northgateCollege,
    {"inst-riverside", "Riverside Academy", "SECONDARY", "Oyo", "Ibadan, Oyo", false, 4, 10},
    harbourCentre,
    {"inst-lakeside", "Lakeside University", "HIGHER_INSTITUTION", "Kwara", "Ilorin, Kwara", true, 20, 10},
    kingsCollege,
    lagosStateUniversity,
    {"inst-fupre", "Federal University of Petroleum Resources", "HIGHER_INSTITUTION", "Delta",
     "Effurun, Delta", false, 0, 10},
};

// --- The Library courses' tutors, their classes and students ---
// One table for the tutor pool pages, the classes that take their tutors from a course, the
// tutor gaps, the tutors overview with each tutor's activity, and the tutors' own "My tutoring"
// with its home card: who leads which class, how many students each class has, what waits.
// Every pool tutor is seated in every class of the course (the lead leads it, the others back it
// up), so a tutor's classes of a course are all the course's classes.
struct DemoActivityCount
{
    const char* kind;
    int count;
    int weightSum;
};

struct DemoLibraryTutor
{
    const char* poolEntryId;
    DemoPerson person;
    const char* rank;    // "PRIMARY" or "TUTOR"
    int capacityClasses; // 0: no limit
    bool available;
};

struct DemoLibraryClass
{
    const char* classSpaceId;
    const char* className;
    const char* groupId;
    int students;
    const char* leadId;     // nullptr: nobody leads it
    const char* leadSource; // "MANUAL": appointed in the class; "LIBRARY": by the pool's rule
    bool pinned;
    const char* gap; // nullptr, "NO_LEAD" or "OVER_CAPACITY"
    // The questions waiting for vetting; the class whose bank the course facts hold (Physics
    // SS2) counts its course's waiting questions from there instead (fromCourseBank).
    int vettingWaiting;
    int tutorQuestionsWaiting;
};

// A class's vettingWaiting counted from the bank of the course it learns this course as.
inline constexpr int fromCourseBank = -1;

struct DemoLibraryCourseFacts
{
    const char* id;
    const char* code;
    const char* title;
    // The course Physics SS2 learns it as, whose bank (demo_course_facts.h) holds the questions
    // waiting for vetting that its row and the vetters' queue count.
    const char* classCourseId;
    const DemoLibraryTutor* tutors;
    int tutorCount;
    const DemoLibraryClass* classes;
    int classCount;
};

inline constexpr DemoLibraryTutor mechanicsTutors[] = {
    {"lt-okafor", classTutor, "PRIMARY", 1, true},
    {"lt-sam", staffAccount, "TUTOR", 2, true},
    {"lt-bello", bello, "TUTOR", 2, false},
    {"lt-tunde", tutorAccount, "TUTOR", 1, true},
};
// Physics SS2 is the class of the content areas (physicsClassStudentCount students); the tutor
// account was appointed its Mechanics lead in the class: it teaches the class its Mechanics,
// ticks what was taught and rules on the course's disputes. The pool is full: the tutor account
// leads one class, all it may, Sam Staff two, all he may, and Mr Musa Bello takes no new classes,
// so Physics SS3 falls back to the primary (over capacity), who leads that one class, all she
// may, and nobody may lead Physics SS2 (evening). The questions waiting for vetting are Physics
// SS2's, in its course's bank; the other classes have none.
inline constexpr DemoLibraryClass mechanicsClasses[] = {
    {physicsClass.id, physicsClass.title, "grp-phy-mech", physicsClassStudentCount, tutorAccount.id, "MANUAL",
     true, nullptr, fromCourseBank, 2},
    {"space-phy-ss3", "Physics SS3", "grp-phy-mech-c", 41, classTutor.id, "LIBRARY", false, "OVER_CAPACITY",
     0, 0},
    {"space-jamb-phy", "JAMB Physics", "grp-jamb-mech", 53, staffAccount.id, "LIBRARY", false, nullptr, 0, 0},
    {"space-phy-ss1-w", "Physics SS1 (weekend)", "grp-phy-mech-w", 22, staffAccount.id, "LIBRARY", false,
     nullptr, 0, 0},
    {"space-phy-ss2-b", "Physics SS2 (evening)", "grp-phy-mech-b", 26, nullptr, "LIBRARY", false, "NO_LEAD",
     0, 0},
};

inline constexpr DemoLibraryTutor wavesTutors[] = {
    {"lt-sam-waves", staffAccount, "PRIMARY", 3, true},
    {"lt-tunde-waves", tutorAccount, "TUTOR", 2, true},
};
// Sam Staff, the course's primary tutor, was appointed Physics SS2's Waves and optics lead in the
// class: he teaches it and rules on its disputes; the tutor account backs him up.
inline constexpr DemoLibraryClass wavesClasses[] = {
    {physicsClass.id, physicsClass.title, "grp-phy-waves", physicsClassStudentCount, staffAccount.id,
     "MANUAL", true, nullptr, fromCourseBank, 1},
};

inline constexpr DemoLibraryCourseFacts libraryMechanics{
    "lib-mech",
    "PHY-L201",
    mechanics.title,
    mechanics.id,
    mechanicsTutors,
    int(sizeof(mechanicsTutors) / sizeof(mechanicsTutors[0])),
    mechanicsClasses,
    int(sizeof(mechanicsClasses) / sizeof(mechanicsClasses[0]))};
inline constexpr DemoLibraryCourseFacts libraryWaves{"lib-waves",
                                                     "PHY-L202",
                                                     wavesAndOptics.title,
                                                     wavesAndOptics.id,
                                                     wavesTutors,
                                                     int(sizeof(wavesTutors) / sizeof(wavesTutors[0])),
                                                     wavesClasses,
                                                     int(sizeof(wavesClasses) / sizeof(wavesClasses[0]))};
inline constexpr DemoLibraryCourseFacts libraryCourseFacts[] = {libraryMechanics, libraryWaves};

// The tutors a class has from the Library courses it learns: each course's pool seats every one of
// its tutors in the class, its lead first, each person once (Physics SS2's members page lists
// them as the class's tutors).
inline std::vector<const DemoPerson*> libraryClassTutors(const char* classSpaceId)
{
    std::vector<const DemoPerson*> tutors;
    const auto seat = [&tutors](const DemoPerson& person) {
        for (const DemoPerson* seated : tutors)
            if (QLatin1String(seated->id) == QLatin1String(person.id)) return;
        tutors.push_back(&person);
    };
    for (const DemoLibraryCourseFacts& course : libraryCourseFacts)
        for (int c = 0; c < course.classCount; ++c) {
            if (QLatin1String(course.classes[c].classSpaceId) != QLatin1String(classSpaceId)) continue;
            for (int t = 0; t < course.tutorCount; ++t)
                if (course.classes[c].leadId &&
                    QLatin1String(course.tutors[t].person.id) == QLatin1String(course.classes[c].leadId))
                    seat(course.tutors[t].person);
            for (int t = 0; t < course.tutorCount; ++t)
                seat(course.tutors[t].person);
        }
    return tutors;
}
inline std::vector<const DemoPerson*> physicsClassTutors() { return libraryClassTutors(physicsClass.id); }

// Each tutor's acts over the last 30 days, as the tutors overview counts them, their activity page
// and their own "This month" list them.
struct DemoTutorActivity
{
    const char* userId;
    const DemoActivityCount* counts;
    int countKinds;
    int medianResponseSeconds; // 0: none yet
    int misses;
};

inline constexpr DemoActivityCount okaforActivity[] = {
    {"QUESTION_AUTHORED", 14, 28},
    {"QUESTION_VETTED", 22, 22},
    {"FIX_PROPOSED", 5, 5},
    {"FIX_APPROVED", 4, 4},
    {"FIX_REJECTED", 1, 1},
    {"QUESTION_OFFERED", 6, 6},
    {"QUESTION_PROMOTED", 3, 3},
    {"TUTOR_REPLY", 31, 31},
    {"TEST_SET", 2, 2},
    {"EXAM_SET", 1, 1},
    {"OUTLINE_SUBMITTED", 1, 1},
    {"TIMETABLE_PUBLISHED", 8, 8},
    {"CLASS_LED_DAY", 20, 20},
    {"QUESTION_REMOVED", 2, 2},
    {"MENTORING_CALL", 3, 3},
    {nullptr, 1, 1},
};
inline constexpr DemoActivityCount samActivity[] = {{"QUESTION_VETTED", 5, 5}, {"TUTOR_REPLY", 12, 12}};
inline constexpr DemoActivityCount tundeActivity[] = {{"TUTOR_REPLY", 4, 4}, {"QUESTION_VETTED", 2, 2}};

inline constexpr DemoTutorActivity tutorActivities[] = {
    {classTutor.id, okaforActivity, int(sizeof(okaforActivity) / sizeof(okaforActivity[0])), 2700, 1},
    {staffAccount.id, samActivity, int(sizeof(samActivity) / sizeof(samActivity[0])), 5400, 0},
    {tutorAccount.id, tundeActivity, int(sizeof(tundeActivity) / sizeof(tundeActivity[0])), 3600, 0},
};

// The acts of one tutor in the last 30 days (0 for one who has none).
inline int tutorActCount(const char* userId)
{
    for (const DemoTutorActivity& a : tutorActivities) {
        if (QLatin1String(a.userId) != QLatin1String(userId)) continue;
        int acts = 0;
        for (int i = 0; i < a.countKinds; ++i)
            acts += a.counts[i].count;
        return acts;
    }
    return 0;
}

// --- The exam programmes' editions ---
// A programme names the sitting its classes prepare for: the next one, in the demo clock's year
// until that year's sitting is over (WAEC's May/June papers, JAMB's in April and May), the next
// year's after.
inline int nextSittingYear(int lastMonth)
{
    const QDate today = demoStart().date();
    return today.year() + (today.month() > lastMonth ? 1 : 0);
}
inline QString waecEdition() { return QString::number(nextSittingYear(6)) + QStringLiteral(" May/June"); }
inline QString jambEdition() { return QString::number(nextSittingYear(5)); }

// --- The chat policy ---
// The one policy everyone agrees to before chat opens, as the Chat policy page shows it and the
// staff's chat policy page lists it as its newest version. Each part is paragraphs separated by
// blank lines; the version is the policy's own number, never part of its text.
inline constexpr int chatPolicyVersion = 45;
// Published four weeks before the demo started; an older version every 12 days before it.
inline constexpr int chatPolicyAgeDays = 28;
inline constexpr int chatPolicyVersionEveryDays = 12;

inline QDateTime chatPolicyPublishedAt(int version = chatPolicyVersion)
{
    return QDateTime(demoStart().date().addDays(-chatPolicyAgeDays - qint64(chatPolicyVersion - version) *
                                                                         chatPolicyVersionEveryDays),
                     QTime(9, 0), QTimeZone::utc());
}

inline QString chatPolicyPurpose()
{
    return QStringList{
        QStringLiteral("Chat is for **learning together**: asking and answering questions about the course, "
                       "sharing notes and study plans, and organising revision."),
            QStringLiteral("Keep conversations about the class. A question that only the tutor can answer goes "
                       "to the tutor: start it with @tutor."),
                QStringLiteral("Be kind. Everyone here is learning, and a question that seems simple to you may "
                       "have taken courage to ask."),
                    QStringLiteral("Write so that others can follow: one idea a message, and a reply to the message you "
                       "answer, so the conversation stays easy to read later."),
                        QStringLiteral("Pictures are for photographing a question or a page of notes. A picture follows "
                       "the same rules as a message."),
                            QStringLiteral("Polls help a class decide things together: a revision day, a topic to go over "
                       "again. Keep them about the class too."),
                                QStringLiteral("Staff and the class coordinator keep chat useful for everyone. They may pause "
                       "chat, make it announcements only, or set quiet hours at night."),
                                }
                                    .join(QStringLiteral("\n\n"));
}

// What chat is not for; a version after the current one (published while someone reads it)
// also rules out pictures of people taken without asking.
inline QString chatPolicyOffLimits(int version = chatPolicyVersion)
{
    QStringList lines{
        QStringLiteral("- Bullying, harassment, threats or insults, in words or pictures."),
            QStringLiteral("- Sharing answers while a test is open, or asking for them."),
                QStringLiteral("- Personal details of anyone: phone numbers, addresses, passwords."),
                    QStringLiteral("- Advertising, chain messages and links to things that have nothing to do with the "
                       "class."),
                        QStringLiteral("- Anything you would not say in the classroom with the tutor listening."),
                            QStringLiteral("- Spreading rumours about classmates, staff or anyone else."),
                                           QStringLiteral("- Cheating of any kind, including sharing a test's questions after it closed."),
                            };
    if (version >= chatPolicyVersion) lines << QStringLiteral("- Pretending to be someone else.");
    if (version > chatPolicyVersion)
        lines << QStringLiteral("- Pictures of other people taken without asking them first.");
    return lines.join(QStringLiteral("\n\n"));
}

inline QString chatPolicyConsequences()
{
    return QStringList{
        QStringLiteral("Members can report a message. A moderator reads the report and may remove the "
                       "message, mute its author for a day, or dismiss the report."),
            QStringLiteral("Repeated or serious breaks of these rules are recorded and may lead to a suspension "
                       "from chat in every Vask, decided by the service's staff."),
                QStringLiteral("A direct message is not supervised; it is only read when it was reported, and each "
                       "opening is recorded."),
                    QStringLiteral("If you think a decision was wrong, write to the service team from your inbox."),
                        QStringLiteral("Reports are read by people. A false report on purpose breaks these rules too."),
                            QStringLiteral("Blocking someone stops their direct messages to you; it does not remove them from a "
                       "Vask's chat."),
                            }
                                .join(QStringLiteral("\n\n"));
}

// --- The outline submissions of the library's Organic chemistry ---
// The names the pasted outlines go by, as the outline review, the import preview and the
// submissions list write them (the general chemistry course is the vetting courses' CHM 101).
// A course code and its name are joined by an en dash; Northgate College is the directory's.
inline constexpr char pharmacyOutlineLabel[] = "CHM 210 \u2013 Pharmacy, Northgate College";
inline constexpr char pharmacyOutlineShortLabel[] = "CHM 210 \u2013 Pharmacy";
inline constexpr char generalChemistryOutlineLabel[] = "CHM 101 \u2013 General chemistry";

// --- The questions classes offered to the Library's Mechanics ---
// Physics SS2's own Mechanics questions (their ids and stems as its question bank opens them),
// offered to the Library course its Mechanics is taught from: one waiting, one taken in, one
// declined. The promotion queue of the Library course lists these.
struct DemoPromotionOffer
{
    const char* id;
    const char* sourceQuestionId;
    const char* sourceStem;
    const char* status; // "PENDING", "ACCEPTED" or "DECLINED"
    const char* declineReason;
};

inline constexpr DemoPromotionOffer mechanicsPromotionOffers[] = {
    {"promo-1", "q-mech-3", "State Newton's second law of motion.", "PENDING", nullptr},
    {"promo-2", "q-mech-4",
     "Explain why a passenger lurches forward when a bus brakes suddenly, using inertia.", "PENDING",
     nullptr},
    {"promo-3", "q-mech-2", "Which quantity is a vector: speed, mass, displacement or energy?", "ACCEPTED",
     nullptr},
    {"promo-4", "q-mech-1",
     "A crate of mass $40\\,\\text{kg}$ is pushed up the ramp at a steady speed. "
     "What is the push parallel to the ramp? Take $g = 10\\,\\text{m/s}^2$.",
     "DECLINED", "The library has this question already."},
};

} // namespace qm::test::demo
