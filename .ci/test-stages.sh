#!/usr/bin/env bash
# Tests of the CI job runner (.ci/stages.sh) with stages that only sleep, succeed or fail:
# what a failure skips and stops (with the stages' children), the table of stage times, the
# exit status, INT and TERM. Fails on the first case that goes wrong.
#   bash .ci/test-stages.sh
set -euo pipefail
runner=$(cd "$(dirname "$0")" && pwd)/stages.sh
tmp=$(mktemp -d)
# Every process of a run carries this in its environment: what outlives the run is found
# by it, and only what carries it is ever stopped here.
mark="QTR_STAGES_TEST_RUN=$tmp"
run_pid=""

ours() { grep -lzx -- "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true; }

cleanup() {
    local p
    # What a broken runner left running: the run's own group, then anything of the run.
    if [[ -n $run_pid ]]; then kill -KILL -- "-$run_pid" 2>/dev/null || true; fi
    for p in $(ours); do kill -KILL "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $case_name: $*"
    echo "---- its output:"
    cat "$tmp/out"
    exit 1
}

# Starts a CI script made of the runner and the plan on stdin, in a process group of its
# own (a background job without one would ignore INT), with the default action for INT and
# TERM whatever this script inherited: started in the background of a script, as CI agents
# start jobs, it has INT ignored, and a shell cannot trap a signal ignored at its start. The
# cases test the runner, not the way this script was started. The plan may use
#   hold MARK          a stage running a child and a grandchild for minutes; MARK once they run
#   fail_after MARK N  a stage that waits for MARK, then exits N
start_run() {
    case_name=$1
    rm -rf "$tmp/marks" "$tmp/ran"
    mkdir "$tmp/marks" "$tmp/ran"
    {
        echo "set -euo pipefail"
        echo "marks=$tmp/marks ran=$tmp/ran"
        echo "source $runner"
        cat <<'EOF'
hold() {
    sleep 300 &
    bash -c 'sleep 300 & touch "$1"; wait' _ "$marks/$1" &
    wait
}
await() { until [[ -f $marks/$1 ]]; do sleep 0.1; done; }
fail_after() {
    await "$1"
    return "$2"
}
EOF
        cat
    } >"$tmp/run"
    set -m
    env --default-signal=INT,TERM "$mark" bash "$tmp/run" >"$tmp/out" 2>&1 &
    run_pid=$!
    set +m
}

# Waits for the run's end (at most $1 s more) and sets rc.
end_run() {
    local limit=$1 deadline=$(($(date +%s) + $1))
    until ! kill -0 "$run_pid" 2>/dev/null || (($(date +%s) > deadline)); do
        sleep 0.2
    done
    if kill -0 "$run_pid" 2>/dev/null; then
        fail "still running after $limit s"
    fi
    rc=0
    wait "$run_pid" || rc=$?
    run_pid=""
}

await() {
    local deadline=$(($(date +%s) + 60))
    until [[ -f $tmp/marks/$1 ]]; do
        (($(date +%s) < deadline)) || fail "stage $1 never started its children"
        sleep 0.1
    done
}

expect_rc() {
    [[ $rc -eq $1 ]] || fail "exit status $rc, expected $1"
}

# The stage's row in the table: its status, and for a stage that ran, whole seconds with
# from + wall = to.
expect_row() {
    local name=$1 want=$2 line secs from to status found=""
    while IFS= read -r line; do
        [[ ${line:2:26} == "$(printf '%-26s' "$name")" ]] || continue
        [[ -z $found ]] || fail "$name twice in the table"
        found=yes
        read -r secs from to status <<<"${line:28}"
        [[ $status == "$want" ]] || fail "$name is '$status' in the table, expected '$want'"
        if [[ $want == skipped ]]; then
            [[ "$secs $from $to" == "- - -" ]] || fail "skipped $name has times: $line"
        elif ! [[ $secs =~ ^[0-9]+$ && $from =~ ^[0-9]+$ && $to -eq $((from + secs)) ]]; then
            fail "$name has no wall time from and to: $line"
        fi
    done < <(sed -n '/^==== stage times/,/^==== whole run/p' "$tmp/out")
    [[ -n $found ]] || fail "$name missing from the table"
}

expect_not_ran() {
    [[ ! -e $tmp/ran/$1 ]] || fail "$1 ran after the run was stopped"
}

# No process of the run may outlive it: no stage, no child or grandchild of one.
expect_no_leftovers() {
    local left deadline=$(($(date +%s) + 10))
    while left=$(ours) && [[ -n $left ]]; do
        (($(date +%s) < deadline)) || fail "processes of the run left running: ${left//$'\n'/ }"
        sleep 0.2
    done
}

start_run "every stage passes" <<'EOF'
begin side true
stage main true
join side
finish echo "the caller's note"
EOF
end_run 60
expect_rc 0
expect_row side "done"
expect_row main "done"
grep -q "^the caller's note$" "$tmp/out" || fail "finish did not run the caller's note"
! grep -q FAILED "$tmp/out" || fail "a passing run reports a failure"

start_run "a stage the run waits for fails" <<'EOF'
begin side hold side
stage first true
stage bad fail_after side 3
stage after touch "$ran/after"
begin late touch "$ran/late"
join side
join late
finish
EOF
end_run 60
expect_rc 1
expect_row first "done"
expect_row bad "failed (3)"
expect_row side stopped
expect_row after skipped
expect_row late skipped
expect_not_ran after
expect_not_ran late
expect_no_leftovers
grep -q '^==== FAILED: bad$' "$tmp/out" || fail "no FAILED line naming the stage"

start_run "a stage beside others fails" <<'EOF'
begin long hold long
begin bad fail_after long 4
stage main true
join bad
stage after touch "$ran/after"
join long
finish
EOF
end_run 60
expect_rc 1
expect_row main "done"
expect_row bad "failed (4)"
expect_row long stopped
expect_row after skipped
expect_not_ran after
expect_no_leftovers

# The signal comes while the run waits for a stage, as it does for most of a CI run.
for sig in INT TERM; do
    start_run "$sig to the runner" <<'EOF'
begin side hold side
stage main hold main
join side
stage after touch "$ran/after"
finish
EOF
    await side
    await main
    kill -"$sig" "$run_pid"
    end_run 30
    expect_rc 130
    expect_not_ran after
    expect_no_leftovers
done

echo "test-stages.sh: the runner passed every case"
