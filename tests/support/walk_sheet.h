#pragma once
// The app walk's contact sheet: one shot per route and account under <shots>/walk/<account>/,
// a list of them per account (<shots>/walk/<account>/shots.tsv: file, route, what showed), and
// <shots>/walk/index.html, the sheet of every account listed so far with the route under each
// shot. Each account's walk may run in a process of its own: the sheet is written again from
// every account's list whenever one account's list is written.
//
//   qm::test::WalkSheet sheet(u"staff"_s);                  // empties <shots>/walk/staff/
//   sheet.add(app, route.path, route.shotName(), page.describe());
//   sheet.write();                                          // staff's list, then index.html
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

    // Saves the window as <account>/<name>.png and lists it; false when it could not be saved.
    bool add(const WalkApp& app, const QString& route, const QString& name, const QString& said);
    // Writes this account's list and the index of every account's.
    bool write() const;

private:
    struct Shot
    {
        QString file;
        QString route;
        QString said;
    };

    QString _account;
    std::vector<Shot> _shots;
};

} // namespace qm::test
