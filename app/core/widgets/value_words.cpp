#include "app/core/widgets/value_words.h"

#include <algorithm>

namespace qm {

namespace {
QString w(const char* text) { return QString::fromUtf8(text); }
} // namespace

const WordTable& questionTypeWords()
{
    static const WordTable table{{{w("MCQ"), w("Multiple choice")},
                                  {w("SHORT_ANSWER"), w("Short answer")},
                                  {w("THEORY"), w("Theory")},
                                  {w("TRUE_FALSE"), w("True or false")}}};
    return table;
}

const WordTable& difficultyWords()
{
    static const WordTable table{{{w("EASY"), w("Easy")}, {w("MEDIUM"), w("Medium")}, {w("HARD"), w("Hard")}}};
    return table;
}

const WordTable& vettingStatusWords()
{
    // As the vetting badge words them.
    static const WordTable table{{{w("SME_APPROVED"), w("Expert-verified")},
                                  {w("SME_REJECTED"), w("Rejected")},
                                  {w("AUTO_FLAGGED"), w("Flagged for review")},
                                  {w("UNVETTED"), w("Not checked yet")}}};
    return table;
}

const WordTable& outlineLevelWords()
{
    static const WordTable table{{{w("COURSE"), w("Course")},
                                  {w("MODULE"), w("Topic")},
                                  {w("SUBTOPIC"), w("Subtopic")},
                                  {w("KP"), w("Knowledge point")},
                                  {w("KNOWLEDGE_POINT"), w("Knowledge point")},
                                  {w("RESOURCE"), w("Resource")},
                                  {w("SUBJECT"), w("Subject")},
                                  {w("CLASS"), w("Class")},
                                  {w("PROGRAMME"), w("Programme")}}};
    return table;
}

const WordTable& spaceRoleWords()
{
    static const WordTable table{{{w("OWNER"), w("Owner")},
                                  {w("COORDINATOR"), w("Coordinator")},
                                  {w("TUTOR"), w("Tutor")},
                                  {w("MEMBER"), w("Member")},
                                  {w("VIEWER"), w("Viewer")},
                                  {w("STUDENT"), w("Student")},
                                  {w("ADMIN"), w("Admin")}}};
    return table;
}

const WordTable& platformRoleWords()
{
    static const WordTable table{{{w("SME"), w("Subject expert")},
                                  {w("CURATOR"), w("Curator")},
                                  {w("SUPERVISOR"), w("Supervisor")},
                                  {w("ADMIN"), w("Admin")},
                                  {w("PROVIDER"), w("Provider")},
                                  {w("TUTOR"), w("Tutor")},
                                  {w("MEMBER"), w("Member")},
                                  {w("STUDENT"), w("Student")}}};
    return table;
}

QString roleWords(const QString& role)
{
    if (auto word = platformRoleWords().lookup(role)) return *word;
    if (auto word = spaceRoleWords().lookup(role)) return *word;
    const bool key = std::none_of(role.begin(), role.end(), [](QChar c) { return c.isLower() || c.isSpace(); });
    return key ? WordTable::plainWords(role) : role.trimmed();
}

const WordTable& memberStatusWords()
{
    static const WordTable table{{{w("ACTIVE"), w("Active")},
                                  {w("INVITED"), w("Invited")},
                                  {w("REMOVED"), w("Removed")},
                                  {w("PENDING"), w("Waiting")}}};
    return table;
}

const WordTable& uploadStatusWords()
{
    // The file's own upload, not the viewer's copy of it (which has words of its own).
    static const WordTable table{{{w("PENDING"), w("Uploading")},
                                  {w("UPLOADED"), w("Uploaded")},
                                  {w("SCAN_PENDING"), w("Being checked")},
                                  {w("READY"), w("Uploaded")},
                                  {w("FAILED"), w("Upload failed")}}};
    return table;
}

const WordTable& attemptStatusWords()
{
    static const WordTable table{{{w("IN_PROGRESS"), w("In progress")},
                                  {w("SUBMITTED"), w("Submitted")},
                                  {w("ABANDONED"), w("Left unfinished")},
                                  {w("CANCELED"), w("Cancelled")},
                                  {w("CANCELLED"), w("Cancelled")}}};
    return table;
}

const WordTable& groupOriginWords()
{
    static const WordTable table{{{w("PEER"), w("Study group")}, {w("INSTITUTIONAL"), w("Institution")}}};
    return table;
}

const WordTable& subscriptionStatusWords()
{
    static const WordTable table{{{w("ACTIVE"), w("Active")},
                                  {w("PAST_DUE"), w("Payment overdue")},
                                  {w("CANCELED"), w("Cancelled")},
                                  {w("TRIALING"), w("Trial")}}};
    return table;
}

const WordTable& subscriptionPlanWords()
{
    static const WordTable table{{{w("INDIVIDUAL_MONTHLY"), w("Individual, monthly")},
                                  {w("CLASS_TERM"), w("Class, by the term")}}};
    return table;
}

const WordTable& paymentProviderWords()
{
    static const WordTable table{
        {{w("PAYSTACK"), w("Paystack")}, {w("FLUTTERWAVE"), w("Flutterwave")}, {w("STRIPE"), w("Stripe")}}};
    return table;
}

const WordTable& jobStatusWords()
{
    static const WordTable table{{{w("PENDING"), w("Waiting")},
                                  {w("QUEUED"), w("Waiting")},
                                  {w("RUNNING"), w("Running")},
                                  {w("SUCCEEDED"), w("Done")},
                                  {w("DONE"), w("Done")},
                                  {w("FAILED"), w("Failed")},
                                  {w("DEAD"), w("Failed")}}};
    return table;
}

const WordTable& sourceTypeWords()
{
    static const WordTable table{{{w("PDF"), w("PDF")},
                                  {w("SCANNED_PDF"), w("Scanned PDF")},
                                  {w("DOCX"), w("Word document")},
                                  {w("PPTX"), w("Slides")},
                                  {w("MARKDOWN"), w("Markdown")},
                                  {w("PLAINTEXT"), w("Plain text")},
                                  {w("FILE"), w("File")},
                                  {w("LINK"), w("Link")},
                                  {w("NOTE"), w("Note")}}};
    return table;
}

} // namespace qm
