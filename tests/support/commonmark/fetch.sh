#!/bin/sh
# Installs the CommonMark reference examples (the npm package commonmark-spec, pinned in
# package.json) into node_modules beside this script when they are not there yet, and writes
# them as node_modules/commonmark-spec/spec.json with the package's own extractor (the arrows
# that stand for tabs in the examples' text become tabs). The markdown tests read that file and
# skip themselves without it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/node_modules/commonmark-spec/spec.json"
if [ -f "$out" ]; then
    exit 0
fi
for tool in npm node; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "fetch.sh: $tool is missing (Debian: sudo apt-get install -y nodejs npm)" >&2
        exit 1
    fi
done
cd "$here"
if [ ! -f "$here/node_modules/commonmark-spec/spec.txt" ]; then
    npm install --no-audit --no-fund --ignore-scripts --no-save --no-package-lock
fi
node -e '
const spec = require(process.argv[1]);
const tab = (s) => s.replace(/\u2192/g, "\t");
const examples = spec.tests.map((t) => ({markdown: tab(t.markdown), html: tab(t.html), example: t.number, section: t.section}));
require("fs").writeFileSync(process.argv[2], JSON.stringify(examples, null, 1));
' "$here/node_modules/commonmark-spec" "$out"
