# Settings store figures; ns per call from Google Benchmark's real time.
FIGURES = [
    ("settings store: SetInt on an existing key", "store", "BM_SetIntExistingKey",
     lambda r: r["real_time"], 100000.0, "ns"),
    ("settings store: SetInt on a new key", "store", "BM_SetIntNewKey",
     lambda r: r["real_time"], 200000.0, "ns"),
    ("settings store: cached GetInt (per-frame read)", "store", "BM_GetIntCached",
     lambda r: r["real_time"], 100.0, "ns"),
]
