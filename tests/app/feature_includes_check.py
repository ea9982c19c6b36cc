#!/usr/bin/env python3
"""Fails when a file of one feature includes a file of another feature, or when a file of
app/core/ includes a feature or the route table.

A feature is a folder app/features/<name>/. Features reach each other only through routes
(app/core/navigation/routes.h) and services; a piece that several features use lives below them,
in app/core/ (app/core/shared_ui/ for shared pieces of screens; app/core/README.md says where),
and nothing in app/core/ reaches up to app/features/ or app/routes/.

    feature_includes_check.py SOURCE_DIR     check the tree, print each offending include
    feature_includes_check.py --self-test    check the checker against small trees of its own

Both quoted and angled includes are read, and a relative include is resolved against the
including file's folder, so "../other/x.h" is caught too.
"""
import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)
FEATURES = "app/features/"
CORE = "app/core/"
ABOVE_CORE = ("app/features/", "app/routes/")


def feature_of(path):
    """The feature folder a repository path lies in, or None."""
    if not path.startswith(FEATURES):
        return None
    rest = path[len(FEATURES):]
    return rest.split("/", 1)[0] if "/" in rest else None


def strip_comments(text):
    """The text with // and /* */ comments blanked, so a commented-out include is not read."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


def resolve(including, target, root):
    """The repository path an include names: a path from the root as written, else (when a file
    by that name sits beside the including file) the path relative to its folder."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, "/")
    if not target.startswith("app/") and os.path.exists(os.path.join(root, beside)):
        return beside
    return os.path.normpath(target).replace(os.sep, "/")


def scan(root):
    """The offences, as "file:line: includes target (why)" lines. There are no exceptions: a piece
    that a second feature needs moves below both."""
    offences = []
    for path, line, target in includes(root, FEATURES):
        own, other = feature_of(path), feature_of(target)
        if other is None or other == own:
            continue
        offences.append(f"{path}:{line}: includes {target} (feature '{own}' reaches into '{other}')")
    for path, line, target in includes(root, CORE):
        if target.startswith(ABOVE_CORE):
            offences.append(f"{path}:{line}: includes {target} (app/core reaches up above itself)")
    return sorted(offences)


def includes(root, under):
    """(file, line, resolved target) of every include in the sources under `under`."""
    for folder, _, files in os.walk(os.path.join(root, under)):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(folder, name)
            path = os.path.relpath(full, root).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                text = strip_comments(f.read())
            for match in INCLUDE.finditer(text):
                yield path, text.count("\n", 0, match.start()) + 1, resolve(path, match.group(1), root)


def check(root):
    offences = scan(root)
    for line in offences:
        print(line)
    if offences:
        print(f"\n{len(offences)} include(s) cross the layers. Move what several features use below "
              "them (app/core/README.md, 'Where a shared piece goes'), or reach the other feature "
              "through its route.")
    return 1 if offences else 0


def self_test():
    cases = [
        # (file, its text, offending targets expected)
        ("app/features/a/x.cpp", '#include "app/features/a/y.h"\n', []),
        ("app/features/a/x.cpp", '#include "app/features/b/y.h"\n', ["app/features/b/y.h"]),
        ("app/features/a/x.h", '#include <app/features/b/y.h>\n', ["app/features/b/y.h"]),
        ("app/features/a/x.cpp", '#include "../b/y.h"\n', ["app/features/b/y.h"]),
        ("app/features/a/x.cpp", '#include "app/core/screen/bind.h"\n', []),
        ("app/features/a/x.cpp", '// #include "app/features/b/y.h"\n', []),
        ("app/features/a/x.cpp", '/* old:\n#include "app/features/b/y.h"\n*/\n', []),
        ("app/features/a/x.cpp", '#include "app/features/b/frame.h"\n', ["app/features/b/frame.h"]),
        ("app/features/a/deep/x.cpp", '  #  include "app/features/b/y.h"\n', ["app/features/b/y.h"]),
        ("app/core/z/x.cpp", '#include "app/features/b/y.h"\n', ["app/features/b/y.h"]),
        ("app/core/z/x.cpp", '#include "app/routes/app_pages.h"\n', ["app/routes/app_pages.h"]),
        ("app/core/z/x.cpp", '#include "app/core/screen/bind.h"\n', []),
        ("app/routes/x.cpp", '#include "app/features/b/y.h"\n', []),
    ]
    failures = 0
    for number, (path, text, expected) in enumerate(cases):
        with tempfile.TemporaryDirectory() as root:
            for made in (path, "app/features/b/y.h", "app/features/b/frame.h", "app/features/a/y.h"):
                os.makedirs(os.path.join(root, os.path.dirname(made)), exist_ok=True)
                with open(os.path.join(root, made), "w") as f:
                    f.write(text if made == path else "#pragma once\n")
            offences = scan(root)
            found = [line.split(" includes ")[1].split(" ")[0] for line in offences]
            if found != expected:
                failures += 1
                print(f"case {number} ({path}: {text!r}): expected {expected}, found {found}")
    print("self-test:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(check(sys.argv[1]))
