#!/usr/bin/env bash
# Fails when the configured build uses something that scripts/deps.sh does not install: a CMake
# package (the config file of every <Name>_DIR cache entry) or a file the generated build reads,
# runs or links (the CMake modules configuration read, compiler, tools, libraries). Each file is
# mapped to its Debian package with dpkg -S; the package must be one deps.sh names or one they
# pull in through Depends and Pre-Depends (deps.sh installs without recommended packages).
# Anything else was on this machine by chance and is missing on a fresh one. Libraries that a
# find module found but nothing links (FindOpenGL's GLU and EGL) do not count.
# Usage: scripts/check-packages.sh [BUILD_DIR]     (default: build; Ninja generator)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cache=$build/CMakeCache.txt
if [ ! -f "$cache" ] || [ ! -f "$build/build.ninja" ]; then
    echo "check-packages: no Ninja build configured in $build" >&2
    exit 2
fi

# The files the build found, one per line.
found_files() {
    local name value lower f
    # CMake packages: <Name>_DIR:PATH=<folder with NameConfig.cmake or name-config.cmake>
    sed -n 's/^\([A-Za-z0-9_.+-]*\)_DIR:PATH=\(\/.*\)$/\1 \2/p' "$cache" | while read -r name value; do
        lower=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]')
        for f in "$value/${name}Config.cmake" "$value/${lower}-config.cmake"; do
            if [ -f "$f" ]; then
                echo "$f"
                break
            fi
        done
    done
    # system files named by the generated build: what configuration read (it re-runs when they
    # change), the compiler and tools, the libraries on link lines
    cat "$build/build.ninja" "$build/CMakeFiles/rules.ninja" |
        grep -oE '(^|[ :=;"])/(usr|bin|lib|sbin|opt|etc)/[^] :;$"'"'"']+' | sed 's/^[ :=;"]//' | sort -u |
        while read -r f; do
            case "$f" in "$root"/* | "$build"/*) continue ;; esac
            [ -f "$f" ] && echo "$f"
        done
    return 0
}

# "file<TAB>owning packages" for the files on stdin (no packages: none owns it). Tries each path as
# found, without the merged /usr prefix, and the target of a symbolic link (alternatives such as
# /usr/bin/c++); one dpkg -S for all of them.
owners() {
    local f real c
    local -a pairs=()
    while read -r f; do
        real=$(readlink -f "$f")
        for c in "$f" "$real"; do
            pairs+=("$f	$c")
            case "$c" in /usr/lib/* | /usr/bin/* | /usr/sbin/*) pairs+=("$f	${c#/usr}") ;; esac
        done
    done
    [ ${#pairs[@]} -gt 0 ] || return 0
    # "pkg[:arch][, pkg...]: path"; diversion lines do not match
    printf '%s\n' "${pairs[@]}" | cut -f2 | sort -u | xargs -d '\n' dpkg -S 2>/dev/null |
        grep -E '^[a-z0-9][^ ]*(, [^ ]+)*: /' | awk -v pairs="$(printf '%s\n' "${pairs[@]}")" '
        {
            i = index($0, ": /")
            owner[substr($0, i + 2)] = substr($0, 1, i - 1)
        }
        END {
            n = split(pairs, lines, "\n")
            for (i = 1; i <= n; i++) {
                split(lines[i], fc, "\t")
                if (fc[1] == "" || (fc[1] in done)) continue
                if (fc[2] in owner) {
                    done[fc[1]] = 1
                    p = owner[fc[2]]
                    gsub(/:[a-z0-9-]+/, "", p); gsub(/,/, "", p)
                    print fc[1] "\t" p
                }
            }
            for (i = 1; i <= n; i++) {
                split(lines[i], fc, "\t")
                if (fc[1] != "" && !(fc[1] in done)) { done[fc[1]] = 1; print fc[1] "\t" }
            }
        }'
}

# Installed packages reachable from the names given on stdin through Depends and Pre-Depends.
# For a choice "a | b" the first alternative is followed (apt installs it on a fresh machine);
# only when it is not installed here are the installed ones followed. Virtual names lead to
# the installed packages that provide them.
closure() {
    local roots
    roots=$(tr '\n' ' ')
    dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
        awk -F'\t' -v roots="$roots" '
        function bare(s) {
            sub(/^[ \t]+/, "", s); sub(/[ \t(].*$/, "", s); sub(/:.*$/, "", s)
            return s
        }
        function targets(name, out,    k, list, i, n) {
            # installed package names that satisfy "name" (itself, or its providers)
            k = 0
            if (name in installed) out[++k] = name
            if (name in providers) {
                n = split(providers[name], list, " ")
                for (i = 1; i <= n; i++) out[++k] = list[i]
            }
            return k
        }
        $1 ~ /^ii/ {
            installed[$2] = 1
            deps[$2] = $4
            n = split($3, prov, ",")
            for (i = 1; i <= n; i++) {
                v = bare(prov[i])
                if (v != "") providers[v] = providers[v] " " $2
            }
        }
        END {
            n = split(roots, queue, " ")
            for (i = 1; i <= n; i++) if (queue[i] != "") seen[queue[i]] = 1
            head = 1
            while (head <= n) {
                p = queue[head++]
                if (p == "" || !(p in installed)) continue
                print p
                c = split(deps[p], clauses, ",")
                for (j = 1; j <= c; j++) {
                    a = split(clauses[j], alts, "|")
                    delete hits
                    k = targets(bare(alts[1]), hits)
                    for (m = 2; k == 0 && m <= a; m++)
                        k = targets(bare(alts[m]), hits)
                    for (m = 1; m <= k; m++)
                        if (!(hits[m] in seen)) { seen[hits[m]] = 1; queue[++n] = hits[m] }
                }
            }
        }'
}

named=$("$root/scripts/deps.sh" --list)
missing_roots=$(printf '%s\n' "$named" | while read -r p; do
    dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii' || echo "$p"
done)
if [ -n "$missing_roots" ]; then
    echo "check-packages: not installed, run scripts/deps.sh first: $(echo $missing_roots)" >&2
    exit 2
fi
reachable=$(printf '%s\n' "$named" | closure | sort -u)

status=0
checked=0
declare -A reported=()
while IFS=$'\t' read -r file packages; do
    checked=$((checked + 1))
    if [ -z "$packages" ]; then
        echo "check-packages: $file belongs to no Debian package" >&2
        status=1
        continue
    fi
    ok=0
    for p in $packages; do
        grep -qxF "$p" <<<"$reachable" && ok=1
    done
    if [ $ok -eq 0 ] && [ -z "${reported[$packages]:-}" ]; then
        reported[$packages]=1
        echo "check-packages: $packages ($file) is not installed by scripts/deps.sh" >&2
        status=1
    fi
done < <(found_files | sort -u | owners)

if [ $status -eq 0 ]; then
    echo "check-packages: $checked files the build found, all from packages scripts/deps.sh installs"
else
    echo "check-packages: name the packages above in scripts/deps.sh" >&2
fi
exit $status
