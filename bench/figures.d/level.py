# The real stadium bull level with 50 people (bench/level): frame cost as a share of a
# 16.7 ms frame and as a mean, headless with the bull standing, headless with the autoplay bot
# driving it (a player's frame), and drawn through a window (at the launch quality, medium, and
# at the game's low quality), and the process's peak memory.
#
# The rendered rows run Mesa's software rasteriser on the one measuring core, a machine no
# player's resembles (a GPU, or llvmpipe on all of its cores), where merely rasterising the
# level's triangles at 1280x720 costs some 19 ms. Their goals guard the renderer's own work
# against growing: about a sixth above what it costs now, in milliseconds, not against 60 Hz.
_HEADLESS = "BM_StadiumLevel50/headless/iterations:1/manual_time"
_AUTOPLAY = "BM_StadiumLevel50/headless_autoplay/iterations:1/manual_time"
_RENDERED = "BM_StadiumLevel50/rendered/iterations:1/manual_time"
_RENDERED_LOW = "BM_StadiumLevel50/rendered_low/iterations:1/manual_time"
_FROM_GRID = "BM_LevelFromGrid/iterations:1/manual_time"

FIGURES = [
    ("level grid: click to the end of the level's first frame, 60 Hz frames, headless", "level",
     _FROM_GRID, lambda r: r["paced_ms"], 100.0, "ms"),
    ("level: stadium, 50 people, headless, p99 frame as a share of 16.7 ms", "level", _HEADLESS,
     lambda r: r["p99_frame_percent"], 100.0, "%"),
    ("level: stadium, 50 people, headless, mean frame", "level", _HEADLESS,
     lambda r: r["mean_ms"], 0.35, "ms"),
    ("level: stadium, 50 people, headless, peak memory (VmHWM)", "level", _HEADLESS,
     lambda r: r["peak_mb"], 150.0, "MB"),
    ("level: stadium, 50 people, headless, bot driving, p99 frame as a share of 16.7 ms", "level",
     _AUTOPLAY, lambda r: r["p99_frame_percent"], 100.0, "%"),
    ("level: stadium, 50 people, headless, bot driving, mean frame", "level", _AUTOPLAY,
     lambda r: r["mean_ms"], 0.5, "ms"),
    ("level: stadium, 50 people, rendered, p99 frame", "level", _RENDERED,
     lambda r: r["p99_frame_percent"] * 16.7 / 100, 250.0, "ms"),
    ("level: stadium, 50 people, rendered, mean frame", "level", _RENDERED,
     lambda r: r["mean_ms"], 180.0, "ms"),
    ("level: stadium, 50 people, rendered, peak memory (VmHWM)", "level", _RENDERED,
     lambda r: r["peak_mb"], 300.0, "MB"),
    ("level: stadium, 50 people, rendered at low quality, p99 frame", "level", _RENDERED_LOW,
     lambda r: r["p99_frame_percent"] * 16.7 / 100, 75.0, "ms"),
    ("level: stadium, 50 people, rendered at low quality, mean frame", "level", _RENDERED_LOW,
     lambda r: r["mean_ms"], 57.0, "ms"),
]
