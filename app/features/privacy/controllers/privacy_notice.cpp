// The privacy notice shown on the privacy page, section by section.
#include "app/features/privacy/controllers/privacy_controller.h"

namespace qm {

const std::vector<PrivacySection>& PrivacyController::notice()
{
    static const std::vector<PrivacySection> sections = {
        {QStringLiteral("What we collect"),
            {QStringLiteral("Your account: the email address and name you sign up with, and how you signed in "
                         "(password or Google)."),
                QStringLiteral("Your study material: the files you upload — documents, and photographs or scans of "
                         "notes — along with anything you type into Quillmere."),
                    QStringLiteral("Your activity: the questions generated from your material, the tests you take, the "
                         "answers you give, your scores, and the performance breakdowns built from them."),
                        QStringLiteral("Your groups: which groups you belong to, your role in them, and — where a group shows a "
                         "leaderboard — your position in it, which other members of that group can see.")}},
             {QStringLiteral("Where your material goes"),
                 {QStringLiteral("To generate questions, the text of your material and images of its pages are sent to "
                         "Anthropic, the company behind the Claude AI service, whose systems are in the United "
                         "States. This includes photographs of handwritten notes, because that is how questions are "
                         "generated from them."),
                     QStringLiteral("Your uploaded files are stored with Cloudflare, our storage provider."),
                                    QStringLiteral("We think this is the most important thing on this page, so it is not buried lower down.")}},
                 {QStringLiteral("Your avatar picture"),
                                 {QStringLiteral("If you upload your own avatar picture, our own server checks it automatically for a "
                         "person's face; nothing is sent to another company. A picture with a face is deleted at "
                         "once. Location and other hidden data are removed from every picture, and a Quillmere "
                         "admin checks each one before anyone else sees it.")}},
                  {QStringLiteral("Diagnostics"),
                      {QStringLiteral("We collect crash reports and basic usage events so we can tell when the app is broken and "
                         "which parts people actually use."),
                          QStringLiteral("These carry an anonymous account reference — never your name, email or address. We do not "
                         "record your screen, take screenshots, or send the contents of your requests. Crash reports "
                         "go to Sentry; usage events go to PostHog, in the European Union."),
                                         QStringLiteral("There is currently no way to turn this off from inside the app. We would rather say so "
                         "than imply a choice that does not exist.")}},
                      {QStringLiteral("Getting a copy of your data"),
                          {QStringLiteral("You can ask for a copy at any time, from this screen. We prepare an archive and tell you "
                         "when it is ready; the download link works for seven days."),
                                          QStringLiteral("It contains your account details, your groups, a list of your uploaded material, your test "
                         "attempts and your notifications. It does not contain your password, your login sessions, "
                         "the uploaded files themselves — you already have those, and they are listed by name — or "
                         "anything belonging to other people.")}},
                          {QStringLiteral("Deleting your account"),
                              {QStringLiteral("You can erase your account from this screen. It happens immediately and cannot be undone."),
                                  QStringLiteral("We delete your login details and sessions, your notifications, your group memberships, "
                         "your test attempts, answers and scores, and the material in your personal space including "
                         "the stored files themselves."),
                                      QStringLiteral("Some things remain, and we would rather be precise than reassuring:"),
                                          QStringLiteral("• Your account record survives, emptied — the email is replaced, and your name and "
                         "password are removed — so that records other people rely on do not break."),
                                              QStringLiteral("• Where you have taken part in something shared, such as voting on a disputed question, "
                         "that record stays. It no longer identifies you."),
                                                  QStringLiteral("• Payment records are kept, because we are required to keep them."),
                                                      QStringLiteral("• Our diagnostics providers still hold the anonymous account reference until it is "
                         "cleared by hand.")}},
                                          {QStringLiteral("Contact"),
                                              {QStringLiteral("Questions about any of this, or a request we have not built a button for, can go to the "
                         "Quillmere team.")}},
                                      };
    return sections;
}

} // namespace qm
