#!/bin/sh
# Installs the reference TeX math parser (the npm package katex, pinned in package.json) into
# node_modules beside this script when it is not there yet, and writes the math coverage corpus
# as node_modules/quillmere-math-corpus.json with corpus.cjs: every command of the parser's own
# tables in a small formula, with the parser's verdict on it. The math coverage test reads that
# file and skips itself without it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/node_modules/quillmere-math-corpus.json"
if [ -f "$out" ] && [ "$out" -nt "$here/corpus.cjs" ] && [ "$out" -nt "$here/package.json" ]; then
    exit 0
fi
for tool in npm node; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "fetch.sh: $tool is missing (Debian: sudo apt-get install -y nodejs npm)" >&2
        exit 1
    fi
done
cd "$here"
pinned=$(node -e 'process.stdout.write(require(process.argv[1]).dependencies.katex)' "$here/package.json")
installed=$(node -e 'try { process.stdout.write(require(process.argv[1]).version) } catch (e) {}' \
    "$here/node_modules/katex/package.json")
if [ "$installed" != "$pinned" ]; then
    npm install --no-audit --no-fund --ignore-scripts --no-save --no-package-lock
fi
node "$here/corpus.cjs" "$here" "$out.part"
mv "$out.part" "$out"
