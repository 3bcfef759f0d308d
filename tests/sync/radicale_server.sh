#!/usr/bin/env bash
# Starts or stops the test's calendar servers in a folder of their own: one over TLS with a
# self-signed certificate and one over plain http, both on free loopback ports, with one user.
#   radicale_server.sh start FOLDER    (writes FOLDER/tls.port and FOLDER/http.port)
#   radicale_server.sh halt FOLDER tls|http      (stops one, keeping its calendars)
#   radicale_server.sh restart FOLDER tls|http   (starts it again on its port)
#   radicale_server.sh stop FOLDER              (stops both and removes the folder)
set -euo pipefail

command=$1
folder=$2
# Nothing of the developer's home: openssl and the servers keep what they keep in the folder.
export HOME=$folder
user=smena
password=parol-testa

freePort() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

waitForPort() {
    local port=$1
    for _ in $(seq 100); do
        if /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" \
            2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    echo "Radicale did not start on port $port" >&2
    return 1
}

# name, port, whether TLS
startServer() {
    local name=$1 port=$2 ssl=$3
    mkdir -p "$folder/$name/collections"
    cat >"$folder/$name/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
ssl = $ssl
certificate = $folder/server.crt
key = $folder/server.key
[auth]
type = htpasswd
htpasswd_filename = $folder/users
htpasswd_encryption = plain
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = $folder/$name/collections
[logging]
level = warning
CONFIG
    # The port is kept so that a restart comes back where the clients expect it.
    echo "$port" >"$folder/$name.port"
    radicale --config "$folder/$name/config" >>"$folder/$name.log" 2>&1 &
    echo $! >"$folder/$name.pid"
    waitForPort "$port"
}

stopServer() {
    local name=$1
    [[ -f "$folder/$name.pid" ]] || return 0
    local pid
    pid=$(cat "$folder/$name.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$folder/$name.pid"
}

case $command in
start)
    # Servers that an interrupted run left behind go first.
    stopServer tls
    stopServer http
    rm -rf "$folder"
    mkdir -p "$folder"
    echo "$user:$password" >"$folder/users"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost \
        -addext subjectAltName=DNS:localhost,IP:127.0.0.1 \
        -keyout "$folder/server.key" -out "$folder/server.crt" 2>/dev/null
    startServer tls "$(freePort)" True
    startServer http "$(freePort)" False
    ;;
restart)
    # name: tls or http; on the port it had
    name=$3
    stopServer "$name"
    startServer "$name" "$(cat "$folder/$name.port")" "$([[ $name == tls ]] && echo True || echo False)"
    ;;
halt)
    stopServer "$3"
    ;;
stop)
    stopServer tls
    stopServer http
    rm -rf "$folder"
    ;;
esac
