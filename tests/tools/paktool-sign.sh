#!/usr/bin/env bash
# paktool sign and disc --sign with a test certificate authority made here by openssl: a
# PKCS#12 file, osslsigncode's own offline time-stamp authority and a key in a SoftHSM token;
# what check says of signed, unsigned and changed programs; the disc's own icon.
#   paktool-sign.sh PAKTOOL ROOT BIN
set -euo pipefail
paktool=$(readlink -f "$1") root=$(readlink -f "$2") bin=$(readlink -f "$3")
source "$(dirname "$0")/common.sh"
cd "$work"

# The authority, a code-signing certificate and a time-stamp authority's.
cat > ca.cnf <<'EOF'
[req]
distinguished_name = dn
[dn]
[ca]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
[code]
basicConstraints = CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
[tsa]
basicConstraints = CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
EOF
quiet() { "$@" >/dev/null 2>&1 || { echo "FAILED: $*"; exit 1; }; }
quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 \
  -subj "/CN=Test Root" -config ca.cnf -extensions ca
for who in "code|/CN=OC Demo Publisher/O=OC Demo" "tsa|/CN=Test TSA"; do
  name=${who%%|*}
  quiet openssl req -newkey rsa:2048 -nodes -keyout "$name.key" -out "$name.csr" -subj "${who#*|}"
  quiet openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial \
    -out "$name.pem" -days 30 -extfile ca.cnf -extensions "$name"
done
printf 'a pass phrase' > pass.txt
quiet openssl pkcs12 -export -in code.pem -inkey code.key -certfile ca.pem -out code.p12 \
  -passout file:pass.txt
key=(--pkcs12 code.p12 --password-file pass.txt --tsa-cert tsa.pem --tsa-key tsa.key)
verified() { osslsigncode verify -CAfile ca.pem -TSA-CAfile ca.pem -in "$1" 2>&1 | grep -q '^Signature verification: ok'; }

# 1. A program signed and time-stamped; the signature verifies against the authority.
cp "$bin/install.exe" one.exe
said=$("$paktool" sign one.exe "${key[@]}" --name "Demo Quest" --url https://example.com 2>&1) ||
  fail "sign: $said"
says "$said" "signed one.exe, time-stamped"
verified one.exe || fail "osslsigncode does not verify what paktool signed"
[ ! -e one.exe.paktool-signing ] || fail "the signing copy was left"

# 2. A file signed already: refused as it is, replaced or added to on request.
cp one.exe before.exe
refused "is signed already: --replace drops that signature" sign one.exe "${key[@]}"
cmp -s one.exe before.exe || fail "a refused signing changed the file"
"$paktool" sign one.exe "${key[@]}" --replace >/dev/null || fail "--replace"
verified one.exe || fail "the replaced signature does not verify"
"$paktool" sign one.exe "${key[@]}" --add >/dev/null || fail "--add"

# 3. Failures leave the file as it was and never show the password.
cp "$bin/install.exe" two.exe
cp two.exe two.orig
printf 'the wrong one' > wrong.txt
said=$("$paktool" sign two.exe --pkcs12 code.p12 --password-file wrong.txt 2>&1) && fail "a wrong password signed"
says "$said" "two.exe was not signed and is as it was"
grep -q "the wrong one" <<<"$said" && fail "the password was shown: $said"
refused "was not signed and is as it was" sign two.exe --pkcs12 missing.p12 --password-file pass.txt
refused "P12_PASS that --password-env names is not set" sign two.exe --pkcs12 code.p12 --password-env P12_PASS
refused "is no Windows program" sign pass.txt --pkcs12 code.p12 --password-file pass.txt
cmp -s two.exe two.orig || fail "a failed signing changed the file"
P12_PASS='a pass phrase' "$paktool" sign two.exe --pkcs12 code.p12 --password-env P12_PASS >/dev/null ||
  fail "--password-env"
osslsigncode verify -in two.exe 2>&1 | grep -q "Timestamp time" && fail "a time stamp that was not asked for"
osslsigncode verify -CAfile ca.pem -in two.exe 2>&1 | grep -q '^Signature verification: ok' ||
  fail "the password from the environment did not sign"

# 4. A key in a token (SoftHSM through OpenSSL's PKCS#11 engine).
module=/usr/lib/softhsm/libsofthsm2.so
export SOFTHSM2_CONF="$work/softhsm2.conf"
mkdir -p tokens
echo "directories.tokendir = $work/tokens" > "$SOFTHSM2_CONF"
quiet softhsm2-util --init-token --free --label oc --pin 1234 --so-pin 5678
quiet openssl pkcs8 -topk8 -nocrypt -in code.key -out code.p8
quiet softhsm2-util --import code.p8 --token oc --label code --id 01 --pin 1234
cp "$bin/install.exe" three.exe
said=$(PIN=1234 "$paktool" sign three.exe --pkcs11-module "$module" \
  --key "pkcs11:token=oc;object=code;type=private" --cert code.pem --password-env PIN 2>&1) ||
  fail "signing with the token: $said"
osslsigncode verify -CAfile ca.pem -in three.exe 2>&1 | grep -q '^Signature verification: ok' ||
  fail "the token's signature does not verify"

# 5. disc --sign, the icon, and what check says of signed, unsigned and changed programs.
src=source
mkdir -p "$src/files"
cp "$root/demo/install.ini" "$src/"
cp -r "$root/demo/pictures" "$src/"
cp "$bin/fake_installer.exe" "$src/files/setup.exe"
cp "$bin/fake_uninstaller.exe" "$src/files/uninst.exe"
cp "$bin/DSETUP.dll" "$bin/dsetup32.dll" "$src/files/"
echo manual > "$src/files/manual.txt"
python3 - "$src/icon.ico" <<'PY'
import struct, sys
sizes = [16, 32, 48, 256]
out = struct.pack('<HHH', 0, 1, len(sizes))
images, offset = b'', 6 + 16 * len(sizes)
for s in sizes:
    png = b'\x89PNG\r\n\x1a\n' + bytes(16)  # the entries' bytes are not looked into
    out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(png), offset + len(images))
    images += png
