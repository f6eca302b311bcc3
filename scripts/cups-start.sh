#!/usr/bin/env bash
# Starts a private CUPS scheduler with two PDF queues (cups-pdf) for the
# printing tests, apart from any CUPS the machine runs itself: its own
# configuration, spool and socket below one folder, no network port.
#
#   eval "$(scripts/cups-start.sh)"     # then run ctest in the same shell
#   scripts/cups-start.sh stop          # ends the scheduler it started
#
# Prints the shell exports the tests read: CUPS_SERVER (the scheduler's
# socket, which every CUPS client of the test run then talks to) and
# TOLVI_CUPS_PDF_DIR (the folder the queues write their PDFs into). The
# queues are tolvi-pdf-a (the default printer, A4) and tolvi-pdf-b.
#
# cups-pdf writes its files as root, so this needs root (CI runs as root).
# Run by anyone else it prints a note on stderr and no exports: the tests
# that need the queues then skip and say why.
set -euo pipefail
base="${TOLVI_CUPS_DIR:-/tmp/tolvi-cups}"
socket="$base/cups.sock"
pdfdir="$base/pdf"

stop() {
    if [ -f "$base/cupsd.pid" ]; then
        kill "$(cat "$base/cupsd.pid")" 2>/dev/null || true
        rm -f "$base/cupsd.pid"
    fi
}

if [ "${1:-}" = stop ]; then
    stop
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "cups-start.sh: not root, no private CUPS started; the tests that print through CUPS will skip" >&2
    exit 0
fi
for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf; do
    if [ ! -x "$tool" ]; then
        echo "cups-start.sh: $tool missing (install cups and printer-driver-cups-pdf)" >&2
        exit 1
    fi
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd

stop
mkdir -p "$base"/{etc/ppd,spool/tmp,cache,state,log} "$pdfdir"
# Filters run as user lp; they read the spool and write below it.
chmod 0755 "$base" "$base/etc" "$base/cache" "$base/state"
chown root:lp "$base/spool" "$base/spool/tmp" "$base/cache"
chmod 0770 "$base/spool" "$base/spool/tmp" "$base/cache"
chmod 0777 "$pdfdir"
rm -f "$base/etc/printers.conf"* "$pdfdir"/*.pdf

cat >"$base/etc/cups-files.conf" <<EOF
ServerRoot $base/etc
RequestRoot $base/spool
TempDir $base/spool/tmp
CacheDir $base/cache
StateDir $base/state
ErrorLog $base/log/error_log
AccessLog $base/log/access_log
PageLog $base/log/page_log
User lp
Group lp
SystemGroup root
EOF
cat >"$base/etc/cupsd.conf" <<EOF
Listen $socket
Browsing Off
WebInterface No
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
# cups-pdf reads /etc/cups/cups-pdf-NAME.conf for a queue whose device is
# cups-pdf:/NAME: both queues write into the one known folder.
for q in a b; do
    cat >"/etc/cups/cups-pdf-tolvi-$q.conf" <<EOF
Out $pdfdir
AnonDirName $pdfdir
Label 1
UserUMask 0000
Log $base/log
EOF
done

/usr/sbin/cupsd -f -c "$base/etc/cupsd.conf" -s "$base/etc/cups-files.conf" \
    >"$base/log/cupsd.out" 2>&1 &
echo $! >"$base/cupsd.pid"
for _ in $(seq 50); do
    [ -S "$socket" ] && break
    sleep 0.1
done
if [ ! -S "$socket" ]; then
    echo "cups-start.sh: cupsd did not start:" >&2
    cat "$base/log/cupsd.out" "$base/log/error_log" >&2 2>/dev/null || true
    exit 1
fi
export CUPS_SERVER="$socket"
for q in a b; do
    # (lpadmin warns that printer drivers are deprecated; cups-pdf has no other way.)
    # pdftocairo keeps the text of the job readable in the PDF written; the
    # other renderers leave glyphs that pdftotext cannot read back.
    /usr/sbin/lpadmin -p "tolvi-pdf-$q" -E -v "cups-pdf:/tolvi-$q" -P "$ppd" -o PageSize=A4 \
        -o pdftops-renderer-default=pdftocairo 2> >(grep -v deprecated >&2)
done
/usr/sbin/lpadmin -d tolvi-pdf-a
echo "export CUPS_SERVER='$socket'"
echo "export TOLVI_CUPS_PDF_DIR='$pdfdir'"
