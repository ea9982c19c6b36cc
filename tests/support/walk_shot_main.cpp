// walk_shot: renders one route of the application, signed in as a demo account, into a PNG
// (what `./dev shot` runs). The application starts as in the app walk: its own start-up in one
// offscreen window over the demo service in this process.
//
//   walk_shot ROUTE OUT.png [--as student|tutor|staff] [--dark] [--size WxH] [--signed-out]
//             [--switch-off NAME]...
//
// It signs in as the account (the student unless told, none with --signed-out), turns each named
// feature switch off on the demo service as staff would (the app reads them again), opens the route,
// waits until the page settled and saves the window. It prints what showed (finished, loading,
// a failed load, the unknown-link page) and ends with 0 once the picture is written.
#include "app/core/common/time_labels.h"
#include "walk_app.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: walk_shot ROUTE OUT.png [--as student|tutor|staff] [--dark] [--size WxH] "
                         "[--signed-out] [--switch-off NAME]...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qm::installDefaultLocale();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    QString route;
    QString out;
    qm::test::WalkApp::Options options;
    qm::test::WalkAccount account = qm::test::WalkAccount::student;
    bool signedOut = false;
    QStringList switchesOff;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--as") && i + 1 < arguments.size()) {
            const auto named = qm::test::walkAccountNamed(arguments[++i]);
            if (!named) return usage();
            account = *named;
        } else if (a == QLatin1String("--dark")) {
            options.dark = true;
        } else if (a == QLatin1String("--signed-out")) {
            signedOut = true;
        } else if (a == QLatin1String("--switch-off") && i + 1 < arguments.size()) {
            switchesOff << arguments[++i];
        } else if (a == QLatin1String("--size") && i + 1 < arguments.size()) {
            static const QRegularExpression size(QStringLiteral("^(\\d+)x(\\d+)$"));
            const auto match = size.match(arguments[++i]);
            if (!match.hasMatch()) return usage();
            options.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else if (route.isEmpty()) {
            route = a;
        } else if (out.isEmpty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (route.isEmpty() || out.isEmpty()) return usage();

    qm::test::WalkApp app(options);
    if (!signedOut && !app.signIn(account)) {
        std::fprintf(stderr, "walk_shot: could not sign in as %s\n",
                     qPrintable(qm::test::walkAccountName(account)));
        return 1;
    }
    if (!switchesOff.isEmpty() && signedOut) {
        std::fprintf(stderr, "walk_shot: --switch-off needs a signed-in account\n");
        return 2;
    }
    for (const QString& name : switchesOff) {
        if (!app.setServerSwitch(name, false)) {
            std::fprintf(stderr, "walk_shot: could not turn the switch %s off\n", qPrintable(name));
            return 1;
        }
    }
    const qm::test::WalkPage page = app.open(route);
    std::fprintf(stderr, "walk_shot: %s\n", qPrintable(page.describe()));
    if (!app.shot(out)) {
        std::fprintf(stderr, "walk_shot: could not write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
