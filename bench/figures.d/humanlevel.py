# The human level with the most computer bulls (street level 14, six bulls), headless, run by
# the autoplay bot (bench/humanlevel): the game's frame cost (the bot's own work taken out)
# as a share of a 16.7 ms frame, its mean against the stadium level's, the bot's own work against
# half a frame (so a windowed autoplay run keeps the frame rate), and the process's peak memory.
_RUN = "BM_HumanStreetLevel14/iterations:1/manual_time"

FIGURES = [
    ("human level: street 14, six bulls, headless, p99 frame as a share of 16.7 ms",
     "humanlevel", _RUN, lambda r: r["p99_frame_percent"], 5.0, "%"),
    ("human level: street 14, six bulls, headless, mean frame", "humanlevel", _RUN,
     lambda r: r["mean_ms"], 0.35, "ms"),
    ("human level: street 14, six bulls, the autoplay bot's own mean per frame", "humanlevel",
     _RUN, lambda r: r["bot_mean_ms"], 8.35, "ms"),
    ("human level: street 14, six bulls, headless, peak memory (VmHWM)", "humanlevel", _RUN,
     lambda r: r["peak_mb"], 150.0, "MB"),
]
