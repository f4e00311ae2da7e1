#!/usr/bin/env bash
# The object store the tests run against: s3rver from the npm registry, pinned in
# tests/package.json and tests/package-lock.json (tests/node_modules is not kept in
# git). Installed only when missing or when the lock file changed since the last
# install, which the stamp in node_modules remembers. Run by the test command only:
# starting the program never needs it.
set -euo pipefail
cd "$(dirname "$0")/../tests"
lock_sum="$(sha256sum package-lock.json | cut -d' ' -f1)"
stamp=node_modules/.pelorin-lock-sha256
if [ ! -x node_modules/.bin/s3rver ] || [ "$(cat "$stamp" 2>/dev/null)" != "$lock_sum" ]; then
  npm ci --no-audit --no-fund
  echo "$lock_sum" >"$stamp"
fi
