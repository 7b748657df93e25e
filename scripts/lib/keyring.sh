# Runs a command inside a private D-Bus session whose gnome-keyring is unlocked with a throwaway password,
# so that nothing touches the user's own keyring and headless machines have a Secret Service.
with_private_keyring() {
    dbus-run-session -- bash -c '
        set -e
        export XDG_DATA_HOME="$(mktemp -d)"
        echo -n "throwaway-$RANDOM-$RANDOM" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
        # The daemon returns before it owns its bus name. Asking the Secret Service anything before then would
        # make the bus start a second daemon without the password, with no login collection, so first wait for
        # the name without asking the service itself, then for the collection.
        for _ in $(seq 100); do
            dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" \
                && break
            sleep 0.05
        done
        for _ in $(seq 50); do
            dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets/collection/login \
                org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked \
                >/dev/null 2>&1 && break
            sleep 0.1
        done
        export TRELLON_SECRET_SERVICE=1
        "$@"' bash "$@"
}
