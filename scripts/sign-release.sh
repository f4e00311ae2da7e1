#!/usr/bin/env bash
# Signs a release of the program for the self-update.
#
#   scripts/sign-release.sh KEY.pem PROGRAM VERSION [OUT]
#       writes OUT (default PROGRAM.sig): the release's version and an Ed25519
#       signature over "pelorin-update\nversion VERSION\nsha256 <SHA-256 of PROGRAM>\n".
#       Upload PROGRAM and OUT to the update bucket under the executable's name and
#       that name + ".sig". The program installs a release only when the signature
#       verifies and VERSION is newer than its own.
#   scripts/sign-release.sh --public-key KEY.pem
#       prints the public key as 64 hex digits, the value of UpdatePublicKey.
#
# A key pair is made once, and the private key kept off the build machines:
#   openssl genpkey -algorithm ed25519 -out release-key.pem
set -euo pipefail

hex() { od -An -tx1 -v | tr -d ' \n'; }

if [[ ${1:-} == --public-key ]]; then
    [[ $# -eq 2 ]] || { echo "kullanım: $0 --public-key KEY.pem" >&2; exit 2; }
    # The raw key is the last 32 bytes of its DER form.
    openssl pkey -in "$2" -pubout -outform DER | tail -c 32 | hex
    echo
    exit 0
fi

[[ $# -eq 3 || $# -eq 4 ]] || { echo "kullanım: $0 KEY.pem PROGRAM VERSION [OUT]" >&2; exit 2; }
key=$1 program=$2 version=$3 out=${4:-$2.sig}
if ! [[ $version =~ ^[0-9]{1,9}(\.[0-9]{1,9}){0,3}$ ]]; then
    echo "sürüm bir ile dört arası noktalı sayı olmalı: $version" >&2
    exit 2
fi
[[ -f $program ]] || { echo "program bulunamadı: $program" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hash=$(openssl dgst -sha256 -r "$program" | cut -d' ' -f1)
printf 'pelorin-update\nversion %s\nsha256 %s\n' "$version" "$hash" > "$work/signed"
openssl pkeyutl -sign -inkey "$key" -rawin -in "$work/signed" -out "$work/sig"
[[ $(stat -c %s "$work/sig") -eq 64 ]] || { echo "imza 64 bayt değil: anahtar Ed25519 mu?" >&2; exit 1; }
printf 'version %s\nsignature %s\n' "$version" "$(hex < "$work/sig")" > "$out.tmp"
mv "$out.tmp" "$out"
echo "$out: sürüm $version, sha256 $hash"
