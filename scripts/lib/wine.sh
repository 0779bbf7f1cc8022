# Wine for both widths, in prefixes of our own; sourced after common.sh.
#
# A template prefix per width is made once. Programs run in workers: a throw-away copy of the
# template with its own Wine server and virtual display. Workers belong to a pool, which
# scripts/with-wine makes and removes.

WINE_CACHE=$CACHE/wine-1
WINE_SERVER=/usr/lib/wine/wineserver64

# --- 32-bit Wine where the kernel runs no 32-bit code ---

# The threads of Debian 12's own qemu share one descriptor table, which Wine cannot work with.
download_qemu() {
    local state=$1/apt mirror
    mkdir -p "$state/lists/partial"
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Codename: bookworm' 'Origin: Debian' |
        sed -n 1p)
    [ -n "$mirror" ] || fail "no Debian mirror is known; run apt-get update as root"
    echo "deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "$mirror bookworm-backports main" >"$state/sources.list"
    local apt=(apt-get -qq -o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts=-
        -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state" -o APT::Sandbox::User=root)
    (cd "$state" && timeout 120 "${apt[@]}" update &&
        timeout 300 "${apt[@]}" download qemu-user/bookworm-backports) ||
        fail "cannot download qemu-user from bookworm-backports; check the network"
    dpkg-deb --fsys-tarfile "$state"/qemu-user_*.deb | tar -xO ./usr/bin/qemu-i386 >"$1/qemu-i386"
    chmod +x "$1/qemu-i386"
    rm -rf "$state"
}

make_emulated_wine() {
    local tree=$1 libraries=$1/lib/i386-linux-gnu/wine
    say "This kernel runs no 32-bit code: setting up Wine under qemu (once)"
    download_qemu "$tree"
    mkdir -p "$tree/lib/wine" "$tree/share" "$libraries"
    # Real copies, since Wine finds its tree from the resolved paths of these files.
    cp /usr/lib/wine/wine "$tree/lib/wine/"
    cp -a /usr/lib/i386-linux-gnu/wine/i386-unix "$libraries/"
    ln -s /usr/lib/i386-linux-gnu/wine/i386-windows "$libraries/"
    ln -s /usr/share/wine "$tree/share/"
    ln -s "$WINE_SERVER" "$tree/lib/wine/wineserver"
    gcc -m32 -O2 -fPIC -shared -nostdlib -fno-stack-protector -o "$tree/trap_number.so" \
        "$ROOT/scripts/wine/trap_number.c"
    # Wine starts every process through its preloader, which is where qemu comes in.
    cat >"$tree/lib/wine/wine-preloader" <<END
#!/bin/sh
export WINELOADERNOEXEC=1
exec "$tree/qemu-i386" -E LD_PRELOAD="$tree/trap_number.so" "\$@"
END
    chmod +x "$tree/lib/wine/wine-preloader"
}

# --- Prefixes ---

use_neutral_locale() {
    export LC_ALL=C.UTF-8
    unset LANGUAGE
}

# select_wine ARCH: sets the environment, and WINE to the command that runs a program.
select_wine() {
    unset WINELOADER WINESERVER WINEDLLPATH
    export WINEDEBUG=${WINEDEBUG:--all}
    # Without the debugger a crash ends the process, where it would wait in a dialog.
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe="
    # FreeType's newer TrueType interpreter keeps advance widths as designed where it smooths, and
    # hints them, or takes them from the font's table of device widths, where it does not. Wine
    # measures text the first way and draws the small sizes, which fonts ask to have unsmoothed,
    # the second, so text came out wider or narrower than measured. The classic interpreter takes
    # the second way for both, as Windows does.
    local classic=truetype:interpreter-version=35
    export FREETYPE_PROPERTIES=${FREETYPE_PROPERTIES:+$FREETYPE_PROPERTIES }$classic
    if [ "$1" = x86_64 ]; then
        export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
        WINE=("$WINELOADER")
    elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
        export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine
        WINE=("$WINELOADER")
    else
        export WINEARCH=win32
        once "$WINE_CACHE/emulated" make_emulated_wine
        WINE=("$WINE_CACHE"/emulated/lib/wine/{wine-preloader,wine})
    fi
}

# start_display FOLDER: a virtual display, whose process and number are noted in FOLDER.
start_display() {
    mkfifo "$1/display.pipe"
    env -u WINEPREFIX setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$1/display.pipe" 9>&- </dev/null >"$1/display.log" 2>&1 &
    echo $! >"$1/display.pid"
    local number
    read -r number <"$1/display.pipe" || fail "Xvfb does not start: $(cat "$1/display.log")"
    rm "$1/display.pipe"
    echo ":$number" >"$1/display"
}

