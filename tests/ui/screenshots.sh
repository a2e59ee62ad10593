#!/bin/sh
# Screenshots of the demo show at 1920x1080 on the offscreen platform, one per
# discipline, in German and with a design font an audience can read. The running
# division is chosen through the timetable at a fixed moment of the show's first day.
# Then the same disciplines in the two arena designs.
# usage: tests/ui/screenshots.sh STAGE_DIR OUT_DIR [POINT_SIZE]
set -eu
stage=$1
out=$2
size=${3:-14}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/data"
export SVIEWER_DATA_DIR="$work/data"
export QT_QPA_PLATFORM=offscreen
"$stage/sviewer-showsim" create --date 2026-12-13 "$work/show" >/dev/null 2>&1

cat > "$work/design.svclr" <<XML
<?xml version="1.0" standalone="yes"?>
<svclr>
  <Design>
    <Font>
      <Charset>1</Charset>
      <Color>clBlack</Color>
      <Name>DejaVu Sans</Name>
      <Pitch>fpDefault</Pitch>
      <Size>$size</Size>
      <Style></Style>
    </Font>
    <BackgroundColor>clWhite</BackgroundColor>
    <FontColorHighlighted>clBlack</FontColorHighlighted>
    <BackgroundColorHighlighted>clYellow</BackgroundColorHighlighted>
    <FontColorCaption>clNavy</FontColorCaption>
    <BackgroundColorCaption>clSkyBlue</BackgroundColorCaption>
  </Design>
</svclr>
XML

shoot() {
    name=$1
    moment=$2
    extra=$3
    cat > "$work/viewer.svcfg" <<XML
<?xml version="1.0" standalone="yes"?>
<settings>
  <Common>
    <DBPath>$work/show</DBPath>
  </Common>
  <Viewer>
    <Language>de</Language>
    <ResultByTimeTable>true</ResultByTimeTable>
    $extra
  </Viewer>
</settings>
XML
    "$stage/sviewer" "$work/viewer.svcfg" "/DATETIME:2026-12-13 $moment" --screenshot "$out/$name.png" 2>/dev/null
}

design="<Template>$work/design.svclr</Template>"
landscape="<Template>$work/design.svclr</Template><Result><Orientation>Landscape</Orientation></Result>"
shoot dressage-five-judges 11:10:00 "<Design>$design</Design>"
shoot dressage-double-spaced 11:10:00 "<RankingDoubleSpaced>true</RankingDoubleSpaced><Design>$design</Design>"
shoot team 11:40:00 "<Design>$design</Design>"
shoot jumping 13:10:00 "<Design>$design</Design>"
shoot driving 13:40:00 "<Design>$design</Design>"
shoot jumping-jumpoff 14:40:00 "<Design>$design</Design>"
shoot landscape 14:40:00 "<Design>$landscape</Design>"
shoot start-list 13:10:00 "<ShowResult>false</ShowResult><ShowStarterListe>true</ShowStarterListe><Design>$design</Design>"

# The two designs shipped for a screen read from the stands.
for arena in "Arena dark" "Arena light"; do
    prefix=$(echo "$arena" | tr 'A-Z ' 'a-z-')
    arenaDesign="<Design><Template>$stage/templates/$arena.svclr</Template></Design>"
    shoot "$prefix-dressage-five-judges" 11:10:00 "$arenaDesign"
    shoot "$prefix-team" 11:40:00 "$arenaDesign"
    shoot "$prefix-jumping" 13:10:00 "$arenaDesign"
    shoot "$prefix-driving" 13:40:00 "$arenaDesign"
done
