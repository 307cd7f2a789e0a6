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
module_path=/usr/lib/softhsm/libsofthsm2.so
verified() { osslsigncode verify -CAfile ca.pem -TSA-CAfile ca.pem -in "$1" 2>&1 | grep -q '^Signature verification: ok'; }

# 1. A program signed and time-stamped; the signature verifies against the authority.
cp "$bin/install.exe" one.exe
said=$("$paktool" sign one.exe "${key[@]}" --name "Demo Quest" --url https://example.com 2>&1) ||
  fail "sign: $said"
says "$said" "signed one.exe, time-stamped"
verified one.exe || fail "osslsigncode does not verify what paktool signed"
! compgen -G "one.exe.paktool-signing*" >/dev/null || fail "the signing copy was left"

# 2. A file signed already: refused as it is, replaced or added to on request.
cp one.exe before.exe
refused "is signed already: --replace drops that signature" sign one.exe "${key[@]}"
cmp -s one.exe before.exe || fail "a refused signing changed the file"
"$paktool" sign one.exe "${key[@]}" --replace >/dev/null || fail "--replace"
verified one.exe || fail "the replaced signature does not verify"
"$paktool" sign one.exe "${key[@]}" --add >/dev/null || fail "--add"
# --add nests: both signatures stay and verify (a second that replaced the first would leave one).
osslsigncode verify -CAfile ca.pem -TSA-CAfile ca.pem -in one.exe 2>&1 |
  grep -q "^Number of verified signatures: 2" || fail "--add did not keep both signatures"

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

# 3b. The password from the environment never touches the disk, even in another user's
# folder made in advance; a time-stamp list of two addresses is read (it once spun for ever).
mkdir -p own-tmp && chmod 700 own-tmp
mkdir -p own-tmp/paktool-pass-planted && mkfifo own-tmp/paktool-pass-planted/password
cp "$bin/install.exe" four.exe
P12_PASS='a pass phrase' TMPDIR="$work/own-tmp" timeout 60 "$paktool" sign four.exe --pkcs12 code.p12 \
  --password-env P12_PASS >/dev/null || fail "--password-env with a planted folder"
[ "$(ls -A own-tmp)" = paktool-pass-planted ] && [ "$(ls -A own-tmp/paktool-pass-planted)" = password ] ||
  fail "signing wrote into the temporary folder: $(ls -AR own-tmp)"
status=0
said=$(timeout 20 "$paktool" sign four.exe --timestamp http://a.invalid,http://b.invalid 2>&1) || status=$?
[ $status = 2 ] || fail "--timestamp A,B without a key: not the usage error (124: it hung): $said"
# A PIN written into a token's address is never shown.
said=$(timeout 60 "$paktool" sign four.exe --replace --pkcs11-module "$module_path" \
  --key "pkcs11:token=nope;object=code;type=private;pin-value=98765" --cert code.pem 2>&1) &&
  fail "a token that does not exist signed"
! grep -q 98765 <<<"$said" || fail "the PIN was shown: $said"
says "$said" "four.exe was not signed and is as it was"

# 3c. A stop while osslsigncode waits on a time-stamp server that never answers: osslsigncode
# ends, its copy and the password go, the file stays as it was.
python3 - > stall.port <<'PY' &
import socket, sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
print(s.getsockname()[1], flush=True)
c, _ = s.accept()
open("stall.connected", "w").write("1")
import time; time.sleep(300)  # holds the request, answers nothing
PY
stall=$!
for _ in $(seq 500); do [ -s stall.port ] && break; sleep 0.02; done
cp "$bin/install.exe" five.exe && cp five.exe five.orig
P12_PASS='a pass phrase' "$paktool" sign five.exe --pkcs12 code.p12 --password-env P12_PASS \
  --timestamp "http://127.0.0.1:$(cat stall.port)/,http://127.0.0.1:1/" > stop.log 2>&1 &
signer=$!
for _ in $(seq 1500); do [ -e stall.connected ] && break; sleep 0.02; done
[ -e stall.connected ] || fail "osslsigncode never asked the time-stamp server"
kill -TERM "$signer" || fail "signing ended before the stop: $(cat stop.log)"
# It ends at once (osslsigncode ended with it), not when the time-stamp server gives up.
for _ in $(seq 1000); do kill -0 "$signer" 2>/dev/null || break; sleep 0.02; done
if kill -0 "$signer" 2>/dev/null; then
  fail "a stopped signing still runs 20 s later"
  pkill -f "osslsigncode sign.*five.exe" || true
fi
! wait "$signer" || fail "a stopped signing ended with 0"
kill "$stall" 2>/dev/null || true; wait "$stall" 2>/dev/null || true
! pgrep -f "osslsigncode sign.*five.exe" >/dev/null || fail "osslsigncode still runs after the stop"
! compgen -G "five.exe.paktool-signing*" >/dev/null || fail "the signing copy was left: $(ls -d five.exe.*)"
cmp -s five.exe five.orig || fail "a stopped signing changed the file"
says "$(cat stop.log)" "interrupted"

# 4. A key in a token (SoftHSM through OpenSSL's PKCS#11 engine).
module=$module_path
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
demo_source "$src" programs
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
