#!/usr/bin/env bash
# Builds the Debian package and checks it on this machine for real: installs it with apt-get,
# starts the installed viewer under Xvfb until its splash window shows, purges the package and
# checks that none of its files is left. Installing needs root or sudo without a password;
# without either, only the package itself is built and checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
package="$root/build/package/smenograd_${version}_amd64.deb"
if [[ $(dpkg-deb -f "$package" Version) != "$version" ]]; then
    echo "Версия в пакете ($(dpkg-deb -f "$package" Version)) не равна версии проекта $version" >&2
    exit 1
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! sudo -n true 2>/dev/null; then
        echo "Проверка установки пакета пропущена: нужны права root или sudo без пароля"
        exit 0
    fi
    sudo=(sudo -n)
fi
apt_get() { DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -y -q "$@"; }

display=
for number in 14 15; do
    [[ -e /tmp/.X$number-lock ]] || { display=$number; break; }
done
[[ -n "$display" ]] || { echo "Дисплеи :14 и :15 заняты: Xvfb для проверки негде запустить" >&2; exit 1; }

scratch=$(mktemp -d)
cleanup() {
    if dpkg-query -W -f='${Status}' smenograd 2>/dev/null | grep -q ' installed$'; then
        apt_get purge smenograd >/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

echo "== Установка пакета"
if dpkg-query -W -f='${Status}' smenograd 2>/dev/null | grep -q ' installed$'; then
    echo "Пакет smenograd уже установлен: проверка переустановит его и удалит"
fi
apt_get install --no-install-recommends "$package" >/dev/null
dpkg-query -L smenograd >"$scratch/files"
# smena is typed, so it goes into bin itself, with its manual pages and its bash completion.
# The production calendars lie where the programs look for them, above their folders. The
# reminders' user timer is on for every user, its service naming the installed program.
for file in /usr/bin/smena /usr/share/man/man1/smena.1.gz /usr/share/man/ru/man1/smena.1.gz \
    /usr/share/bash-completion/completions/smena \
    /usr/share/smenograd/calendars/production-calendar-{ru,by,kz}.tsv \
    /usr/libexec/smenograd/smenograd-remind /usr/lib/systemd/user/smenograd-remind.{service,timer} \
    /usr/lib/systemd/user/timers.target.wants/smenograd-remind.timer; do
    grep -qxF "$file" "$scratch/files" || { echo "Пакет не установил $file" >&2; exit 1; }
done
grep -qxF "ExecStart=/usr/libexec/smenograd/smenograd-remind" \
    /usr/lib/systemd/user/smenograd-remind.service ||
    { echo "Служба напоминаний не называет установленную программу" >&2; exit 1; }

echo "== Запуск установленной программы под Xvfb (дисплей :$display)"
# Started both as typed and as the menu entry starts it; each prints "shown" once its splash
# window has painted, and quits.
launcher=$(sed -n 's/^Exec=//p' /usr/share/applications/smenograd.desktop)
mkdir -p "$scratch/cwd" "$scratch/config" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
status=0
# shellcheck disable=SC2016 # the launcher is expanded by the inner shell
output=$(cd "$scratch/cwd" &&
    SMENOGRAD_STARTUP_PROBE=1 XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    XDG_RUNTIME_DIR="$scratch/runtime" \
    timeout 120 xvfb-run -n "$display" -s '-screen 0 1280x1024x24' \
    sh -c '/usr/bin/smenograd && exec "$1"' sh "$launcher") || status=$?
if [[ $status -ne 0 || $(grep -c '^shown [0-9]' <<<"$output") -ne 2 ]]; then
    echo "Установленная программа не показала окно-заставку (код выхода $status):" >&2
    echo "$output" >&2
    exit 1
fi
[[ -d "$scratch/data/smenograd" ]] || { echo "Пункт меню не создал папку данных" >&2; exit 1; }

echo "== Версия установленной smena"
if ! /usr/bin/smena --version | grep -qF " $version"; then
    echo "smena --version не называет версию $version: $(/usr/bin/smena --version 2>&1)" >&2
    exit 1
fi

echo "== Удаление пакета"
apt_get purge smenograd >/dev/null
if dpkg-query -W -f='${Status}' smenograd 2>/dev/null | grep -q ' installed$'; then
    echo "Пакет smenograd остался установленным после apt-get purge" >&2
    exit 1
fi
# Every file of the package is gone; a folder of it may stay only while another package owns
# it or something else lives in it.
left=()
while IFS= read -r path; do
    if [[ -L "$path" || -f "$path" ]]; then
        left+=("$path")
    elif [[ -d "$path" && -z "$(ls -A "$path")" ]] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
        left+=("$path")
    fi
done <"$scratch/files"
if [[ ${#left[@]} -gt 0 ]]; then
    echo "После удаления пакета остались: ${left[*]}" >&2
    exit 1
fi
echo "Пакет устанавливается, запускается и удаляется без остатка"
