# Physics and navigation on the reference level (bench/physnav/Level.h): step costs through our
# components, against the same work written straight on Bullet and Detour, and per agent.
_SUFFIX = "/iterations:1/manual_time"
_LEVEL = "BM_Level/50" + _SUFFIX
_BARE = "BM_BareLevel/50" + _SUFFIX
_VS = "BM_OursOverBare/50" + _SUFFIX
_VS_1000 = "BM_OursOverBare/1000" + _SUFFIX
_SCALING = "BM_AgentScaling" + _SUFFIX

FIGURES = [
    ("physnav: 50 agents, p99 step as a share of a 16.7 ms frame", "physnav", _LEVEL,
     lambda r: r["p99_frame_percent"], 2.0, "%"),
    ("physnav: 50 agents, p50 step", "physnav", _LEVEL, lambda r: r["p50_ms"], 0.334, "ms"),
    ("physnav: 50 agents, mean step", "physnav", _LEVEL, lambda r: r["mean_ms"], 0.334, "ms"),
    ("physnav: 50 agents, bare Bullet + Detour, p99 step", "physnav", _BARE,
     lambda r: r["p99_ms"], 0.334, "ms"),
    ("physnav: ours / bare Bullet + Detour, mean step, 50 agents", "physnav", _VS,
     lambda r: r["mean_ratio"], 1.10, "x"),
    ("physnav: ours / bare Bullet + Detour, p99 step, 50 agents", "physnav", _VS,
     lambda r: r["p99_ratio"], 1.10, "x"),
    ("physnav: ours / bare Bullet + Detour, mean step, 1,000 agents", "physnav", _VS_1000,
     lambda r: r["mean_ratio"], 1.10, "x"),
    ("physnav: step cost per agent at 10 agents", "physnav", _SCALING,
     lambda r: r["per_agent_us_10"], 30.0, "us"),
    ("physnav: step cost per agent at 100 agents", "physnav", _SCALING,
     lambda r: r["per_agent_us_100"], 5.0, "us"),
    ("physnav: step cost per agent at 1,000 agents", "physnav", _SCALING,
     lambda r: r["per_agent_us_1000"], 4.0, "us"),
    ("physnav: cost per agent, 1,000 agents / 100 agents", "physnav", _SCALING,
     lambda r: r["per_agent_1000_over_100"], 1.25, "x"),
    ("physnav: agents' own cost per agent (less the empty level), 1,000 / 100", "physnav",
     _SCALING, lambda r: r["agents_own_1000_over_100"], 1.25, "x"),
    ("physnav: bare Bullet + Detour cost per agent, 1,000 agents / 100 agents", "physnav",
     _SCALING, lambda r: r["bare_per_agent_1000_over_100"], 1.25, "x"),
    ("physnav: 1,000 agents, p99 step", "physnav", _SCALING,
     lambda r: r["p99_ms_1000"], 4.0, "ms"),
]
