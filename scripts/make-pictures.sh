#!/bin/sh
# Draws the viewer's splash pictures and the program's icons into resources/ with ImageMagick
# and rsvg-convert: a header naming the maker, three slides that together tell what the program
# does (baseline JPEG), and the icon at every size of the hicolor theme from its scalable picture
# (resources/icons/hicolor/scalable/apps/smenograd.svg, the one source of the icon).
set -eu

out="$(cd "$(dirname "$0")/.." && pwd)/resources"
fonts=/usr/share/fonts/truetype/dejavu
bold="$fonts/DejaVuSans-Bold.ttf"
plain="$fonts/DejaVuSans.ttf"
jpeg="-strip -interlace none -sampling-factor 2x2 -quality 92"

# header: the maker's name on the windows' green, a strip of shift colours below it
convert -size 399x100 gradient:'#d4d6ba-#9fb58f' \
    -font "$bold" -pointsize 34 -fill '#053618' -annotate +14+46 'Pelvarix' \
    -font "$plain" -pointsize 12 -fill '#053618' -annotate +16+68 'программы для тех, кто работает по сменам' \
    -fill '#e8b43a' -draw 'rectangle 0,92 99,99' \
    -fill '#3a6fb8' -draw 'rectangle 100,92 199,99' \
    -fill '#7a9a6a' -draw 'rectangle 200,92 299,99' \
    -fill '#c0504d' -draw 'rectangle 300,92 398,99' \
    $jpeg "$out/header.jpg"

slide() {
    name=$1 title=$2 line1=$3 line2=$4 line3=$5
    convert -size 399x200 xc:'#f4f3ea' \
        -fill '#d4d6ba' -draw 'rectangle 0,0 398,44' \
        -font "$bold" -pointsize 20 -fill '#053618' -annotate +14+30 "$title" \
        -font "$plain" -pointsize 14 -fill '#1f3a2a' \
        -annotate +14+80 "$line1" -annotate +14+104 "$line2" -annotate +14+128 "$line3" \
        $jpeg "$out/$name"
}

slide slide1.jpg 'Сменоград' \
    'Ваш график сменной работы' \
    'на любой месяц — в одном окне.' \
    ''
slide slide2.jpg 'Заведите расписание' \
    'Дата начала, до 7 режимов работы' \
    'со своими цветами и цикл' \
    'от 1 до 16 дней.'
slide slide3.jpg 'Смотрите календарь' \
    'Три месяца сразу: каждый день' \
    'окрашен в цвет своей смены.' \
    'Листайте месяцы стрелками.'

# icon: the set of the hicolor theme, every size drawn from the one scalable picture
icons="$out/icons/hicolor"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$icons/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/smenograd.svg" |
        convert - -strip "$icons/${size}x${size}/apps/smenograd.png"
done
