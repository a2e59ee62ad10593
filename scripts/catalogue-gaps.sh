#!/usr/bin/env bash
# Lists the message ids of the German catalogues (the key language) that another
# language lacks or leaves untranslated (empty or fuzzy), one line each:
#   LANGUAGE<TAB>DOMAIN<TAB>missing|untranslated<TAB>ID
# so that ids added to de/en can be found and translated. Exits 1 when there are gaps.
# Usage: bash scripts/catalogue-gaps.sh [LANGUAGE ...]   (all languages without arguments)
set -euo pipefail
export LC_ALL=C # one sort order for sort and comm

locale_dir="$(cd "$(dirname "$0")/../locale" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The ids of a catalogue, one a line, as written in the catalogue (escapes kept);
# the header's empty id is left out. Our ids hold no line break, so with --no-wrap
# each stands on one line.
ids() {
    msgcat --no-wrap "$1" | sed -n 's/^msgid "\(.\+\)"$/\1/p' | sort -u
}

merge() {
    local out="$1"
    shift
    if [ "$#" -eq 0 ]; then
        printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n' >"$out"
    else
        msgcat --use-first -o "$out" "$@"
    fi
}

if [ "$#" -gt 0 ]; then
    languages=("$@")
else
    mapfile -t languages < <(find "$locale_dir" -mindepth 1 -maxdepth 1 -type d ! -name de -printf '%f\n' | sort)
fi

gaps=0
for domain_dir in "$locale_dir"/de/*/; do
    domain="$(basename "$domain_dir")"
    merge "$work/de.po" "$domain_dir"*.po
    ids "$work/de.po" >"$work/de.ids"
    for language in "${languages[@]}"; do
        shopt -s nullglob
        files=("$locale_dir/$language/$domain/"*.po)
        shopt -u nullglob
        merge "$work/all.po" "${files[@]}"
        msgattrib --translated --no-fuzzy -o "$work/done.po" "$work/all.po"
        ids "$work/all.po" >"$work/all.ids"
        ids "$work/done.po" >"$work/done.ids"
        {
            comm -23 "$work/de.ids" "$work/all.ids" | sed "s/^/$language\t$domain\tmissing\t/"
            comm -12 "$work/de.ids" "$work/all.ids" | comm -23 - "$work/done.ids" |
                sed "s/^/$language\t$domain\tuntranslated\t/"
        } >"$work/gaps"
        if [ -s "$work/gaps" ]; then
            cat "$work/gaps"
            gaps=1
        fi
    done
done
exit "$gaps"
