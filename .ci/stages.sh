# The CI job runner, sourced by .ci/run (bash, set -euo pipefail); the run starts when it is
# sourced.
#   stage NAME CMD...   runs CMD; the run waits for it, its output comes as it comes
#   begin NAME CMD...   starts CMD beside what follows; its output is kept until join
#   join NAME           waits for a begun stage and shows its output as one block
#   finish [CMD...]     the table of stage times (wall s, from and to in s since the start),
#                       then CMD (the caller's own notes), then the whole run's time; exits 1
#                       after a failure, else 0
# A stage is CMD in a subshell with -e, so it sees the caller's functions and variables.
# The first failure stops the run: no stage starts after it, and those still running are
# stopped. A begun stage's failure counts when it is joined.
# Every stage runs in a process group of its own, so that stopping it stops its compilers
# and tests too; INT or TERM stops them all at once, even while a stage holds the run, and
# the run exits 130. A stage therefore has no terminal to prompt on.
# $logs is a folder for the run's logs, the caller's too; it goes at the end.
logs=$(mktemp -d)
run_start=$(date +%s)
failed=()
stopping=false
declare -A pid_of=() log_of=() started_at=()
summary=()

since_start() { echo $(($(date +%s) - run_start)); }

# Notes a stage's outcome for the table at the end; the first failure stops the run.
record() {
    local name=$1 status=$2 start=$3 end=$4
    summary+=("$name|$((end - start))|$((start - run_start))|$((end - run_start))|$status")
    if [[ $status == failed* ]]; then
        failed+=("$name")
        stop_all
    fi
}

skipped() {
    echo "==== $1: skipped after a failure"
    summary+=("$1|-|-|-|skipped")
}

# Starts a stage in a process group of its own (job control just for the start); a begun
# stage's output goes to its log, with the time it ended beside it.
spawn() {
    local name=$1
    shift
    started_at[$name]=$(date +%s)
    set -m
    if [[ -n ${log_of[$name]:-} ]]; then
        {
            set +e
            # -e holds inside the subshell only when it is not the left side of || or if.
            (set -e; "$@")
            rc=$?
            date +%s >"${log_of[$name]}.end"
            exit $rc
        } >"${log_of[$name]}" 2>&1 &
    else
        (set -e; "$@") &
    fi
    pid_of[$name]=$!
    set +m
}

# Runs one stage while the run waits. The wait is the wait builtin's, which a signal cuts
# short, not a foreground command's, which holds the signal until the stage ends.
stage() {
    local name=$1 start end rc=0
    if [[ ${#failed[@]} -gt 0 ]]; then
        skipped "$name"
        return
    fi
    echo "==== $name"
    spawn "$@"
    wait "${pid_of[$name]}" || rc=$?
    unset "pid_of[$name]"
    start=${started_at[$name]}
    end=$(date +%s)
    if [[ $rc -eq 0 ]]; then
        echo "==== $name: done in $((end - start)) s"
        record "$name" "done" "$start" "$end"
    else
        echo "==== $name: FAILED (exit $rc) after $((end - start)) s"
        record "$name" "failed ($rc)" "$start" "$end"
    fi
}

# Starts one stage in the background; join shows its output.
begin() {
    local name=$1
    if [[ ${#failed[@]} -gt 0 ]]; then
        skipped "$name"
        return
    fi
    log_of[$name]="$logs/${#log_of[@]}.log"
    echo "==== $name: started at +$(since_start) s, its output comes when it ends"
    spawn "$@"
}

# Waits for a background stage and shows its output as one block.
join() {
    local name=$1 status="done" rc=0 start end log
    [[ -n ${pid_of[$name]:-} ]] || return 0
    wait "${pid_of[$name]}" || rc=$?
    unset "pid_of[$name]"
    log=${log_of[$name]}
    start=${started_at[$name]}
    end=$(cat "$log.end" 2>/dev/null || date +%s)
    echo "==== $name (from +$((start - run_start)) s)"
    cat "$log"
    if [[ $rc -eq 0 ]]; then
        echo "==== $name: done in $((end - start)) s"
    elif [[ ! -f $log.end ]]; then
        status=stopped
        echo "==== $name: stopped after $((end - start)) s"
    else
        status="failed ($rc)"
        echo "==== $name: FAILED (exit $rc) after $((end - start)) s"
    fi
    record "$name" "$status" "$start" "$end"
}

# Stops the stages still running (their whole process groups) and shows the begun ones.
stop_all() {
    local name
    if $stopping; then return; fi
    stopping=true
    for name in "${!pid_of[@]}"; do
        kill -TERM -- "-${pid_of[$name]}" 2>/dev/null || true
    done
    for name in "${!pid_of[@]}"; do
        if [[ -n ${log_of[$name]:-} ]]; then
            join "$name"
        else
            # The stage the run was waiting for when a signal came.
            wait "${pid_of[$name]}" 2>/dev/null || true
            echo "==== $name: stopped"
        fi
    done
}

on_signal() {
    trap - INT TERM
    failed+=(interrupted)
    stop_all
    exit 130
}
trap on_signal INT TERM
trap 'stop_all; rm -rf "$logs"' EXIT

finish() {
    local line name secs from to status
    echo "==== stage times (wall s, from and to in s since the start)"
    for line in "${summary[@]}"; do
        IFS='|' read -r name secs from to status <<<"$line"
        printf '  %-26s %6s %6s %6s  %s\n' "$name" "$secs" "$from" "$to" "$status"
    done
    if [[ $# -gt 0 ]]; then
        "$@"
    fi
    echo "==== whole run: $(since_start) s"
    if [[ ${#failed[@]} -gt 0 ]]; then
        echo "==== FAILED: ${failed[*]}"
        exit 1
    fi
    exit 0
}
