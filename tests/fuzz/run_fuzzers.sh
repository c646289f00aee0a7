#!/bin/sh
# Builds the libFuzzer targets of the file readers with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a short, bounded time.
#   FUZZ_SECONDS    seconds per target (default 5)
#   FUZZ_BUILD_DIR  where to build and keep the corpora (default: a new temp dir)
#   CXX_FUZZ        the compiler (default clang++)
#   CORVEL_DECODER  the picture decoder program the open's target starts
# Exits non-zero when a target fails to build or finds a crash.
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${FUZZ_SECONDS:-5}
cxx=${CXX_FUZZ:-clang++}
out=${FUZZ_BUILD_DIR:-}
if [ -z "$out" ]; then
    out=$(mktemp -d "${TMPDIR:-/tmp}/corvel-fuzz-XXXXXX") || exit 1
fi
mkdir -p "$out" || exit 1

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "run_fuzzers: $cxx not found" >&2
    exit 1
fi

flags="-std=c++17 -g -O1 -ffp-contract=off -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
files="$root/core/files"

# Seed inputs: a minimal PNG (with and without a comment chunk), a JFIF header
# with and without a comment segment, and a preferences file.
seed() { # dir name printf-format
    mkdir -p "$out/corpus-$1"
    printf "$3" > "$out/corpus-$1/$2"
}
png_head='\211PNG\r\n\032\n\000\000\000\rIHDR\000\000\000\001\000\000\000\001\010\000\000\000\000:~\233U\000\000\000\nIDATx\234c`\000\000\000\002\000\001H\257\244q'
png_iend='\000\000\000\000IEND\256B`\202'
seed png plain "$png_head$png_iend"
seed png comment "$png_head\000\000\000\022tEXtComment\000bRGB 0 0 0\000\000\000\000$png_iend"
jfif='\377\330\377\340\000\020JFIF\000\001\001\001\000H\000H\000\000'
seed jpg plain "$jfif\377\333\000\003\000\377\331"
seed jpg comment "$jfif\377\376\000\014bRGB 0 0 0\377\331"
seed config default '#Corvel 1.0 configuration file\nUndoPercent = 30\n'
seed config saved 'UndoPercent = 45 #UndoPercent\n'
seed config continued 'a = 1\n  2\n# c\n\nb := 3 // x\nEndConfigFile\nc = 4\n'
# The open's seeds: the first byte picks the extension (0 .png, 1 .jpg).
seed picture png "\000$png_head$png_iend"
seed picture jpg "\001$jfif\377\333\000\003\000\377\331"
seed picture bmp '\002BM\106\000\000\000\000\000\000\000\066\000\000\000\050\000\000\000\001\000\000\000\001\000\000\000\001\000\030\000\000\000\000\000\020\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\001\002\003\000'

status=0
run_target() { # name corpus dict sources...
    name=$1 corpus=$2 dict=$3
    shift 3
    echo "== $name: building"
    if ! $cxx $flags "$here/$name.cpp" "$@" -o "$out/$name" 2>"$out/$name.build.log"; then
        cat "$out/$name.build.log" >&2
        echo "== $name: BUILD FAILED" >&2
        status=1
        return
    fi
    echo "== $name: running for ${seconds}s"
    (cd "$out" && ASAN_OPTIONS=detect_leaks=1 ./"$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=4096 -dict="$here/$dict" -artifact_prefix="$out/$name-" \
        "corpus-$corpus" >"$out/$name.log" 2>&1)
    rc=$?
    if [ $rc -ne 0 ]; then
        tail -n 60 "$out/$name.log" >&2
        echo "== $name: FAILED (exit $rc); crash input under $out/$name-*" >&2
        status=1
    else
        grep -E '^Done|stat::number_of_executed_units' "$out/$name.log" | tail -n 1
        echo "== $name: clean"
    fi
}

run_target fuzz_config config config.dict "$files/ConfigFile.cpp" "$files/RegularFile.cpp"
run_target fuzz_png_comment png png.dict "$files/MetadataHandler.cpp" "$files/Log.cpp" "$root/platform/SafeFile.cpp" "$files/RegularFile.cpp"
run_target fuzz_jpg_comment jpg jpg.dict "$files/MetadataHandler.cpp" "$files/Log.cpp" "$root/platform/SafeFile.cpp" "$files/RegularFile.cpp"
run_target fuzz_jpeg_structure jpg jpg.dict "$files/JpegStructure.cpp"
if [ -n "${CORVEL_DECODER:-}" ] && [ -x "$CORVEL_DECODER" ]; then
    run_target fuzz_picture_open picture png.dict "$files/PictureDecoder.cpp" "$files/RegularFile.cpp"
else
    echo "== fuzz_picture_open: CORVEL_DECODER not set, skipped" >&2
fi

echo "build and corpora: $out"
exit $status
