# Projects a capture in segments onto a cluster from the wall times of one
# split drawn on this machine. Input: lines "N K WALL CPU" (part K of N), as
# segments.sh writes them; the finest split gives the cost of every coarser
# one whose parts are unions of its parts (K of N covers frames
# [count (K-1) / N, count K / N), so a split into N parts nests in any split
# into a multiple of N). A part's fixed cost (start-up and pre-roll) is the
# finest split's total less the one-part run's, shared among the extra
# parts; grouping G parts into one saves G - 1 of it. Slurm starts an
# array's tasks in order as nodes come free, so M nodes finish N parts at
# the end of a list schedule. Variables: nodes (default "16 64"), join
# (the join's seconds, added to every projection), splits (default
# "1 2 4 16": the coarser splits to show drawn one after another here).
{ wall[$1, $2] = $3; if ($1 > finest) finest = $1 }
END {
    if (nodes == "") nodes = "16 64"
    total = 0
    for (k = 1; k <= finest; ++k) total += wall[finest, k]
    fixed = ((1, 1) in wall) && finest > 1 ? (total - wall[1, 1]) / (finest - 1) : 0
    printf "finest split %d parts, %.1f s in all; fixed cost of a part %.1f s%s\n", finest, total, fixed,
           ((1, 1) in wall) ? "" : " (no one-part run: taken as 0)"
    if (splits == "") splits = "1 2 4 16"
    count = split(splits, parts, " ")
    for (i = 1; i <= count; ++i) {
        n = parts[i]
        if (n > finest || finest % n != 0) continue
        printf "%3d parts one after another: %7.1f s (longest part %.1f s)\n", n, schedule(1, n, finest / n), longest
    }
    count = split(nodes, machines, " ")
    for (i = 1; i <= count; ++i) {
        m = machines[i]
        for (perNode = 1; perNode <= 4; perNode *= 4) {
            n = m * perNode
            if (n > finest || finest % n != 0) continue
            printf "%3d nodes, %3d parts: %7.1f s (longest part %.1f s, join %.1f s)\n", m, n,
                   schedule(m, n, finest / n) + join, longest, join
        }
    }
}
function schedule(m, n, group,    free, j, k, t, best, b, end) {
    longest = 0
    for (b = 1; b <= m; ++b) free[b] = 0
    for (j = 1; j <= n; ++j) {
        t = -(group - 1) * fixed
        for (k = (j - 1) * group + 1; k <= j * group; ++k) t += wall[finest, k]
        if (t > longest) longest = t
        best = 1
        for (b = 2; b <= m; ++b) if (free[b] < free[best]) best = b
        free[best] += t
    }
    end = 0
    for (b = 1; b <= m; ++b) if (free[b] > end) end = free[b]
    return end
}
