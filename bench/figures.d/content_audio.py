# Start-up sound synthesis; ms of real time for the whole catalogue (the loops build on their
# own threads, so on one core this is the sum of all the work).
FIGURES = [
    ("start-up synthesis of every game sound", "content_audio", "BM_BuildGameSounds/real_time",
     lambda r: r["real_time"], 500.0, "ms"),
]