# stop_worker FOLDER: ends every process of the worker and removes it.
stop_worker() {
    local -x WINEPREFIX=
    if [ -d "$1/prefix" ]; then
        WINEPREFIX=$1/prefix timeout 30 "$WINE_SERVER" -k 2>/dev/null || true
        # What a test started on the host, and any of Wine's services that outlive their server.
        kill -KILL $(grep -slzxF "WINEPREFIX=$1/prefix" /proc/[0-9]*/environ | cut -d/ -f3) \
            2>/dev/null || true
    fi
    [ ! -f "$1/display.pid" ] || kill "$(cat "$1/display.pid")" 2>/dev/null || true
    rm -rf "$1"
}

# Wine's Tahoma, the face behind "MS Shell Dlg", carries bitmaps for most sizes from 8 to 16 pixels,
# and asks to be drawn from them, unsmoothed. Wine measures its text from the outlines, though,
# whose widths differ by as much as a fifth, so its copies take their widths from the bitmaps.
copy_fonts() {
    local face
    cp /usr/share/wine/fonts/* "$1/"
    for face in tahoma tahomabd; do
        "$ROOT/scripts/wine/match-bitmap-widths" "/usr/share/wine/fonts/$face.ttf" "$1/$face.ttf"
    done
}

make_template() {
    say "Making a $WINEARCH Wine prefix (once)"
    use_neutral_locale
    start_display "$1"
    trap 'kill "$(cat "'"$1"'/display.pid")"' EXIT
    DISPLAY=$(cat "$1/display")
    export DISPLAY WINEPREFIX=$1/prefix
    mkdir "$WINEPREFIX"
    {
        timeout 600 "${WINE[@]}" wineboot -i &&
            copy_fonts "$WINEPREFIX/drive_c/windows/Fonts" &&
            timeout 120 "${WINE[@]}" regedit /S "$ROOT/scripts/wine/prefix.reg" &&
            timeout 120 "$WINE_SERVER" -w
    } 9>&- </dev/null >"$1/log" 2>&1 || fail "Wine does not start; see $1/log"
}

# The bulk of a prefix is linked; what programs rewrite is copied. Links to the user's own
# folders are replaced by empty ones.
copy_prefix() {
    local from=$1 to=$2 file
    mkdir "$to"
    cp -a "$from"/*.reg "$from/.update-timestamp" "$from/dosdevices" "$to/"
    cp -al "$from/drive_c" "$to/"
    cp --remove-destination "$from"/drive_c/windows/*.ini "$to/drive_c/windows/"
    find "$to/drive_c/users" -type l | while read -r file; do
        rm "$file"
        mkdir "$file"
    done
}

# A template is named after what it is made from, so that a change to any of that makes a new one
# on every machine, and worktrees that differ in it keep one each.
template_key() {
    {
        declare -f make_template copy_fonts
        cat "$ROOT/scripts/wine/prefix.reg" "$ROOT/scripts/wine/match-bitmap-widths"
    } | sha256sum | cut -c1-12
}

# enter_worker FOLDER: points the environment at the worker, starting it if need be.
enter_worker() {
    local worker=$1 template=$WINE_CACHE/template-$WINEARCH-$(template_key)
    export WINEPREFIX=$worker/prefix
    if [ -e "$worker/ready" ]; then
        [ ! -f "$worker/display" ] || export DISPLAY=$(cat "$worker/display")
        return
    fi
    once "$template" make_template
    stop_worker "$worker"
    mkdir "$worker"
    copy_prefix "$template/prefix" "$WINEPREFIX"
    local first=(cmd /c exit)
    if [ -n "${DISPLAY:-}" ]; then
        first=(regedit /S "$ROOT/scripts/wine/managed.reg")
    else
        start_display "$worker"
        export DISPLAY=$(cat "$worker/display") ALSA_CONFIG_PATH=$ROOT/scripts/wine/silent-alsa.conf
    fi
    # Wine's services start apart from the program, so that they do not hold its output open.
    { "$WINE_SERVER" -p && timeout 300 "${WINE[@]}" "${first[@]}"; } \
        9>&- </dev/null >"$worker/boot.log" 2>&1 ||
        fail "Wine does not start: $(cat "$worker/boot.log")"
    touch "$worker/ready"
}
