# Shared by the scripts here that run PostgreSQL clusters of their own: where Debian's PostgreSQL
# programs are, how to run them as the postgres system user from root, postgres or a sudoer, and
# whether a loopback port is taken.
# Sourced, not run.

postgres_bin() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

as_postgres() {
    if [ "$(id -un)" = postgres ]; then
        "$@"
    elif [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        sudo -u postgres -- "$@"
    fi
}

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
