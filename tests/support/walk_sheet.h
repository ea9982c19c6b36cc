#pragma once
// The app walk's contact sheet: one shot per route under <shots>/walk/<list>/ (a list is an
// account's part of the walk, "staff-03", or a walk's own cases), the shots of each list
// (<shots>/walk/<list>/shots.tsv: file, route, what showed, the verdict; note.txt: a line the
// sheet shows under the list's heading, such as why it holds no shots), and
// <shots>/walk/index.html, the sheet of every list so far with the route under each shot, the
// failing shots framed in red and the known gaps in amber, and the failing ones listed at the
// top. The lists are written by processes side by side: the index is written again from every
// list whenever one list is written.
//
//   qm::test::WalkSheet sheet(u"staff-03"_s);               // empties <shots>/walk/staff-03/
//   sheet.add(app, route.path, route.shotName(), page.describe(), WalkSheet::Verdict::failed);
//   sheet.write();                                          // its list, then index.html
#include <QString>

#include <vector>

namespace qm::test {

class WalkApp;

class WalkSheet
{
public:
    explicit WalkSheet(QString account);

    // <shots>/walk (QM_SHOTS_DIR, or "shots" beside the working folder).
    static QString folder();
    static QString indexPath();

    // How the walk judged the shot.
    enum class Verdict { passed, gap, failed };

    // Saves the window as <account>/<name>.png and lists it; false when it could not be saved.
    bool add(const WalkApp& app, const QString& route, const QString& name, const QString& said,
             Verdict verdict = Verdict::passed);
    // Judges the last `count` shots once what they show was compared: `said` is added to what
    // each says, and the verdict replaces theirs.
    void judgeLast(std::size_t count, const QString& said, Verdict verdict);
    // A line the sheet shows under the list's heading: why the list holds no shots, say.
    void setNote(QString note) { _note = std::move(note); }
    // Writes this account's list (and its note) and the index of every account's.
    bool write() const;

private:
    struct Shot
    {
        QString file;
        QString route;
        QString said;
        Verdict verdict;
    };

    QString _account;
    QString _note;
    std::vector<Shot> _shots;
};

} // namespace qm::test