open(sys.argv[1], 'wb').write(out + images)
PY
report=$("$paktool" disc "$src" -o signed --exe "$bin/install.exe" --sign "${key[@]}" 2>&1) ||
  fail "disc --sign: $report"
verified signed/install.exe || fail "the disc's install.exe does not verify"
says "$report" "signed signed/install.exe, time-stamped" \
  "install.exe: signed by /CN=OC Demo Publisher/O=OC Demo, time-stamped" \
  "warning: setup.exe is unsigned" "icon.ico: the disc's icon, 4 size(s)"
printf '[autorun]\r\nopen=install.exe\r\nicon=icon.ico\r\nlabel=デモクエスト\r\naction=デモクエスト\r\n' |
  iconv -t CP932 | cmp -s - signed/autorun.inf || fail "autorun.inf does not name the icon"
cmp -s "$src/icon.ico" signed/icon.ico || fail "the icon changed on the way"
# The signed programs start and show their menu, as a player starts them: the 64-bit build
# and the shipping 32-bit one.
played=$("$root/scripts/play" signed --lang en_US --shot "$work/signed.png" 2>&1) ||
  fail "the signed 64-bit menu did not start: $(tail -5 <<<"$played")"
says "$played" 'the menu: "デモクエスト Setup (Ver.1.0)"'

"$paktool" disc "$src" -o signed32 --exe "$root/build/i686/bin/install.exe" --sign "${key[@]}" \
  >signed32.log 2>&1 || fail "disc --sign of the 32-bit program: $(tail -3 signed32.log)"
verified signed32/install.exe || fail "the 32-bit install.exe does not verify"
played=$("$root/scripts/play" signed32 --lang en_US --shot "$work/signed32.png" 2>&1) ||
  fail "the signed 32-bit menu did not start: $(tail -5 <<<"$played")"
says "$played" 'the menu: "デモクエスト Setup (Ver.1.0)"'
[ -s "$work/signed32.png" ] || fail "no screenshot of the signed 32-bit menu"
# One byte changed after signing.
python3 -c "
import sys
p = sys.argv[1]; b = bytearray(open(p, 'rb').read()); b[0x400] ^= 1; open(p, 'wb').write(b)" signed/install.exe
refused "install.exe was changed after it was signed" check signed
# Unsigned: a warning that says what Windows does.
"$paktool" disc "$src" -o unsigned --exe "$bin/install.exe" > unsigned.log 2>&1 || fail "an unsigned disc"
says "$(cat unsigned.log)" "warning: install.exe is unsigned: Windows names no publisher for it"
# An icon that is none.
echo "not an icon" > "$src/icon.ico"
refused "icon.ico is no icon file" disc "$src" -o badicon --exe "$bin/install.exe"
refused "--sign needs the options of sign" disc "$src" -o x --exe "$bin/install.exe" --sign

finish
