#include "walk_sheet.h"

#include "shots_setting.h"
#include "walk_app.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QTextStream>

namespace qm::test {

namespace {

const QString kListName = QStringLiteral("shots.tsv");
const QString kNoteName = QStringLiteral("note.txt");

QString htmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// One line of a list: the fields without tabs or line breaks.
QString listField(QString text)
{
    text.replace(u'\t', u' ').replace(u'\n', u' ');
    return text;
}

const QString kVerdictNames[] = {QStringLiteral("passed"), QStringLiteral("gap"), QStringLiteral("failed")};

bool writeWhole(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

WalkSheet::WalkSheet(QString account) : _account(std::move(account))
{
    QDir dir(QDir(folder()).filePath(_account));
    if (dir.exists()) dir.removeRecursively();
    QDir().mkpath(dir.path());
}

QString WalkSheet::folder()
{
    const QString shots = qEnvironmentVariable("QM_SHOTS_DIR");
    return QDir(shots.isEmpty() ? QStringLiteral("shots") : shots).filePath(QStringLiteral("walk"));
}

QString WalkSheet::indexPath() { return QDir(folder()).filePath(QStringLiteral("index.html")); }

bool WalkSheet::add(const WalkApp& app, const QString& route, const QString& name, const QString& said,
                    Verdict verdict)
{
    const QString file = name + QStringLiteral(".png");
    const bool taken =
        shotsWritten() ? app.shot(QDir(QDir(folder()).filePath(_account)).filePath(file)) : app.draw();
    if (!taken) return false;
    _shots.push_back({file, route, said, verdict});
    return true;
}

void WalkSheet::judgeLast(std::size_t count, const QString& said, Verdict verdict)
{
    for (std::size_t i = _shots.size() > count ? _shots.size() - count : 0; i < _shots.size(); ++i) {
        if (!said.isEmpty()) _shots[i].said += QStringLiteral(" — ") + said;
        _shots[i].verdict = verdict;
    }
}

bool WalkSheet::write() const
{
    QString list;
    for (const Shot& shot : _shots)
        list += listField(shot.file) + u'\t' + listField(shot.route) + u'\t' + listField(shot.said) + u'\t' +
                kVerdictNames[int(shot.verdict)] + u'\n';
    const QDir own(QDir(folder()).filePath(_account));
    if (!writeWhole(own.filePath(kListName), list)) return false;
    if (!_note.isEmpty() && !writeWhole(own.filePath(kNoteName), _note + u'\n')) return false;

    // The walk's parts run in processes side by side: one at a time reads every list and writes
    // the index, so the last index written holds every list written before it.
    QLockFile indexLock(QDir(folder()).filePath(QStringLiteral("index.lock")));
    if (!indexLock.lock()) return false;

    QString html = QStringLiteral(
        "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Quillmere: the app walk</title>\n"
        "<style>body{font-family:sans-serif;margin:16px;background:#f4f4f6}"
        "h2{margin:24px 0 8px}.sheet{display:flex;flex-wrap:wrap;gap:12px}"
        "figure{margin:0;width:320px;background:#fff;padding:6px;border-radius:6px}"
        "figure img{width:320px;border:1px solid #ccc}"
        "figcaption{font:12px monospace;word-break:break-all;margin-top:4px}"
        "figcaption span{display:block;color:#666;font-family:sans-serif}"
        "figure.failed{outline:4px solid #c62828}figure.failed span{color:#c62828}"
        "figure.gap{outline:4px solid #f9a825}ul.failing{font:13px monospace}p.note{color:#444}</style>\n"
        "<h1>The app walk</h1>\n");
    QString sheets;
    QStringList failing;
    // The accounts in walking order (each account's parts, "staff-01"…, in order), then any other
    // list (a walk's own cases) by name.
    const QStringList found = QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList lists{QStringLiteral("signed-out")};
    for (WalkAccount account : {WalkAccount::student, WalkAccount::tutor, WalkAccount::staff}) {
        const QString name = walkAccountName(account);
        for (const QString& list : found)
            if (list == name || list.startsWith(name + u'-')) lists << list;
    }
    for (const QString& list : found)
        if (!lists.contains(list)) lists << list;
    for (const QString& account : lists) {
        QFile file(QDir(QDir(folder()).filePath(account)).filePath(kListName));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        sheets += QStringLiteral("<h2>") + htmlEscaped(account) + QStringLiteral("</h2>\n");
        QFile note(QDir(QDir(folder()).filePath(account)).filePath(kNoteName));
        if (note.open(QIODevice::ReadOnly | QIODevice::Text))
            sheets += QStringLiteral("<p class=\"note\">") +
                                     htmlEscaped(QString::fromUtf8(note.readAll()).trimmed()) +
                                     QStringLiteral("</p>\n");
        sheets += QStringLiteral("<div class=\"sheet\">\n");
        QTextStream lines(&file);
        while (!lines.atEnd()) {
            const QStringList fields = lines.readLine().split(u'\t');
            if (fields.size() < 3) continue;
            const QString verdict = fields.size() > 3 ? fields[3] : kVerdictNames[0];
            const QString src = htmlEscaped(account + u'/' + fields[0]);
            const QString anchor = htmlEscaped(account + u'-' + fields[0]);
            if (verdict == kVerdictNames[int(Verdict::failed)])
                failing << QStringLiteral("<li><a href=\"#") + anchor +
                    QStringLiteral("\">") + htmlEscaped(account + QStringLiteral(": ") + fields[1]) +
                                                        QStringLiteral("</a> ") + htmlEscaped(fields[2]) +
                                                                       QStringLiteral("</li>");
            sheets += QStringLiteral("<figure id=\"") + anchor +
                QStringLiteral("\" class=\"") + htmlEscaped(verdict) +
                    QStringLiteral("\"><a href=\"") + src +
                        QStringLiteral("\"><img loading=\"lazy\" src=\"") + src +
                            QStringLiteral("\"></a><figcaption>") + htmlEscaped(fields[1]) +
                                           QStringLiteral("<span>") + htmlEscaped(fields[2]) +
                                                          QStringLiteral("</span></figcaption></figure>\n");
        }
        sheets += QStringLiteral("</div>\n");
    }
    if (!failing.isEmpty())
        html += QStringLiteral("<h2>Failing (") + QString::number(failing.size()) +
                               QStringLiteral(")</h2>\n<ul class=\"failing\">\n") + failing.join(u'\n') +
                                              QStringLiteral("\n</ul>\n");
    return writeWhole(indexPath(), html + sheets);
}

} // namespace qm::test
