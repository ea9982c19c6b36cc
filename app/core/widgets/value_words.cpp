#include "app/core/widgets/value_words.h"

namespace qm {

namespace {
QString s(const char* text) { return QString::fromUtf8(text); }
} // namespace

const WordTable& questionTypeWords()
{
    static const WordTable table{{{s("MCQ"), s("Multiple choice")},
                                  {s("SHORT_ANSWER"), s("Short answer")},
                                  {s("THEORY"), s("Theory")},
                                  {s("TRUE_FALSE"), s("True or false")}}};
    return table;
}

const WordTable& difficultyWords()
{
    static const WordTable table{{{s("EASY"), s("Easy")}, {s("MEDIUM"), s("Medium")}, {s("HARD"), s("Hard")}}};
    return table;
}

const WordTable& vettingStatusWords()
{
    // As the vetting badge words them.
    static const WordTable table{{{s("SME_APPROVED"), s("Expert-verified")},
                                  {s("SME_REJECTED"), s("Rejected")},
                                  {s("AUTO_FLAGGED"), s("Flagged for review")},
                                  {s("UNVETTED"), s("Not checked yet")}}};
    return table;
}

const WordTable& outlineLevelWords()
{
    static const WordTable table{{{s("COURSE"), s("Course")},
                                  {s("MODULE"), s("Topic")},
                                  {s("SUBTOPIC"), s("Subtopic")},
                                  {s("KP"), s("Knowledge point")},
                                  {s("KNOWLEDGE_POINT"), s("Knowledge point")},
                                  {s("RESOURCE"), s("Resource")},
                                  {s("SUBJECT"), s("Subject")},
                                  {s("CLASS"), s("Class")},
                                  {s("PROGRAMME"), s("Programme")}}};
    return table;
}

const WordTable& spaceRoleWords()
{
    static const WordTable table{{{s("OWNER"), s("Owner")},
                                  {s("COORDINATOR"), s("Coordinator")},
                                  {s("TUTOR"), s("Tutor")},
                                  {s("MEMBER"), s("Member")},
                                  {s("VIEWER"), s("Viewer")},
                                  {s("STUDENT"), s("Student")},
                                  {s("ADMIN"), s("Admin")}}};
    return table;
}

const WordTable& memberStatusWords()
{
    static const WordTable table{{{s("ACTIVE"), s("Active")},
                                  {s("INVITED"), s("Invited")},
                                  {s("REMOVED"), s("Removed")},
                                  {s("PENDING"), s("Waiting")}}};
    return table;
}

const WordTable& uploadStatusWords()
{
    // The file's own upload, not the viewer's copy of it (which has words of its own).
    static const WordTable table{{{s("PENDING"), s("Uploading")},
                                  {s("UPLOADED"), s("Uploaded")},
                                  {s("SCAN_PENDING"), s("Being checked")},
                                  {s("READY"), s("Uploaded")},
                                  {s("FAILED"), s("Upload failed")}}};
    return table;
}

const WordTable& attemptStatusWords()
{
    static const WordTable table{{{s("IN_PROGRESS"), s("In progress")},
                                  {s("SUBMITTED"), s("Submitted")},
                                  {s("ABANDONED"), s("Left unfinished")},
                                  {s("CANCELED"), s("Cancelled")},
                                  {s("CANCELLED"), s("Cancelled")}}};
    return table;
}

const WordTable& groupOriginWords()
{
    static const WordTable table{{{s("PEER"), s("Study group")}, {s("INSTITUTIONAL"), s("Institution")}}};
    return table;
}

const WordTable& subscriptionStatusWords()
{
    static const WordTable table{{{s("ACTIVE"), s("Active")},
                                  {s("PAST_DUE"), s("Payment overdue")},
                                  {s("CANCELED"), s("Cancelled")},
                                  {s("TRIALING"), s("Trial")}}};
    return table;
}

const WordTable& subscriptionPlanWords()
{
    static const WordTable table{{{s("INDIVIDUAL_MONTHLY"), s("Individual, monthly")},
                                  {s("CLASS_TERM"), s("Class, by the term")}}};
    return table;
}

const WordTable& paymentProviderWords()
{
    static const WordTable table{
        {{s("PAYSTACK"), s("Paystack")}, {s("FLUTTERWAVE"), s("Flutterwave")}, {s("STRIPE"), s("Stripe")}}};
    return table;
}

const WordTable& jobStatusWords()
{
    static const WordTable table{{{s("PENDING"), s("Waiting")},
                                  {s("QUEUED"), s("Waiting")},
                                  {s("RUNNING"), s("Running")},
                                  {s("SUCCEEDED"), s("Done")},
                                  {s("DONE"), s("Done")},
                                  {s("FAILED"), s("Failed")},
                                  {s("DEAD"), s("Failed")}}};
    return table;
}

const WordTable& sourceTypeWords()
{
    static const WordTable table{{{s("PDF"), s("PDF")},
                                  {s("SCANNED_PDF"), s("Scanned PDF")},
                                  {s("DOCX"), s("Word document")},
                                  {s("PPTX"), s("Slides")},
                                  {s("MARKDOWN"), s("Markdown")},
                                  {s("PLAINTEXT"), s("Plain text")},
                                  {s("FILE"), s("File")},
                                  {s("LINK"), s("Link")},
                                  {s("NOTE"), s("Note")}}};
    return table;
}

} // namespace qm
